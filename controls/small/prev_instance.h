// clsPrevInstance: keeps the program to one running instance per version and
// user, and carries the command text of a second start over to the running
// one. The running instance's hidden window receives each hand-over as its
// text followed by the registered message "PREV_INSTANCE"; the text is read,
// split into existing files, existing folders and other words, and reported
// through PrevInstance — at once when Ready, else queued (after an early
// notice) and replayed when Ready becomes True. Between processes the claim
// of the layer's single-instance transport stands for the search over the
// desktop's windows; within one window system the search itself finds an
// instance.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/small/prev_instance_stubs.h"
#include "platform/runtime/event.h"
#include "platform/ui/single_instance.h"

namespace vyx::controls {

class clsPrevInstance {
public:
    using List = std::vector<std::string>;

    // `ownCommandText`: this process's command text (its arguments as the
    // transport's CommandTextFromArgs gives them); `socketFolder`: where the
    // transport keeps its socket (empty: the user's runtime folder).
    explicit clsPrevInstance(std::string ownCommandText = {}, std::string socketFolder = {});
    ~clsPrevInstance();
    clsPrevInstance(const clsPrevInstance&) = delete;
    clsPrevInstance& operator=(const clsPrevInstance&) = delete;

    // sCommand, bReady, Files, Folders, Parameters. The early notice passes
    // one empty list as all three.
    Event<std::string&, bool&, List&, List&, List&> PrevInstance;

    // Non-zero when another instance runs and took the command text (its
    // hidden window, or -1 for one in another process); 0 when this process
    // is the instance.
    ui::Hwnd PrevInstanceCheck(const std::string& sAppID = {}, const std::string& sCommand = {});
    bool Ready() const { return ready_; }
    void SetReady(bool v);
    static void ShowForm(ui::Hwnd frmClient);

    // The default instance id: executable name without folder and extension,
    // then the major and the minor version.
    static std::string DefaultId();

    // After a non-zero PrevInstanceCheck: whether the running instance
    // confirmed that it took the command text.
    bool HandOverReceived() const { return handOverReceived_; }
    // The display this object's instance belongs to.
    std::string Display() const;

    ui::Hwnd InstanceWindow() const { return instanceWindow_; }
    ui::MessageId InstanceMessage() const { return instanceMessage_; }
    const std::string& InstanceId() const { return instanceId_; }
    const List& PendingCommands() const { return pending_; }
    StubMachinery& Stubs() { return *stubs_; }

    // Splits a command text and raises PrevInstance with its lists.
    void ParseCommandText(const std::string& text);

private:
    void OnPrevInstanceMessage(bool bBefore, bool& bHandled, ui::LResult& lReturn, ui::Hwnd lng_hWnd,
                               ui::MessageId uMsg, ui::WParam wParam, ui::LParam lParam, std::int32_t& lUserValue);
    std::intptr_t FindInstanceWindow(ui::Hwnd hWnd, std::intptr_t lParam);
    std::string ReadInstanceWindowText() const;

    std::string ownCommand_;
    std::string socketFolder_;
    ui::Hwnd instanceWindow_ = 0;
    ui::MessageId instanceMessage_ = 0;
    std::string instanceId_;
    ui::Hwnd foundWindow_ = 0;
    bool handOverReceived_ = false;
    bool ready_ = false;
    List pending_;
    StubOwner routines_;
    std::unique_ptr<StubMachinery> stubs_;
    std::unique_ptr<ui::SingleInstance> transport_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The non-empty arguments of a command text (its pieces between
// quote-blank-quote, or those of the encoded form).
std::size_t CommandTextItems(const std::string& text);
// The console line of a start that handed its command text to the instance
// running on `display`: that it did and how many items went over, or that
// the instance did not confirm them.
std::string HandOverNotice(const std::string& programName, const std::string& display, std::size_t items,
                           bool received);

}  // namespace vyx::controls

// The one window-message hook of the owner-drawn controls, the engine and the
// single-instance object. An owner keeps one SelfSubclasser; each hooked window
// gets a SubclassRecord whose before and after tables name the messages that
// reach the owner's handler (`zSubclass_Proc`) before or after the window's
// previous procedure. Stands on the layer's subclass chain
// (WindowSystem::AddHook / RemoveHook, MakeBeforeAfterHook).
//
// Contract:
// - AttachSubclass(h) returns the record's index, -1 for a dead handle. The
//   first attach makes record 0; later ones reuse the last free record or add
//   one at the end; the list never shrinks. A window attached twice gets two
//   records (the shared form; the single-instance form refuses, below).
// - Masks: 1 = after the previous procedure, 2 = before it, 3 = both (the
//   single-instance form swaps them: 1 = before, 2 = after).
// - AddSubclassMessage fills the first hole (0) or appends; a message already
//   there is not added twice. ALL_MESSAGES makes the count -1 (every message).
//   RemoveSubclassMessage leaves a hole; ALL_MESSAGES empties the table.
//   Registration works on the last record of the handle; none: nothing.
// - DetachSubclass(h) removes the hook of the last record of h and clears it;
//   DetachAllSubclasses walks the records from the last to the first. The
//   destructor detaches everything. A hook removed while its window's chain
//   dispatches, or an owner destroyed inside its own handler, is never called
//   again; the rest of the chain still runs.
// - The handler never throws out: a throwing handler is caught and skipped.
// - Single-instance form: at most 32 messages per table, a checked attach, and
//   failure lines "<class>.<routine>: <text>" through `log`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/window_system.h"

namespace vyx::controls {

namespace ui = platform::ui;

// Every message, for AddSubclassMessage / RemoveSubclassMessage.
constexpr ui::MessageId ALL_MESSAGES = static_cast<ui::MessageId>(-1);
constexpr std::int32_t MSG_AFTER = 1, MSG_BEFORE = 2, MSG_BEFORE_AND_AFTER = 3;
// Table size of the single-instance form.
constexpr int MSG_ENTRIES = 32;

// The owner's handler. bBefore: called before the previous procedure; there
// setting bHandled returns lReturn at once. After: lReturn holds the previous
// procedure's result and may be changed.
using SubclassProc = std::function<void(bool bBefore, bool& bHandled, ui::LResult& lReturn, ui::Hwnd& lng_hWnd,
                                        ui::MessageId& uMsg, ui::WParam& wParam, ui::LParam& lParam)>;

struct SubclassRecord {
    ui::Hwnd hWnd = 0;              // 0: a free record
    ui::HookId hook = 0;            // the hook standing in the window's chain
    std::int32_t afterCount = 0;    // -1: every message
    std::int32_t beforeCount = 0;
    std::vector<ui::MessageId> afterTable;   // 0 entries are holes
    std::vector<ui::MessageId> beforeTable;
};

struct SubclasserOptions {
    bool singleInstance = false;   // the second form: swapped masks, 32 entries, checked attach
    std::string className;         // the owner's class name in failure lines
    std::function<void(std::string_view)> log;  // where failure lines go (none: dropped)
};

class SelfSubclasser {
public:
    explicit SelfSubclasser(SubclassProc handler, SubclasserOptions options = {});
    ~SelfSubclasser();
    SelfSubclasser(const SelfSubclasser&) = delete;
    SelfSubclasser& operator=(const SelfSubclasser&) = delete;

    std::int32_t AttachSubclass(ui::Hwnd hWnd);
    void AddSubclassMessage(ui::Hwnd hWnd, ui::MessageId uMsg, std::int32_t when = MSG_AFTER);
    void RemoveSubclassMessage(ui::Hwnd hWnd, ui::MessageId uMsg, std::int32_t when = MSG_AFTER);
    void DetachSubclass(ui::Hwnd hWnd);
    void DetachAllSubclasses();

    // True for "TrackMouseEvent"/"User32" and "_TrackMouseEvent"/"Comctl32"
    // (case-insensitive), false for anything else or while the test switch is on.
    static bool IsApiAvailable(std::string_view functionName, std::string_view moduleName);
    static void SetMouseTrackingUnavailableForTests(bool unavailable);
    // One WM_MOUSELEAVE when the pointer leaves the window.
    static bool TrackMouseLeave(ui::Hwnd hWnd);

    const std::vector<SubclassRecord>& Records() const { return state_->records; }
    // Records whose hWnd is not 0.
    int AttachedCount() const;

private:
    struct State {
        SubclassProc handler;
        std::vector<SubclassRecord> records;
    };
    int FindRecord(ui::Hwnd hWnd) const;  // last record of the handle, -1 none
    void AddTo(std::vector<ui::MessageId>& table, std::int32_t& count, ui::MessageId uMsg);
    void RemoveFrom(std::vector<ui::MessageId>& table, std::int32_t& count, ui::MessageId uMsg);
    void Fail(std::string_view routine, std::string_view text) const;
    bool AfterBit(std::int32_t when) const { return (when & (options_.singleInstance ? 2 : 1)) != 0; }
    bool BeforeBit(std::int32_t when) const { return (when & (options_.singleInstance ? 1 : 2)) != 0; }

    SubclasserOptions options_;
    std::shared_ptr<State> state_;
};

}  // namespace vyx::controls

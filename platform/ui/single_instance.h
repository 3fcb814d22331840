// One running instance per program version, user and display: a Unix socket
// named after the instance id (program name, major and minor version) and
// the session's display, in $XDG_RUNTIME_DIR (else a private folder under
// /tmp). A start on another display of the same user is an instance of its
// own. The first start
// listens; a later start hands its command text over and ends. The
// listener reads every hand-over whole and queues it; each one in turn
// becomes the text of the program's hidden window, followed by the
// registered message "PREV_INSTANCE" posted to that window.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

// The most one frame of a hand-over carries.
inline constexpr std::size_t kMaxHandOver = std::size_t{1} << 20;

// "vyx" + 1 + 0 -> "vyx10"
std::string DefaultInstanceId(const std::string& programName, int major, int minor);
// The command text of an argument list: every argument in quotation marks,
// joined by blanks, so the receiver can split at quote-blank-quote. A
// relative argument is made absolute against `cwd` (the receiver works in a
// folder of its own) unless it starts with "-" and names nothing there, as
// options do. No arguments give "". When an argument would not survive that
// split (it holds a quotation mark or a control character, or starts or ends
// with a blank) the whole text takes the encoded form instead: "*", then
// each argument after a blank with "%", quotes, blanks and control
// characters as %XX.
std::string CommandTextFromArgs(const std::vector<std::string>& args, const std::string& cwd);
// The arguments of a command text in the encoded form, exactly as given
// (empty ones dropped); no value for a text in the quoted form.
std::optional<std::vector<std::string>> EncodedCommandArgs(const std::string& text);
// A command text cut into texts of at most `limit` bytes, between its
// arguments (of either form), each part again a command text; a text that
// fits is its own only part.
std::vector<std::string> HandOverParts(const std::string& text, std::size_t limit);
// The display this session's windows go to: $WAYLAND_DISPLAY, else
// $DISPLAY; "" without either.
std::string SessionDisplay();
// A display name as a piece of a file name: the X screen number dropped,
// every byte but letters, digits, "." and "-" made "_", a long name
// shortened with a hash of the whole. "" stays "".
std::string DisplayFileTag(const std::string& display);
// The folder for the socket: $XDG_RUNTIME_DIR when it is the user's own
// and closed to others, else /tmp/vyx-<uid>, made 0700 and checked to be
// the user's own folder and not a link; "" when neither is usable.
std::string InstanceRuntimeFolder();

class SingleInstance {
public:
    enum class Role {
        Undecided,
        First,   // this process is the instance; hand-overs arrive here
        Second,  // another instance runs and took the command text
        Alone,   // no socket could be made: run as an instance of its own
    };

    explicit SingleInstance(std::string instanceId, std::string folder = InstanceRuntimeFolder(),
                            std::string display = SessionDisplay());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Becomes the instance, or hands `commandText` to the running one and
    // waits (a few seconds at most) for its receipt. A socket left by an
    // instance that crashed is taken over.
    Role Claim(const std::string& commandText);
    Role GetRole() const { return role_; }
    // As Second: whether the running instance confirmed every part of the
    // hand-over.
    bool Received() const { return received_; }
    const std::string& SocketPath() const { return path_; }
    const std::string& Display() const { return display_; }

    // The first instance: hand-overs go to `hidden` from now on (queued ones
    // first). The window system's pumps watch the socket.
    bool Attach(WindowSystem& sys, Hwnd hidden);
    // Accepts and reads waiting hand-overs; delivers the next one when free.
    void Poll();
    // Hand-overs read and not yet delivered to the window.
    std::size_t Queued() const { return queue_.size(); }
    MessageId InstanceMessage() const { return instanceMessage_; }

private:
    void ReadConnection(int fd);
    void DeliverNext();

    std::string id_;
    std::string folder_;
    std::string display_;
    std::string path_;
    bool received_ = false;
    Role role_ = Role::Undecided;
    int listenFd_ = -1;
    WindowSystem* sys_ = nullptr;
    Hwnd hidden_ = 0;
    HookId hook_ = 0;
    std::uint32_t watch_ = 0;
    MessageId instanceMessage_ = 0;
    MessageId nextMessage_ = 0;
    bool awaiting_ = false;  // a delivered hand-over whose message was not yet handled
    std::deque<std::string> queue_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vyx::platform::ui

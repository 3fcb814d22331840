// One running instance per program version and user: a Unix socket named
// after the instance id (program name, major and minor version) in
// $XDG_RUNTIME_DIR (else a private folder under /tmp). The first start
// listens; a later start hands its command text over and ends. The
// listener reads every hand-over whole and queues it; each one in turn
// becomes the text of the program's hidden window, followed by the
// registered message "PREV_INSTANCE" posted to that window.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

// "vyx" + 1 + 0 -> "vyx10"
std::string DefaultInstanceId(const std::string& programName, int major, int minor);
// The command text of an argument list: every argument in quotation marks,
// joined by blanks, so the receiver can split at quote-blank-quote. An
// argument naming an existing file or folder relative to `cwd` is made
// absolute first. No arguments give "".
std::string CommandTextFromArgs(const std::vector<std::string>& args, const std::string& cwd);
// The folder for the socket: $XDG_RUNTIME_DIR, else /tmp/vyx-<uid> made
// private; "" when neither is usable.
std::string InstanceRuntimeFolder();

class SingleInstance {
public:
    enum class Role {
        Undecided,
        First,   // this process is the instance; hand-overs arrive here
        Second,  // another instance runs and took the command text
        Alone,   // no socket could be made: run as an instance of its own
    };

    explicit SingleInstance(std::string instanceId, std::string folder = InstanceRuntimeFolder());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Becomes the instance, or hands `commandText` to the running one and
    // waits (a few seconds at most) for its receipt. A socket left by an
    // instance that crashed is taken over.
    Role Claim(const std::string& commandText);
    Role GetRole() const { return role_; }
    const std::string& SocketPath() const { return path_; }

    // The first instance: hand-overs go to `hidden` from now on (queued ones
    // first). Polls the socket from a timer of the window.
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
    std::string path_;
    Role role_ = Role::Undecided;
    int listenFd_ = -1;
    WindowSystem* sys_ = nullptr;
    Hwnd hidden_ = 0;
    HookId hook_ = 0;
    MessageId instanceMessage_ = 0;
    MessageId nextMessage_ = 0;
    bool awaiting_ = false;  // a delivered hand-over whose message was not yet handled
    std::deque<std::string> queue_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vyx::platform::ui

// Opening a file, folder or URL with the user's preferred program (xdg-open),
// behind an interface so tests record the request instead.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/process/child_process.h"

namespace vyx::platform::system {

// Watches descriptor `fd` on the caller's message loop: `ready` runs there
// whenever it is readable or hung up, until the returned function is called
// (from `ready` or later, never once the loop is gone); an empty one: the
// loop cannot watch it.
using DescriptorWatcher = std::function<std::function<void()>(int fd, std::function<void()> ready)>;

class ShellLauncher {
public:
    virtual ~ShellLauncher() = default;
    // True when the opener was started; it runs on its own.
    virtual bool Open(const std::string& pathOrUrl) = 0;
    // Open without waiting: `answered` gets what Open would return, on the
    // loop of `watch`, once that is known. This default opens and answers at
    // once.
    virtual void OpenThenAnswer(const std::string& pathOrUrl, const DescriptorWatcher& watch,
                                std::function<void(bool)> answered);
    // Shows the file selected in the file manager; true when asked. This
    // default opens the file's folder.
    virtual bool ShowItems(const std::string& path);
    // ShowItems without waiting, answered as OpenThenAnswer is. This default
    // shows and answers at once.
    virtual void ShowItemsThenAnswer(const std::string& path, const DescriptorWatcher& watch,
                                     std::function<void(bool)> answered);
};

// The folder of a file path ("/a/b.txt" gives "/a"; a bare name ".").
std::string ContainingFolder(const std::string& path);

// Starts `xdg-open <path>` from an argument vector (no shell); finished
// openers are reaped at the next call and at destruction, so none lingers
// as a zombie. Open waits up to `answerWait` for the opener's end: one that
// fails in that time (no program takes the path) gives false, one still
// running is taken as answered. OpenThenAnswer tells the same without
// waiting: the loop watches the opener's end and the end of `answerWait`
// (with no watcher, or where the kernel gives no process descriptor, it
// waits as Open).
class XdgOpenLauncher : public ShellLauncher {
public:
    explicit XdgOpenLauncher(std::string program = "xdg-open",
                             std::chrono::milliseconds answerWait = std::chrono::milliseconds(2000));
    ~XdgOpenLauncher() override;
    bool Open(const std::string& pathOrUrl) override;
    void OpenThenAnswer(const std::string& pathOrUrl, const DescriptorWatcher& watch,
                        std::function<void(bool)> answered) override;
    // The file manager's ShowItems over the session bus
    // (org.freedesktop.FileManager1); without one that answers, the folder
    // is opened instead.
    bool ShowItems(const std::string& path) override;
    // The same without waiting: the bus's reply, or the end of its wait,
    // and then the opener of the folder are watched on the loop. The
    // launcher outlives the answer.
    void ShowItemsThenAnswer(const std::string& path, const DescriptorWatcher& watch,
                             std::function<void(bool)> answered) override;

private:
    void Reap(bool wait);
    bool Start(const std::string& pathOrUrl, process::ChildProcess& child);
    // Open's answer from a started opener, waiting up to `wait` for its end.
    bool AnswerOf(process::ChildProcess& child, std::chrono::milliseconds wait);
    std::string program_;
    std::chrono::milliseconds answerWait_;
    std::vector<int> pids_;
};

class RecordingShellLauncher : public ShellLauncher {
public:
    bool Open(const std::string& pathOrUrl) override {
        opened.push_back(pathOrUrl);
        return answer;
    }
    bool ShowItems(const std::string& path) override {
        shown.push_back(path);
        return answer;
    }
    std::vector<std::string> opened, shown;
    bool answer = true;
};

// Asks org.freedesktop.FileManager1.ShowItems on the session bus for one
// local file; false when no file manager answered within `timeoutMs`.
bool ShowItemsOverSessionBus(const std::string& path, int timeoutMs = 3000);
// The same without waiting: `answered` gets that answer on the loop of
// `watch` (at once when it is known at once; with no watcher, after the
// wait).
void ShowItemsOverSessionBusThenAnswer(const std::string& path, const DescriptorWatcher& watch,
                                       std::function<void(bool)> answered, int timeoutMs = 3000);

// The launcher the program uses; tests install a recording one.
ShellLauncher& CurrentShellLauncher();
void SetShellLauncher(std::shared_ptr<ShellLauncher> launcher);  // null: the real one

}  // namespace vyx::platform::system

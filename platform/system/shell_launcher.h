// Opening a file, folder or URL with the user's preferred program (xdg-open),
// behind an interface so tests record the request instead.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vyx::platform::system {

class ShellLauncher {
public:
    virtual ~ShellLauncher() = default;
    // True when the opener was started; it runs on its own.
    virtual bool Open(const std::string& pathOrUrl) = 0;
    // Shows the file selected in the file manager; true when asked. This
    // default opens the file's folder.
    virtual bool ShowItems(const std::string& path);
};

// The folder of a file path ("/a/b.txt" gives "/a"; a bare name ".").
std::string ContainingFolder(const std::string& path);

// Starts `xdg-open <path>` from an argument vector (no shell); finished
// openers are reaped at the next call and at destruction, so none lingers
// as a zombie. Open waits up to `answerWait` for the opener's end: one that
// fails in that time (no program takes the path) gives false, one still
// running is taken as answered.
class XdgOpenLauncher : public ShellLauncher {
public:
    explicit XdgOpenLauncher(std::string program = "xdg-open",
                             std::chrono::milliseconds answerWait = std::chrono::milliseconds(2000));
    ~XdgOpenLauncher() override;
    bool Open(const std::string& pathOrUrl) override;
    // The file manager's ShowItems over the session bus
    // (org.freedesktop.FileManager1); without one that answers, the folder
    // is opened instead.
    bool ShowItems(const std::string& path) override;

private:
    void Reap(bool wait);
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

// The launcher the program uses; tests install a recording one.
ShellLauncher& CurrentShellLauncher();
void SetShellLauncher(std::shared_ptr<ShellLauncher> launcher);  // null: the real one

}  // namespace vyx::platform::system

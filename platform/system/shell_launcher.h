// Opening a file, folder or URL with the user's preferred program (xdg-open),
// behind an interface so tests record the request instead.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vyx::platform::system {

class ShellLauncher {
public:
    virtual ~ShellLauncher() = default;
    // True when the opener was started; it runs on its own.
    virtual bool Open(const std::string& pathOrUrl) = 0;
};

// Starts `xdg-open <path>` from an argument vector (no shell); finished
// openers are reaped at the next call and at destruction, so none lingers
// as a zombie.
class XdgOpenLauncher : public ShellLauncher {
public:
    explicit XdgOpenLauncher(std::string program = "xdg-open");
    ~XdgOpenLauncher() override;
    bool Open(const std::string& pathOrUrl) override;

private:
    void Reap(bool wait);
    std::string program_;
    std::vector<int> pids_;
};

class RecordingShellLauncher : public ShellLauncher {
public:
    bool Open(const std::string& pathOrUrl) override {
        opened.push_back(pathOrUrl);
        return answer;
    }
    std::vector<std::string> opened;
    bool answer = true;
};

// The launcher the program uses; tests install a recording one.
ShellLauncher& CurrentShellLauncher();
void SetShellLauncher(std::shared_ptr<ShellLauncher> launcher);  // null: the real one

}  // namespace vyx::platform::system

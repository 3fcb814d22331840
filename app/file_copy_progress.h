// Copying one file with its progress shown on a progress button of the main
// window, pausable and cancellable from the window while the copy runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace modCopy {

// The copy flags, 0 false and -1 true, written by the main window: cancel
// stops the running copy; pause makes it wait. Every copying caller clears
// both before its first file; a cancel clears pause as well.
extern std::int32_t CopyCancelRequested;
extern std::int32_t CopyPauseRequested;

// A button with a progress fill (the main window's button control).
class CopyProgressButton {
public:
    virtual ~CopyProgressButton() = default;
    virtual void SetRefresh(bool value) = 0;
    virtual void SetValue(double value) = 0;
    virtual void SetMin(double value) = 0;
    virtual void SetMax(double value) = 0;
};

// Where the main window shows the copy: the target-folder button of the
// finished-files page while that page is shown, else the status bar.
class CopyProgressView {
public:
    virtual ~CopyProgressView() = default;
    virtual bool FinishedFilesPageShown() = 0;
    virtual CopyProgressButton& TargetFolderButton() = 0;
    virtual CopyProgressButton& StatusBarButton() = 0;
};

struct CopyEnvironment {
    CopyProgressView* view = nullptr;           // none: progress is not drawn
    std::function<void()> pumpMessages;         // empty: the window system's DoEvents
    std::function<void(int milliseconds)> sleep;  // empty: the real clock
    std::size_t blockSize = std::size_t(1) << 20;
};
void SetCopyEnvironment(CopyEnvironment environment);

// Copies source to destination, replacing an existing destination only when
// the copy has succeeded (the data goes to a temporary name beside it first).
// With showProgress the progress is drawn, window messages run after every
// block and the pause flag is honoured; the cancel flag always applies.
// False when the copy failed or was cancelled; the partial copy is removed
// and an existing destination stays as it was. Copying a file onto itself
// is refused.
bool CopyFileWithProgress(const std::string& source, const std::string& destination, bool showProgress);

}  // namespace modCopy

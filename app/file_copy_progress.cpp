/*
 * Copies a file into a temporary name beside the destination and renames it into place once
 * complete. The block copier reports to OnProgress, which draws on the current view, runs window
 * messages and holds the copy while it is paused. Those messages let the window change the two
 * flags in the middle of a copy; the copier is handed the address of the cancel flag, while the
 * pause flag is looked at only in OnProgress.
 */
#include "app/file_copy_progress.h"

#include "platform/files/file_copy.h"
#include "platform/files/temp_files.h"
#include "platform/ui/window_system.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace modCopy {

std::int32_t CopyCancelRequested = 0;
std::int32_t CopyPauseRequested = 0;

namespace {

namespace files = vyx::platform::files;

constexpr int kPauseSleepMs = 100;

CopyEnvironment& Env() {
    static CopyEnvironment env;
    return env;
}

void Pump() {
    if (Env().pumpMessages)
        Env().pumpMessages();
    else if (auto* windows = vyx::platform::ui::WindowSystem::Current())
        windows->DoEvents();
}

void Sleep(int ms) {
    if (Env().sleep)
        Env().sleep(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Called before the data and after every block: draws, then lets messages run
// and waits while paused, so a click on pause or cancel acts within one block,
// not only at the next file.
bool OnProgress(const files::CopyProgress& p) {
    CopyProgressView* view = Env().view;
    if (view) {
        // Chosen anew at each report, so the drawing follows the user when the page changes during
        // a copy.
        CopyProgressButton& button =
            view->FinishedFilesPageShown() ? view->TargetFolderButton() : view->StatusBarButton();
        if (p.reason == files::CopyReason::StreamSwitch) {
            button.SetRefresh(false);
            button.SetValue(0);
            button.SetMin(0);
            button.SetMax(double(p.totalBytes));
            button.SetRefresh(true);
        } else {
            button.SetRefresh(false);
            button.SetValue(double(p.copiedBytes));
            button.SetRefresh(true);
        }
    }
    Pump();
    // Cancel ends the wait as well; otherwise a copy cancelled while paused would stay here until
    // the pause flag was cleared.
    while (CopyPauseRequested != 0 && CopyCancelRequested == 0) {
        Pump();
        Sleep(kPauseSleepMs);
    }
    return true;  // stopping is the cancel flag's job
}

std::string FolderOf(const std::string& path) {
    const auto parent = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent part and means the current folder.
    return parent.empty() ? "." : parent;
}

}  // namespace

void SetCopyEnvironment(CopyEnvironment environment) { Env() = std::move(environment); }

bool CopyFileWithProgress(const std::string& source, const std::string& destination, bool showProgress) {
    if (source.empty() || destination.empty()) return false;
    std::error_code ec;
    // A destination that does not exist yet compares as false here, with the error kept in ec, and
    // the copy goes on.
    if (std::filesystem::equivalent(source, destination, ec)) return false;
    if (std::filesystem::is_directory(destination, ec)) return false;

    // The temporary file shares the destination's folder because rename cannot move a file across
    // file systems.
    const auto temp = files::CreateUniqueFile(FolderOf(destination), ".vyxcopy", ".part");
    if (!temp) return false;
    const files::CopyResult result = files::CopyFileWithProgress(
        source, *temp, showProgress ? std::function<bool(const files::CopyProgress&)>(OnProgress) : nullptr,
        &CopyCancelRequested, Env().blockSize);
    if (result != files::CopyResult::Copied) {
        std::remove(temp->c_str());  // the copy removes it already; a failed start may not
        return false;
    }
    if (std::rename(temp->c_str(), destination.c_str()) != 0) {
        std::remove(temp->c_str());
        return false;
    }
    return true;
}

}  // namespace modCopy

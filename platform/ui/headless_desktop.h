// The desktop of the tests: dialogs, menus and message boxes answered from a
// script (a missing answer cancels a dialog and lets a menu or box be
// driven by injected input), the clipboard held in memory, tray, balloons
// and taskbar progress recorded.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/desktop_services.h"

namespace vyx::platform::ui {

class HeadlessDesktop : public DesktopServices {
public:
    // ---- script (answers are taken first in, first out; nullopt cancels)
    void AnswerOpen(std::optional<std::vector<std::string>> files, int filterIndex = 1);
    void AnswerSave(std::optional<std::string> file, int filterIndex = 1);
    void AnswerFolder(std::optional<std::string> folder);
    // `custom`, when given, replaces the program's custom colours.
    void AnswerColor(std::optional<std::uint32_t> color, std::optional<CustomColors> custom = std::nullopt);
    void AnswerFont(std::optional<FontDialogResult> font);
    // A menu answer: the command id, or the caption (access-key "&" ignored).
    void AnswerMenu(int id);
    void AnswerMenuCaption(std::string caption);
    void AnswerMessageBox(int button);
    void SetTrayAvailable(bool on) { trayAvailable_ = on; }

    // ---- what was asked
    std::vector<FileDialogRequest> openRequests, saveRequests;
    std::vector<FolderDialogRequest> folderRequests;
    std::vector<ColorDialogRequest> colorRequests;
    std::vector<FontDialogRequest> fontRequests;
    std::vector<MenuEntries> menusShown;  // the commands of each tracked menu
    std::vector<std::pair<std::string, std::uint32_t>> messageBoxesShown;  // text, style
    struct Balloon {
        std::string title, text;
        BalloonIcon icon;
        int timeoutMs;
    };
    std::vector<Balloon> balloons;
    std::optional<TrayIconSpec> tray;
    std::map<Hwnd, std::pair<double, bool>> progress;
    int progressTold = 0;  // calls of SetTaskbarProgress
    struct TaskbarCall {
        Hwnd window;
        std::string call;
        std::vector<std::int64_t> args;
        std::string text;
    };
    std::vector<TaskbarCall> taskbarCalls;
    // Every notify-icon request in order, and the icons as they stand.
    std::vector<std::pair<NotifyIconOp, NotifyIconRequest>> notifyCalls;
    std::map<std::pair<Hwnd, std::uint32_t>, NotifyIconRequest> notifyIcons;
    // Answers of the next requests (true when none is queued; an add without tray answers false).
    void FailNextNotify() { failNext_ = true; }
    // Raises a notification of an icon as the desktop would (posted; pump to deliver).
    bool Notify(Hwnd window, std::uint32_t id, std::uint32_t code);
    // The tray leaves and comes back: TaskbarCreated to every window that asked for an icon.
    void RestartTray();
    // Raise a click on the tray icon as the desktop would.
    void ClickTray(TrayClick c) {
        if (tray && trayClick_) trayClick_(c);
    }

    // ---- DesktopServices
    std::optional<FileDialogResult> OpenFile(const FileDialogRequest& r) override;
    std::optional<FileDialogResult> SaveFile(const FileDialogRequest& r) override;
    std::optional<std::string> BrowseFolder(const FolderDialogRequest& r) override;
    std::optional<std::uint32_t> ChooseColor(const ColorDialogRequest& r, CustomColors& custom) override;
    std::optional<FontDialogResult> ChooseFont(const FontDialogRequest& r) override;
    std::optional<std::string> ClipboardText() override { return clipboard_; }
    void SetClipboardText(std::string text) override { clipboard_ = std::move(text); }
    bool AddTrayIcon(const TrayIconSpec& spec, std::function<void(TrayClick)> onClick) override;
    void ModifyTrayIcon(const TrayIconSpec& spec) override {
        if (tray) tray = spec;
    }
    void RemoveTrayIcon() override {
        tray.reset();
        trayClick_ = {};
    }
    // As on the desktop: a status icon, or a notify icon while a tray is there.
    bool TrayIconShown() override { return tray.has_value() || (trayAvailable_ && !notifyIcons.empty()); }
    void ShowBalloon(const std::string& title, const std::string& text, BalloonIcon icon, int timeoutMs) override {
        balloons.push_back({title, text, icon, timeoutMs});
    }
    void SetTaskbarProgress(Hwnd h, double value, bool visible) override {
        progress[h] = {value, visible};
        ++progressTold;
    }
    bool NotifyIcon(NotifyIconOp op, const NotifyIconRequest& r) override;
    void TaskbarRequest(Hwnd h, const std::string& call, const std::vector<std::int64_t>& args,
                        const std::string& text) override {
        taskbarCalls.push_back({h, call, args, text});
    }
    std::optional<int> TakeMenuAnswer(const MenuEntries& items) override;
    std::optional<int> TakeMessageBoxAnswer(const std::string& text, std::uint32_t style) override;

private:
    std::deque<std::optional<FileDialogResult>> open_, save_;
    std::deque<std::optional<std::string>> folder_;
    std::deque<std::pair<std::optional<std::uint32_t>, std::optional<CustomColors>>> color_;
    std::deque<std::optional<FontDialogResult>> font_;
    struct MenuAnswer {
        int id;
        std::string caption;
    };
    std::deque<MenuAnswer> menu_;
    std::deque<int> box_;
    std::optional<std::string> clipboard_;
    bool trayAvailable_ = true;
    bool failNext_ = false;
    std::set<Hwnd> notifyWindows_;  // every window that asked for an icon
    std::function<void(TrayClick)> trayClick_;
};

}  // namespace vyx::platform::ui

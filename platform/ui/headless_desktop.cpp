/*
 * Plays the desktop from a script: the Answer methods fill queues, and each dialog call records
 * its request and then takes the oldest answer. With an empty queue a dialog counts as cancelled,
 * while a menu or message box reports that it has no scripted answer. Notify icons live in a map
 * keyed by window and id, which NotifyIcon changes and Notify reads to post the icon's callback
 * message.
 */
#include "platform/ui/headless_desktop.h"

#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

namespace {
// Drops single "&" marks and turns "&&" into one: "&Save && Exit" becomes "Save & Exit".
std::string WithoutAccess(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            // The comma keeps ++i under the if, so the second "&" of a pair is skipped only when
            // one was written.
            if (i + 1 < s.size() && s[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}
// A scripted cancel and an empty queue both give nullopt, but the cancel uses up its place in the
// queue.
template <typename T>
std::optional<T> Take(std::deque<std::optional<T>>& q) {
    if (q.empty()) return std::nullopt;
    auto v = std::move(q.front());
    q.pop_front();
    return v;
}
}  // namespace

// An empty list is still an answer, with no files in it; only nullopt cancels.
void HeadlessDesktop::AnswerOpen(std::optional<std::vector<std::string>> files, int filterIndex) {
    if (!files) open_.push_back(std::nullopt);
    else open_.push_back(FileDialogResult{std::move(*files), filterIndex});
}
void HeadlessDesktop::AnswerSave(std::optional<std::string> file, int filterIndex) {
    if (!file) save_.push_back(std::nullopt);
    else save_.push_back(FileDialogResult{{std::move(*file)}, filterIndex});
}
void HeadlessDesktop::AnswerFolder(std::optional<std::string> folder) { folder_.push_back(std::move(folder)); }
void HeadlessDesktop::AnswerColor(std::optional<std::uint32_t> color, std::optional<CustomColors> custom) {
    color_.emplace_back(color, custom);
}
void HeadlessDesktop::AnswerFont(std::optional<FontDialogResult> font) { font_.push_back(std::move(font)); }
// The id must be zero or more, as a negative one makes TakeMenuAnswer search by caption.
void HeadlessDesktop::AnswerMenu(int id) { menu_.push_back({id, {}}); }
// The marks are removed here and from the items later, so "&Open" matches "Open".
void HeadlessDesktop::AnswerMenuCaption(std::string caption) { menu_.push_back({-1, WithoutAccess(caption)}); }
void HeadlessDesktop::AnswerMessageBox(int button) { box_.push_back(button); }

std::optional<FileDialogResult> HeadlessDesktop::OpenFile(const FileDialogRequest& r) {
    openRequests.push_back(r);
    return Take(open_);
}
std::optional<FileDialogResult> HeadlessDesktop::SaveFile(const FileDialogRequest& r) {
    saveRequests.push_back(r);
    return Take(save_);
}
std::optional<std::string> HeadlessDesktop::BrowseFolder(const FolderDialogRequest& r) {
    folderRequests.push_back(r);
    return Take(folder_);
}
std::optional<std::uint32_t> HeadlessDesktop::ChooseColor(const ColorDialogRequest& r, CustomColors& custom) {
    colorRequests.push_back(r);
    if (color_.empty()) return std::nullopt;
    auto [color, newCustom] = color_.front();
    color_.pop_front();
    // The custom colours are replaced even when the answer cancels the dialog.
    if (newCustom) custom = *newCustom;
    return color;
}
std::optional<FontDialogResult> HeadlessDesktop::ChooseFont(const FontDialogRequest& r) {
    fontRequests.push_back(r);
    return Take(font_);
}

bool HeadlessDesktop::AddTrayIcon(const TrayIconSpec& spec, std::function<void(TrayClick)> onClick) {
    if (!trayAvailable_) return false;
    tray = spec;
    trayClick_ = std::move(onClick);
    return true;
}

bool HeadlessDesktop::NotifyIcon(NotifyIconOp op, const NotifyIconRequest& r) {
    // Recorded before any check, so failed requests are in the list too.
    notifyCalls.emplace_back(op, r);
    // The window is remembered even if the add fails, and stays so after a Delete, so RestartTray
    // can still reach it.
    if (op == NotifyIconOp::Add) notifyWindows_.insert(r.window);
    // One request of whatever kind uses up the failure, and the icons stay unchanged.
    if (failNext_) {
        failNext_ = false;
        return false;
    }
    const auto key = std::make_pair(r.window, r.id);
    auto it = notifyIcons.find(key);
    switch (op) {
    case NotifyIconOp::Add:
        if (it != notifyIcons.end()) return false;
        notifyIcons[key] = r;
        return true;
    case NotifyIconOp::Modify: {
        if (it == notifyIcons.end()) return false;
        NotifyIconRequest& icon = it->second;
        // Only flagged fields are taken over: a request with just the Tip flag leaves the icon and
        // message as they were.
        if (r.flags & notify_flags::Icon) icon.icon = r.icon;
        if (r.flags & notify_flags::Tip) icon.tip = r.tip;
        if (r.flags & notify_flags::Message) icon.callbackMessage = r.callbackMessage;
        if (r.flags & notify_flags::Info) {
            icon.balloonText = r.balloonText;
            icon.balloonTitle = r.balloonTitle;
            icon.timeoutOrVersion = r.timeoutOrVersion;
            icon.balloonStyle = r.balloonStyle;
            // The low two bits of the style choose the balloon's icon, so 17 gives 1.
            balloons.push_back({r.balloonTitle, r.balloonText, static_cast<BalloonIcon>(r.balloonStyle & 3),
                                static_cast<int>(r.timeoutOrVersion)});
        }
        return true;
    }
    case NotifyIconOp::Delete:
        if (it == notifyIcons.end()) return false;
        notifyIcons.erase(it);
        return true;
    // The version is not stored in the icon; the answer only says whether the icon exists.
    case NotifyIconOp::SetVersion: return it != notifyIcons.end();
    }
    return false;
}

bool HeadlessDesktop::Notify(Hwnd window, std::uint32_t id, std::uint32_t code) {
    auto it = notifyIcons.find({window, id});
    WindowSystem* sys = WindowSystem::Current();
    if (it == notifyIcons.end() || !sys) return false;
    // The icon's id travels as wParam and the notification code as lParam.
    return sys->PostMessage(window, it->second.callbackMessage, id, static_cast<LParam>(code));
}

void HeadlessDesktop::RestartTray() {
    WindowSystem* sys = WindowSystem::Current();
    // Emptied before the message goes out, since an Add for an icon still in the map would be
    // refused.
    notifyIcons.clear();
    if (!sys) return;
    const MessageId created = sys->RegisterWindowMessage("TaskbarCreated");
    // The set keeps windows that may since have been destroyed, hence the IsWindow test.
    for (Hwnd h : notifyWindows_)
        if (sys->IsWindow(h)) sys->PostMessage(h, created);
}

std::optional<int> HeadlessDesktop::TakeMenuAnswer(const MenuEntries& items) {
    menusShown.push_back(items);
    if (menu_.empty()) return std::nullopt;
    MenuAnswer a = menu_.front();
    menu_.pop_front();
    if (a.id >= 0) return a.id;
    // The first item with the caption wins, so a later duplicate can't be chosen this way.
    for (auto& [id, caption] : items)
        if (WithoutAccess(caption) == a.caption) return id;
    return 0;  // no such item: dismissed
}

std::optional<int> HeadlessDesktop::TakeMessageBoxAnswer(const std::string& text, std::uint32_t style) {
    messageBoxesShown.emplace_back(text, style);
    // nullopt means that no answer was queued, which differs from any button number.
    if (box_.empty()) return std::nullopt;
    int b = box_.front();
    box_.pop_front();
    return b;
}

}  // namespace vyx::platform::ui

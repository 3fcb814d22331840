// The information panel: one full-window page at a time over the main view.
// ShowInfo opens a page, switches from the open one, or (0) hides the panel;
// each page's content is a function of the page registry, run under the
// content contract: it sets its page buttons (caption, command word,
// visible, place lowered by the page's rise times 15), the page button
// count, and fills and shows the lists and boxes it uses.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "panels/info/panel_records.h"
#include "panels/main_window_view.h"

namespace vyx::panels::info {

inline constexpr int kPageButtons = 6;

// The fixed facts of a page: title, English word and how far its buttons rise.
struct PageFacts {
    std::string Title;
    std::string Word;
    int Rise = 0;
};
// Facts of the page; an unknown number has none (an empty page).
std::optional<PageFacts> FactsOf(int page);

class InfoPanel;
using PageContent = std::function<void(InfoPanel& panel, MainWindowView& view)>;
// Registers a page's content; the last registration of a number holds.
void RegisterPage(int page, PageContent content);
// The pages of this folder: 1 to 8 and 10 to 17.
void RegisterBuiltInPages();

// "-1" style texts as numbers (Val; no number is 0).
int PageNumberOf(const std::string& tag);

class InfoPanel {
public:
    explicit InfoPanel(MainWindowView& view) : view_(view) {}

    void ShowInfo(int ShowStyle, int ListStyle = -1, bool Animate = true, int Effect = 1);

    // ---- what the content code uses
    MainWindowView& View() { return view_; }
    PageButtonModel& Button(int index) { return buttons_.at(static_cast<std::size_t>(index)); }
    const PageButtonModel& Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
    // Sets caption, command word and Visible, in that order.
    void SetButton(int index, const std::string& caption, const std::string& tag, bool visible = true);
    void MoveButton(int index, int left, int top, int width, int height);
    // Pushes a button's model to its control.
    void SyncButton(int index);
    void SetButtonCount(int count) { buttonCount_ = count; }
    int ButtonCount() const { return buttonCount_; }
    int Page() const { return page_; }
    int ListStyle() const { return listStyle_; }
    // The left list's colours as the styling left them.
    std::int32_t ListBackColor() const { return listBack_; }
    std::int32_t ListForeColor() const { return listFore_; }

    // The line of the built-in profile the profiles page showed last (0 none).
    int SelectedProfileIndex = 0;
    // The crop page's scale, places and drag.
    CropPickerState Crop;

    // A request that came while a show or hide was running (the latest).
    std::optional<int> PendingRequest() const { return pending_; }

private:
    void Run(int ShowStyle, int ListStyle, bool Animate, int Effect);
    void LeavePage(int ShowStyle, bool Animate);
    void ResetPageControls();
    void RestoreWindow();
    void FreezeWindow();
    void StyleControls(int page);
    void ClosingStage(int page, int rise, bool Animate, std::int64_t startTick);
    bool Effects() const;

    MainWindowView& view_;
    std::array<PageButtonModel, kPageButtons> buttons_{};
    int buttonCount_ = 0;
    int page_ = 0;
    int listStyle_ = 0;
    std::int32_t listBack_ = 0, listFore_ = 0;
    std::uint32_t savedStyle_ = 0;
    bool styleSaved_ = false;
    bool running_ = false;
    std::optional<int> pending_;
};

// The panel ShowInfo acts on (nullptr: none; ShowInfo then does nothing).
void SetCurrentInfoPanel(InfoPanel* panel);
InfoPanel* CurrentInfoPanel();

}  // namespace vyx::panels::info

namespace modCore {
// Opens, switches or hides a page of the current panel.
void ShowInfo(int ShowStyle, int ListStyle = -1, bool Animate = true, int Effect = 1);
}  // namespace modCore

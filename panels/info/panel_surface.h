// The panel's own controls on a form: the panel picInfo over the client
// area, its six page buttons ctlButton10(0..5), and the panel background in
// which a page is composed before it is blended onto the panel. The main
// window's view hands its panel calls to this object.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "app/file_copy_progress.h"
#include "controls/button/ctl_button.h"
#include "panels/info/panel_records.h"
#include "platform/draw/device_context.h"
#include "platform/ui/form.h"
#include "platform/ui/surface.h"
#include "platform/ui/user_control.h"

namespace vyx::panels::info {

class PanelSurface {
public:
    PanelSurface();
    ~PanelSurface();

    // picInfo over the form's client area (hidden, Tag "0") and the page
    // buttons on it (hidden).
    bool Create(platform::ui::Form& form);
    // The panel and page buttons a form made itself (they stay the form's);
    // the panel covers the client area from `top` down (below a menu bar).
    bool Attach(platform::ui::Form& form, platform::ui::UserControl& panel,
                const std::array<controls::ctlButton*, 6>& buttons, int top = 0);
    platform::ui::UserControl& Panel() { return *panel_; }
    controls::ctlButton& PageButton(int index) { return *buttons_.at(static_cast<std::size_t>(index)); }
    // The area the panel covers, in pixels.
    int Width() const;
    int Height() const;

    void PlacePanel();
    void ApplyButton(int index, const PageButtonModel& model);

    // ---- the panel background
    void NewBackground();
    void ReleaseBackground();
    platform::draw::DeviceContext* Background() { return background_.get(); }
    // The window with its visible children copied into the background.
    void PrintIntoBackground(platform::ui::Hwnd window);
    void TakeSnapshot();
    void ReleaseSnapshot() { snapshot_.reset(); }
    void ShowSnapshot();
    void Dress(const BackgroundDressing& how);
    void DrawRectangle(const RectangleDrawing& what);
    void DrawText(const TextDrawing& what);
    void Blend(int alpha);
    void KeepImage();

    // The blur of the snapshot into the background (the main player's);
    // without one the background keeps the printed view.
    std::function<void(const platform::ui::Surface& snapshot, platform::draw::DeviceContext& out, int radiusX,
                       int radiusY)>
        Blur;

private:
    platform::ui::Form* form_ = nullptr;
    int top_ = 0;
    platform::ui::UserControl* panel_ = nullptr;
    std::array<controls::ctlButton*, 6> buttons_{};
    std::unique_ptr<platform::ui::UserControl> ownPanel_;
    std::array<std::unique_ptr<controls::ctlButton>, 6> ownButtons_;
    std::unique_ptr<platform::draw::DeviceContext> background_;
    std::shared_ptr<platform::ui::Surface> snapshot_;
};

// A button's progress fill as the file copy draws it.
class ButtonProgress : public modCopy::CopyProgressButton {
public:
    explicit ButtonProgress(controls::ctlButton& b) : b_(b) {}
    void SetRefresh(bool v) override { b_.SetRefresh(v); }
    void SetValue(double v) override { b_.SetValue(v); }
    void SetMin(double v) override { b_.SetMin(v); }
    void SetMax(double v) override { b_.SetMax(v); }

private:
    controls::ctlButton& b_;
};

// Where a copy shows its progress: the transfer-folder button (page button
// 4) while the finished-files page (12) is open, else the status bar.
class PanelCopyProgress : public modCopy::CopyProgressView {
public:
    PanelCopyProgress(PanelSurface& surface, modCopy::CopyProgressButton& statusBar)
        : surface_(surface), folderButton_(surface.PageButton(4)), statusBar_(statusBar) {}
    bool FinishedFilesPageShown() override;
    modCopy::CopyProgressButton& TargetFolderButton() override { return folderButton_; }
    modCopy::CopyProgressButton& StatusBarButton() override { return statusBar_; }

private:
    PanelSurface& surface_;
    ButtonProgress folderButton_;
    modCopy::CopyProgressButton& statusBar_;
};

}  // namespace vyx::panels::info

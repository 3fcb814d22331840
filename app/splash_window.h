// The splash window frmStartUp: a borderless window centred on the screen
// that shows the variant's name over a decorative background and one
// progress line at its bottom right while the program starts.
//
// Its pictures are painted through SplashPainter: the background generator
// and the engine's drawing services live above this library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/draw/device_context.h"
#include "platform/draw/picture.h"
#include "platform/ui/form.h"

namespace modMain {

class SplashPainter {
public:
    virtual ~SplashPainter() = default;
    // A picture of width × height: a ground in backColor with a pattern in
    // strandColor; nullptr when none could be made.
    virtual vyx::platform::draw::PicturePtr Background(std::int32_t width, std::int32_t height,
                                                       std::int32_t strandColor, std::int32_t backColor,
                                                       std::int32_t backgroundMode) = 0;
    virtual void DrawGradient(vyx::platform::draw::DeviceContext& dc, std::int32_t x, std::int32_t y,
                              std::int32_t width, std::int32_t height, float angle, std::uint32_t color1,
                              std::uint32_t color2) = 0;
    virtual void DrawCaptionEx(vyx::platform::draw::DeviceContext& dc, const std::string& text, std::uint32_t color,
                               std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                               std::int32_t format, const std::string& fontName, std::int32_t fontSize) = 0;
    // A linear gradient (top to bottom) from startColor to endColor with the
    // given opacities, over the rectangle.
    virtual void DrawGradientBand(vyx::platform::draw::DeviceContext& dc, float x1, float y1, float x2, float y2,
                                  std::uint32_t startColor, std::uint32_t endColor, std::uint8_t alphaStart,
                                  std::uint8_t alphaEnd) = 0;
};

class frmStartUp : public vyx::platform::ui::Form, public vyx::platform::ui::DefaultInstance<frmStartUp> {
public:
    explicit frmStartUp(std::shared_ptr<SplashPainter> painter);
    ~frmStartUp() override;

    // Load: builds and paints the window, shows it, lets pending messages
    // run and sets Program().SplashShown. Steps that fail are skipped.
    void LoadSplash();
    // Draws the progress line; perColor -1 is the theme's bar colour.
    void RefreshInfo(const std::string& strInfo, std::int32_t perValue, std::int32_t perColor);
    // Unload: the window goes and SplashShown turns false.
    void UnloadSplash();

    // Inner size in pixels.
    int InnerWidth() const;
    int InnerHeight() const;

    // The splash of the running program (Current()): shown by the start
    // sequence, closed by it or by the main window's load.
    static void ShowSplash(std::shared_ptr<SplashPainter> painter);
    static void CloseSplash();

private:
    // Draws on the window's persistent surface through a device context.
    void Paint(const std::function<void(vyx::platform::draw::DeviceContext&)>& draw);
    std::shared_ptr<SplashPainter> painter_;
};

}  // namespace modMain

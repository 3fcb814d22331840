/*
 * Implements the splash window's painter interface by passing each call on to the background
 * generator or a shared drawing routine, filling in the arguments the interface does not offer.
 * The painter keeps no state between calls.
 */
#include "theme/splash_painter.h"

#include "platform/draw/drawing_routines.h"
#include "theme/algae_background.h"

namespace modTheme {
namespace {

namespace draw = vyx::platform::draw;
namespace controls = vyx::controls;

class RoutinesSplashPainter : public modMain::SplashPainter {
public:
    draw::PicturePtr Background(std::int32_t width, std::int32_t height, std::int32_t strandColor,
                                std::int32_t backColor, std::int32_t backgroundMode) override {
        // Starts out null and is returned as the generator leaves it.
        draw::PicturePtr picture;
        modAlgae::DrawAlgaeBackground(
            picture, modAlgae::SplashBackgroundParams(width, height, strandColor, backColor, backgroundMode));
        return picture;
    }
    void DrawGradient(draw::DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height, float angle, std::uint32_t color1, std::uint32_t color2) override {
        // The qualifier is needed: a bare DrawGradient would find this member first and not the
        // shared routine.
        controls::DrawGradient(dc, x, y, width, height, angle, color1, color2);
    }
    void DrawCaptionEx(draw::DeviceContext& dc, const std::string& text, std::uint32_t color, std::int32_t x1,
                       std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t format,
                       const std::string& fontName, std::int32_t fontSize) override {
        controls::DrawCaptionEx(dc, text, color, x1, y1, x2, y2, format, 0, 0, fontName, fontSize);
    }
    void DrawGradientBand(draw::DeviceContext& dc, float x1, float y1, float x2, float y2, std::uint32_t startColor,
                          std::uint32_t endColor, std::uint8_t alphaStart, std::uint8_t alphaEnd) override {
        // The caller chooses the corners, the two colours and their alphas. The other arguments
        // are fixed here, so another kind of band needs a wider interface.
        controls::DrawRectangleToHDC(dc, x1, y1, x2, y2, 3, nullptr, 0, 0, startColor, endColor, 0, 0, 0, 0, 0, 0, 1,
                                     alphaStart, alphaEnd);
    }
};

}  // namespace

std::shared_ptr<modMain::SplashPainter> MakeSplashPainter() { return std::make_shared<RoutinesSplashPainter>(); }

}  // namespace modTheme

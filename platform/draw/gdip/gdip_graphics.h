#pragma once
// A GDI+ graphics object on a device context or a bitmap.
#include <cairo.h>

#include <memory>
#include <optional>
#include <string_view>

#include "platform/draw/device_context.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/draw/gdip/gdip_brush.h"
#include "platform/draw/gdip/gdip_path.h"

namespace vyx::platform::draw::gdip {

class Graphics {
public:
    // nullptr with GDI+ unavailable or without a target.
    static std::unique_ptr<Graphics> FromDC(DeviceContext& dc);
    static std::unique_ptr<Graphics> FromImage(Bitmap& bitmap);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void SetSmoothingMode(SmoothingMode m) { smoothing_ = m; }
    SmoothingMode GetSmoothingMode() const { return smoothing_; }
    void SetInterpolationMode(InterpolationMode m) { interpolation_ = m; }
    InterpolationMode GetInterpolationMode() const { return interpolation_; }
    void SetTextRenderingHint(TextRenderingHint h) { textHint_ = h; }

    void TranslateTransform(float dx, float dy);
    void RotateTransform(float degrees);
    void ScaleTransform(float sx, float sy);
    void ResetTransform();
    void SetClipRect(const RectF& r);
    void ResetClip();

    Status Clear(Argb color);
    Status FillRectangle(const Brush& brush, const RectF& r);
    Status DrawRectangle(const Pen& pen, const RectF& r);
    Status FillEllipse(const Brush& brush, const RectF& r);
    Status DrawEllipse(const Pen& pen, const RectF& r);
    Status DrawLine(const Pen& pen, PointF a, PointF b);
    Status FillPath(const Brush& brush, const GraphicsPath& path);
    Status DrawPath(const Pen& pen, const GraphicsPath& path);
    // Draws the source rectangle of the image into the destination.
    Status DrawImage(const Bitmap& image, const RectF& dest, const RectF& src,
                     const ImageAttributes* attributes = nullptr);
    Status DrawImage(const Bitmap& image, float x, float y);
    // Text filled in one brush (a text path).
    Status DrawString(std::string_view text, const FontFamily& family, int style, float emSize,
                      const RectF& layout, const StringFormat& format, const Brush& brush);

private:
    Graphics() = default;
    // Draws through f; on a device context only the pixels within `reach`
    // (logical units, when known) are prepared for it and marked.
    // `memo`: all the drawing depends on but the pixels, when it can be
    // remembered (DeviceContext::WithCairo).
    template <class F>
    Status Run(F&& f, const std::optional<Rect>& reach = std::nullopt, std::string_view memo = {});
    // What a fill or stroke depends on besides the path and its paint.
    void DescribeState(std::string& out, char what) const;
    // The pixels a fill of the path, or its stroke with `pen`, can touch.
    std::optional<Rect> Reach(const GraphicsPath& path, const Pen* pen) const;
    void ApplyAntialias(cairo_t* cr) const;

    DeviceContext* dc_ = nullptr;
    Bitmap* bitmap_ = nullptr;
    SmoothingMode smoothing_ = SmoothingMode::Default;
    InterpolationMode interpolation_ = InterpolationMode::Default;
    TextRenderingHint textHint_ = TextRenderingHint::SystemDefault;
    cairo_matrix_t transform_{1, 0, 0, 1, 0, 0};
    bool hasClip_ = false;
    RectF clip_{};
};

}  // namespace vyx::platform::draw::gdip

// The player's picture routines: colour mixing and gradients for hosts, the
// box blur, the row filter, frame grabs and copies of a device context.
#include <cmath>
#include <vector>

#include "platform/draw/drawing_routines.h"
#include "controls/player/ctl_ds_player.h"
#include "engine/pictures/thumbnail_layout.h"
#include "platform/media/frame_grabber.h"
#include "platform/runtime/vb_random.h"
#include "platform/runtime/vb.h"

namespace vyx::controls::player {

namespace draw = platform::draw;

// Only forwards to the shared routine. The controls:: qualifier is needed: inside the class the
// bare name finds this member first, and the call would recurse without end.
std::int32_t ctlDSPlayer::BlendColors(std::int32_t color1, std::int32_t color2, float PercentInDecimal) {
    return controls::BlendColors(color1, color2, PercentInDecimal);
}

// Forwards like BlendColors, so the qualifier matters here too. The casts keep the 32 bits of each
// colour, so a negative system colour arrives as a value with its top bit set and is not changed
// on the way.
void ctlDSPlayer::DrawGradient(draw::DeviceContext& hdc, std::int32_t X, std::int32_t Y, std::int32_t width,
                               std::int32_t height, float sAngle, Colour lStartColor, Colour lEndColor) {
    controls::DrawGradient(hdc, X, Y, width, height, sAngle, static_cast<std::uint32_t>(lStartColor),
                           static_cast<std::uint32_t>(lEndColor));
}

// Box blur: the mean of the (2Rx+1) x (2Ry+1) box around each pixel, clipped
// to the picture, each channel rounded down; column sums slide down the rows
// and a window of them slides along each row, so the cost is W x H.
bool ctlDSPlayer::ImageBlur(const PictureValue& StdPic, DeviceContextValue OutDC, std::int32_t& RadiusX,
                            std::int32_t& RadiusY) {
    try {
        if (!StdPic || !StdPic->Bitmap()) return false;
        const int W = StdPic->WidthPixels(), H = StdPic->HeightPixels();
        if (W <= 0 || H <= 0) return false;
        // A negative height asks for top-down rows by the DIB convention, so Row(0) is the top
        // line of the picture.
        auto work = draw::Dib::Create(W, -H);
        if (!work) return false;
        {
            // The context lives just for this block, so it is gone before the rows are read and
            // written directly below.
            draw::DeviceContext dc(work);
            StdPic->Render(dc, 0, 0, W, H);
        }
        // Both radii are references, so the caller sees the capped value: 250 comes back as 100,
        // even when the call later returns false.
        if (RadiusX >= 100) RadiusX = 100;
        if (RadiusY >= 100) RadiusY = 100;
        // With either radius at 0 or below the blur is skipped, and the picture is copied to OutDC
        // as it was rendered.
        if (RadiusX > 0 && RadiusY > 0) {
            const int Rx = RadiusX, Ry = RadiusY;
            // The blur writes its result over work, while addRow must later subtract rows that lie
            // above the current one. Those have been overwritten by then, so the sums are taken
            // from this untouched copy.
            std::vector<std::uint32_t> src(static_cast<std::size_t>(W) * H);
            for (int y = 0; y < H; ++y) std::copy(work->Row(y), work->Row(y) + W, src.begin() + std::size_t(y) * W);
            // Rx spare columns on each side stay at zero, so the sliding window may run past the
            // picture's edges without adding anything. With W = 4 and Rx = 2 there are 8 slots,
            // and at() maps x = -2..5 to 0..7.
            const std::size_t cols = static_cast<std::size_t>(W) + 2 * Rx;
            std::vector<std::int32_t> count(cols), sb(cols), sg(cols), sr(cols);
            auto at = [&](int x) { return static_cast<std::size_t>(x + Rx); };
            auto addRow = [&](int y, int sign) {
                const std::uint32_t* row = &src[std::size_t(y) * W];
                for (int x = 0; x < W; ++x) {
                    const std::size_t i = at(x);
                    // Counts the rows that column x has inside the box. Dividing by the summed
                    // counts rather than by the full box size keeps edges from darkening: with
                    // both radii 1, a corner pixel of a larger picture is the mean of 4 pixels,
                    // not 9.
                    count[i] += sign;
                    sb[i] += sign * static_cast<std::int32_t>(row[x] & 0xFF);
                    sg[i] += sign * static_cast<std::int32_t>((row[x] >> 8) & 0xFF);
                    sr[i] += sign * static_cast<std::int32_t>((row[x] >> 16) & 0xFF);
                }
            };
            // Builds the column sums for row 0, where the box covers rows 0 to Ry or fewer in a
            // low picture.
            for (int y = 0; y <= std::min(Ry, H - 1); ++y) addRow(y, +1);
            for (int y = 0; y < H; ++y) {
                if (y > 0) {
                    // One row leaves and one enters as the box moves down, each only if it exists.
                    // With Ry = 2 and y = 3, row 0 leaves and row 5 enters.
                    if (y - Ry - 1 >= 0) addRow(y - Ry - 1, -1);
                    if (y + Ry <= H - 1) addRow(y + Ry, +1);
                }
                std::int64_t c = 0, b = 0, g = 0, r = 0;
                // The window for x = 0 starts at column 0, because the slots left of it hold
                // zeros.
                for (int x = 0; x <= Rx && x < W; ++x) {
                    const std::size_t i = at(x);
                    c += count[i], b += sb[i], g += sg[i], r += sr[i];
                }
                std::uint32_t* out = work->Row(y);
                for (int x = 0; x < W; ++x) {
                    if (x > 0) {
                        // At x = 1 the leaving column is slot 0, and at x = W - 1 the entering one
                        // is the last slot, W + 2Rx - 1, so both indexes stay inside the vectors.
                        const std::size_t leave = at(x - Rx - 1), enter = at(x + Rx);
                        if (x - Rx - 1 >= -Rx) c -= count[leave], b -= sb[leave], g -= sg[leave], r -= sr[leave];
                        if (x + Rx < W + Rx) c += count[enter], b += sb[enter], g += sg[enter], r += sr[enter];
                    }
                    // The top byte of the rendered pixel is kept; the three colour bytes are
                    // replaced.
                    if (c > 0)
                        out[x] = (out[x] & 0xFF000000u) | static_cast<std::uint32_t>(r / c) << 16 |
                                 static_cast<std::uint32_t>(g / c) << 8 | static_cast<std::uint32_t>(b / c);
                }
            }
            work->MarkDirty();
        }
        // Without a target there is nowhere to put the result: StdPic itself is not altered, and
        // work is dropped on return.
        if (!OutDC) return false;
        draw::DeviceContext from(work);
        return OutDC->BitBlt(0, 0, W, H, &from, 0, 0, draw::rop::SrcCopy);
    } catch (...) {
        return false;
    }
}

// Row darkening (effect 2) over a rectangle of 1-based inclusive corners;
// only pixels whose fourth byte is not 0 change, and never that byte.
std::string ctlDSPlayer::ImageFilter(draw::Dib& srcHandle, draw::Dib& dstHandle, std::int32_t Wi, std::int32_t He,
                                     std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                                     std::int32_t EffectIndex) {
    try {
        // Each path returns an empty string, refused sizes and exceptions included, so the result
        // does not tell the caller whether anything was drawn.
        if (Wi < 1 || He < 1) return "";
        if (srcHandle.Width() < Wi || srcHandle.Height() < He || dstHandle.Width() < Wi || dstHandle.Height() < He)
            return "";
        // The source is read in full before the target is written, so both handles may name the
        // same bitmap.
        std::vector<std::uint32_t> px(static_cast<std::size_t>(Wi) * He);
        for (int y = 0; y < He; ++y)
            std::copy(srcHandle.Row(y), srcHandle.Row(y) + Wi, px.begin() + std::size_t(y) * Wi);
        if (X1 < 1) X1 = 1;
        if (Y1 < 1) Y1 = 1;
        // -1 stands for the far edge, and larger values are cut to it. Other values below X1 or Y1
        // leave an empty rectangle: nothing is darkened, but the copy to the target still happens.
        if (X2 == -1 || X2 > Wi) X2 = Wi;
        if (Y2 == -1 || Y2 > He) Y2 = He;
        if (EffectIndex == 2 && X2 >= X1 && Y2 >= Y1) {
            int phase = 0;
            for (int y = Y1; y <= Y2; ++y) {
                // Counted from the top of the rectangle, not of the picture, so its first row
                // takes the stronger step whatever Y1 is.
                phase = (phase + 1) % 2;
                // CInt rounds halves to even, so -12.5 becomes -12. With Y1 = 3, rows 3 and 5 lose
                // 25 and row 4 loses 12.
                const std::int16_t amount = phase == 1 ? -25 : static_cast<std::int16_t>(vb::CInt(-25 / 2.0));
                std::uint32_t* row = &px[std::size_t(y - 1) * Wi];
                for (int x = X1; x <= X2; ++x) {
                    std::uint32_t& p = row[x - 1];
                    if ((p >> 24) == 0) continue;
                    auto ch = [&](int shift) {
                        // Stops at 0 so that a negative value cannot spill into the neighbouring
                        // channels: 200 - 25 gives 175, 20 - 25 gives 0. No upper limit is needed,
                        // since amount is negative.
                        int v = static_cast<int>((p >> shift) & 0xFF) + amount;
                        return static_cast<std::uint32_t>(v < 0 ? 0 : v) << shift;
                    };
                    p = (p & 0xFF000000u) | ch(16) | ch(8) | ch(0);
                }
            }
        }
        // Writes the whole Wi x He area, not just the rectangle, so an unknown EffectIndex makes a
        // plain copy.
        for (int y = 0; y < He; ++y) std::copy(px.begin() + std::size_t(y) * Wi, px.begin() + std::size_t(y + 1) * Wi, dstHandle.Row(y));
        dstHandle.MarkDirty();
    } catch (...) {
    }
    return "";
}

PictureValue ctlDSPlayer::hDCToPicture(DeviceContextValue hdcSrc, std::int32_t LeftSrc, std::int32_t TopSrc,
                                       std::int32_t WidthSrc, std::int32_t HeightSrc) {
    try {
        if (!hdcSrc || WidthSrc <= 0 || HeightSrc <= 0) return nullptr;
        // The pixels are copied into a bitmap of their own, so later drawing on hdcSrc does not
        // show in the returned picture.
        auto bmp = draw::DeviceContext::CreateCompatibleBitmap(WidthSrc, HeightSrc);
        if (!bmp) return nullptr;
        draw::DeviceContext copy(bmp);
        if (!copy.BitBlt(0, 0, WidthSrc, HeightSrc, hdcSrc, LeftSrc, TopSrc, draw::rop::SrcCopy)) return nullptr;
        return draw::Picture::FromDib(bmp);
    } catch (...) {
        return nullptr;
    }
}

PictureValue ctlDSPlayer::GetVideoFrame(std::string& src_FileName, double& cur_Position, std::int32_t& ImageMaxWidth) {
    try {
        // The name is a reference: a caller that passes an empty one gets the player's current
        // file written back.
        if (src_FileName.empty()) src_FileName = s_.Filename;
        if (!FileExists(src_FileName)) return nullptr;
        // A playing player is left paused, through the pause's own path.
        if (s_.Status == StatusPlaying) {
            // SetPause raises events and lets messages run, so a handler may destroy the player.
            // The local copy of alive_ can still be read then, while members cannot.
            auto alive = alive_;
            SetPause(true);
            if (!*alive) return nullptr;
        }
        // The frame comes from a grabber of its own, so the seek below does not move the player's
        // playback position.
        auto grabber = platform::media::FrameGrabber::Open(src_FileName);
        if (!grabber || grabber->Width() <= 0 || grabber->Height() <= 0) return nullptr;
        int W = 0, H = 0;
        engine::pictures::FramePictureSize(grabber->Width(), grabber->Height(), ImageMaxWidth, W, H);
        const double duration = grabber->Duration();
        double at = cur_Position;
        // -1 picks a random moment, as Rnd gives a fraction below 1. Otherwise NaN becomes 0 and a
        // time past the end becomes the end: 150 in a clip of 120 seeks to 120. The caller's
        // cur_Position is not changed.
        if (at == -1) at = vb::Rnd() * duration;
        else if (std::isnan(at)) at = 0;
        else if (at > duration) at = duration;
        grabber->Seek(at);
        PictureValue pic;
        if (auto dib = grabber->Grab(W, H)) pic = draw::Picture::FromDib(std::move(dib));
        // A failed grab raises ProgressChange with 3, 0, 100 before the empty picture is returned;
        // the earlier exits return without that event.
        if (!pic) {
            std::int32_t st = 3, v = 0, mx = 100;
            ProgressChange(st, v, mx);
        }
        return pic;
    } catch (...) {
        return nullptr;
    }
}

PictureValue ctlDSPlayer::GetVideoFrame(const std::string& src_FileName, double cur_Position,
                                        std::int32_t ImageMaxWidth) {
    // The copy shields the caller's string from the write-back. It must also stay non-const: that
    // is what makes the call below pick the overload with references instead of this one again.
    std::string file = src_FileName;
    return GetVideoFrame(file, cur_Position, ImageMaxWidth);
}

}  // namespace vyx::controls::player

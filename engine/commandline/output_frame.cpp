/*
 * Works out the output picture size and the FFmpeg options for size, border, crop, pad and aspect.
 * A size text is first resolved against the source size, and an automatic border can then pad or
 * crop to a target ratio. The rows that border adds or cuts are handed on in AutoBorder, so that
 * the aspect option describes the final picture. An option that is not needed comes back as an
 * empty text, which can be appended without a test.
 */
#include "engine/commandline/output_frame.h"

#include <cmath>

#include "engine/commandline/colour_texts.h"
#include "platform/runtime/vb.h"

namespace vyx::engine {

namespace {

// Whole part of a value that may be far out of range: floor, clamped.
std::int64_t Floor64(double x) {
    // Casting NaN or a value beyond the 64-bit range to an integer is undefined, so both are
    // caught before the cast.
    if (std::isnan(x)) return 0;
    const double f = std::floor(x);
    if (f >= 9.0e18) return static_cast<std::int64_t>(9.0e18);
    if (f <= -9.0e18) return static_cast<std::int64_t>(-9.0e18);
    return static_cast<std::int64_t>(f);
}

// Rounds odd values down, below zero as well: 359 becomes 358 and -3 becomes -4.
std::int32_t Even(std::int32_t v) { return (v % 2 != 0) ? v - 1 : v; }

std::string SizeText(std::int64_t w, std::int64_t h) { return " -s " + vb::CStr(w) + "x" + vb::CStr(h); }

}  // namespace

OutputFrame OutputFrameSize(std::string_view videoSize, std::int32_t sourceWidth,
                            std::int32_t sourceHeight, bool avsEnabled, std::int32_t avsRotate) {
    OutputFrame f;
    if (videoSize.empty()) {
        f.width = sourceWidth;
        f.height = sourceHeight;
        return f;
    }
    const std::vector<std::string> parts = vb::Split(videoSize, "x");
    const std::string first = parts.empty() ? std::string() : parts[0];
    const std::string second = parts.size() > 1 ? parts[1] : std::string();

    // Without a source size there is nothing to scale from, so the text is passed on as it stands
    // and the numbers are read straight from it.
    if (sourceWidth < 1 || sourceHeight < 1) {
        f.sizeOption = " -s " + std::string(videoSize);
        f.width = vb::CLng(vb::Val(first));
        f.height = vb::CLng(vb::Val(second));
    } else if (videoSize.find('%') != std::string_view::npos) {
        // Each side is scaled, floored and then made even: 50% of 1279 by 719 gives 639 and 359,
        // so 638 by 358.
        const double n = vb::Val(videoSize);
        f.width = Even(vb::CLng(static_cast<double>(Floor64(sourceWidth * n / 100.0))));
        f.height = Even(vb::CLng(static_cast<double>(Floor64(sourceHeight * n / 100.0))));
        f.sizeOption = SizeText(f.width, f.height);
    } else if (videoSize.find('x') != std::string_view::npos) {
        const double wg = vb::Val(first);
        const double hg = vb::Val(second);
        // A side that is missing or 0 is derived from the other by the source ratio: "640x" on a
        // 1280 by 720 source gives 640 by 360. Only a derived side is made even; a given number is
        // kept.
        const double ratio = static_cast<double>(sourceHeight) / sourceWidth;
        std::int32_t derivedW = 0, derivedH = 0;
        if (hg > 0) derivedW = Even(vb::CLng(hg / ratio));
        if (wg > 0) derivedH = Even(vb::CLng(wg * ratio));
        f.width = wg > 0 ? vb::CLng(wg) : derivedW;
        f.height = hg > 0 ? vb::CLng(hg) : derivedH;
        f.sizeOption = SizeText(f.width, f.height);
    } else {
        return f;
    }

    // A quarter turn swaps the sides in the option text only. The width and height returned still
    // describe the picture before the turn.
    if (avsEnabled && (avsRotate == 90 || avsRotate == 270) && f.width > 0 && f.height > 0)
        f.sizeOption = SizeText(f.height, f.width);
    return f;
}

AutoBorder AutomaticBorder(std::int32_t width, std::int32_t height, float padBorder,
                           std::string_view colour) {
    AutoBorder b;
    // An unknown size has no ratio to correct.
    if (!(padBorder > 0) || width < 1 || height < 1) return b;
    const double target = padBorder;
    // The ratio is reduced to single precision like padBorder. In double precision, 640 by 480
    // would not equal a stored 4:3 and would get a needless border.
    const float r = vb::CSng(static_cast<double>(width) / height);
    const std::int64_t W = width, H = height;
    if (r > padBorder) {
        // A picture too wide for the target gets rows added: 1920 by 800 at 1.5 needs 1280 rows,
        // so 480 are added, 240 of them on top.
        const std::int64_t p = vb::CLng(W / target - H);
        if (p <= 0) return b;
        std::int64_t t, newHeight;
        // When the half is odd, one row moves from top to bottom to keep both parts even: 482
        // splits into 240 and 242.
        if (p % 4 != 0) {
            t = Floor64(p / 2.0 - 1);
            newHeight = Floor64(p / 2.0 - 1) + H + Floor64(p / 2.0 + 1);
        } else {
            t = Floor64(p / 2.0);
            newHeight = 2 * Floor64(p / 2.0) + H;
        }
        b.added = p;
        b.option = " -vf pad=" + vb::CStr(W) + ":" + vb::CStr(newHeight) + ":0:" + vb::CStr(t) + ":" +
                   std::string(colour);
    } else if (r < padBorder) {
        // A picture too tall loses rows instead, split in the same way: 640 by 480 at ratio 2
        // keeps 320 rows and loses 80 at the top and 80 at the bottom.
        const std::int64_t c = vb::CLng(H - W / target);
        if (c <= 0) return b;
        std::int64_t t, remaining;
        if (c % 4 != 0) {
            t = Floor64(c / 2.0 - 1);
            remaining = H - Floor64(c / 2.0 - 1) - Floor64(c / 2.0 + 1);
        } else {
            t = Floor64(c / 2.0);
            remaining = H - 2 * Floor64(c / 2.0);
        }
        b.cut = c;
        b.option = " -vf crop=0:" + vb::CStr(t) + ":" + vb::CStr(W) + ":" + vb::CStr(remaining);
    }
    return b;
}

std::string ManualCrop(const CropPad& c, std::int32_t sourceWidth, std::int32_t sourceHeight) {
    // Summed in 64 bits, so that large margins cannot overflow. With no margin set, no filter is
    // written.
    const std::int64_t sum = std::int64_t{c.cropTop} + c.cropBottom + c.cropLeft + c.cropRight;
    if (sum <= 0) return {};
    return " -vf crop=" + vb::CStr(c.cropLeft) + ":" + vb::CStr(c.cropTop) + ":" +
           vb::CStr(std::int64_t{sourceWidth} - c.cropLeft - c.cropRight) + ":" +
           vb::CStr(std::int64_t{sourceHeight} - c.cropTop - c.cropBottom);
}

std::string ManualPad(const CropPad& c, std::int32_t sourceWidth, std::int32_t sourceHeight,
                      std::string_view colour) {
    const std::int64_t sum = std::int64_t{c.padTop} + c.padBottom + c.padLeft + c.padRight;
    if (sum <= 0) return {};
    return " -vf pad=" + vb::CStr(std::int64_t{sourceWidth} + c.padLeft + c.padRight) + ":" +
           vb::CStr(std::int64_t{sourceHeight} + c.padTop + c.padBottom) + ":" + vb::CStr(c.padLeft) +
           ":" + vb::CStr(c.padTop) + ":" + std::string(colour);
}

std::string AspectOption(float videoAspect, bool automatic, std::int32_t width, std::int32_t height,
                         const AutoBorder& border) {
    // A ratio set by the user wins over the automatic one.
    if (videoAspect != 0) return " -aspect " + vb::CStr(videoAspect);
    if (!automatic) return {};
    // Uses the rows left after the border step: 1920 by 800 with 480 added gives 1920 / 1280,
    // written as 1.5.
    const std::int64_t rows = std::int64_t{height} + border.added - border.cut;
    // No picture height, no ratio.
    if (rows <= 0) return {};
    return " -aspect " + vb::Format(static_cast<double>(width) / static_cast<double>(rows), "#.####");
}

std::string PadColourText(std::string_view colourSetting) {
    // The setting holds bare hex digits, and the "&H" prefix makes Val read them as such: "FF"
    // becomes 255.
    const double v = vb::Val("&H" + std::string(colourSetting));
    return ColorToHexRGB(vb::CLng(v), "0x");
}

}  // namespace vyx::engine

/*
 * Measures text in a given font and derives title column widths from the result, so that times are
 * not cut off where a font draws them wide. The two width functions are plain arithmetic on
 * pixels; the caller measures with TextPixels first and passes the widths in.
 */
#include "subtitlecreation/editor_text_room.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/device_context.h"
#include "platform/draw/dib.h"
#include "platform/draw/font.h"

namespace vyx::subtitleedit {

namespace draw = vyx::platform::draw;

int TextPixels(const std::string& face, double points, std::string_view text) {
    static const draw::DibPtr scratch = draw::Dib::Create(1, -1);
    draw::DeviceContext measure(scratch);
    // The earlier font is put back before `measure` goes, so the device never ends with the
    // temporary font selected.
    const draw::Font previous = measure.SelectFont(draw::Font::FromPoints(face, points));
    const double width = measure.MeasureText(text).first;
    measure.SelectFont(previous);
    return static_cast<int>(std::ceil(width));
}

int BarTitleWidth(int designed, int room, int titlePixels, int timePixels) {
    // A pixel of air on each side of the title, a few after the time.
    const int fitting = room - timePixels - 3;
    // With designed 55, room 124 and a time of 70, fitting is 51. A title of 40 asks for 42, so
    // the result is 51; a title of 60 is held at the designed 55, which then wins over 51.
    return std::max(std::min(designed, fitting), std::min(designed, titlePixels + 2));
}

int RangeColumnWidth(int designed, int rangePixels, int padding) {
    return std::max(designed, rangePixels + 2 * padding + 1);
}

}  // namespace vyx::subtitleedit

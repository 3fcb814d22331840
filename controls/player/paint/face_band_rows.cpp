/*
 * Holds the background bands of the face and of the status bar as constant tables and looks them
 * up by style number. FaceBands and BarBands share one search and differ in what an unlisted style
 * gives: no bands for the face, the default row for the bar. The spans returned point into the
 * static tables, so they stay valid while the program runs and nobody has to free them.
 */
#include "controls/player/paint/face_band_rows.h"

#include <array>

namespace vyx::controls::player::paint {

namespace {

constexpr Shade F(float f) { return {Base::Face, f}; }
constexpr Shade B(float f) { return {Base::Bar, f}; }
constexpr Shade kFace = F(0), kBar = B(0), kBack = {Base::Back, 0};

// One row serves all the styles in its list. It must stay a plain aggregate: the braces in the
// tables then keep the listed arrays alive as long as the tables, whereas a constructor taking the
// lists would leave them dangling. The two tables measure tops in opposite directions: the second
// band of style 8 has top 0.8 on the face and 0.2 on the bar, so with a bar 40 high it starts 8
// above the bottom edge.
struct StyleBands {
    std::initializer_list<std::int32_t> styles;
    std::initializer_list<BandRow> bands;
};

// Face backgrounds: (top, height) in units of H.
const StyleBands kFaceRows[] = {
    {{-1}, {{0, 1, F(0.15f), kFace}}},  // without a wallpaper file
    {{0, 10, 18, 25, 26, 27}, {{0, 1, kFace, kFace}}},
    {{1, 2, 14}, {{0, 1, F(0.2f), kFace}}},
    {{3, 15}, {{0, 1, F(0.15f), kFace}}},
    {{4}, {{0, 0.5f, F(0.01f), F(0.05f)}, {0.5f, 0.5f, kFace, F(-0.05f)}}},
    {{5}, {{0, 0.5f, F(0.33f), kFace}, {0.5f, 0.17f, F(-0.5f), F(-0.265f)}, {0.67f, 0.33f, F(-0.265f), F(-0.03f)}}},
    {{6}, {{0, 0.5f, F(0.25f), F(0.05f)}, {0.5f, 0.5f, kFace, F(0.2f)}}},
    {{7}, {{0, 0.5f, F(0.5f), F(0.2f)}, {0.5f, 0.5f, kFace, F(0.5f)}}},
    {{8}, {{0, 0.8f, F(0.2f), kFace}, {0.8f, 0.2f, kFace, F(-0.1f)}}},
    {{9}, {{0, 1, F(0.25f), kFace}, {0.6f, 0.4f, kFace, kFace}}},
    {{11}, {{0, 0.5f, F(0.2f), kFace}, {0.5f, 0.5f, kFace, kFace}}},
    {{12}, {{0, 0.33f, F(0.2f), F(0.05f)}, {0.33f, 0.67f, kFace, F(0.2f)}}},
    {{13}, {{0, 0.1f, F(0.25f), kFace}, {0.1f, 0.9f, kFace, F(0.25f)}}},
    {{16}, {{0, 0.25f, F(0.1f), kFace}, {0.25f, 0.5f, kFace, kFace}, {0.75f, 0.25f, kFace, F(0.1f)}}},
    {{17}, {{0, 0.2f, F(0.2f), kFace}, {0.2f, 0.8f, kFace, F(0.2f)}}},
    {{19},
     {{0, 0.3f, F(0.5f), F(0.05f)}, {0.3f, 0.1f, F(0.05f), kFace}, {0.4f, 0.5f, kFace, F(0.5f)},
      {0.9f, 0.1f, F(0.5f), F(0.25f)}}},
    {{20},
     {{0, 0.1f, F(-0.3f), kFace},
      {0.1f, 0.9f, F(-0.3f), kFace, 0, 0, 0.1f},
      {0.1f, 0.9f, kFace, kFace, 270, 0.1f, -1}}},
    {{21}, {{0, 0.35f, kFace, F(0.25f)}, {0.35f, 0.65f, F(0.25f), F(-0.1f)}}},
    {{22}, {{0, 1, F(0.1f), F(0.01f)}, {0.5f, 0.5f, kFace, F(-0.05f)}}},
    {{23}, {{0, 1, kFace, kFace}, {0.75f, 0.25f, F(-0.35f), F(-0.35f)}}},
};

// Status-bar backgrounds: band (k, m) has its top k bar heights above the
// face's bottom edge and is m bar heights high.
const StyleBands kBarRows[] = {
    {{-1}, {{1, 1, B(0.1f), kBar}}},  // without a wallpaper file
    {{0, 10, 18, 27}, {{1, 1, kBar, kBar}}},
    {{1, 2, 14}, {{1, 1, B(0.15f), kBar}}},
    {{3, 15}, {{1, 1, B(0.1f), kBar}}},
    {{4}, {{1, 0.5f, B(0.01f), B(0.05f)}, {0.5f, 0.5f, kBar, B(-0.05f)}}},
    {{5}, {{1, 0.5f, B(0.33f), kBar}, {0.5f, 0.17f, B(-0.5f), B(-0.265f)}, {0.33f, 0.33f, B(-0.265f), B(-0.03f)}}},
    {{6}, {{1, 0.5f, B(0.25f), B(0.05f)}, {0.5f, 0.5f, kBar, B(0.2f)}}},
    {{7}, {{1, 0.5f, B(0.5f), B(0.2f)}, {0.5f, 0.5f, kBar, B(0.5f)}}},
    {{8}, {{1, 0.8f, B(0.2f), kBar}, {0.2f, 0.2f, kBar, B(-0.1f)}}},
    {{9}, {{1, 1, B(0.25f), kBar}, {0.4f, 0, kBar, kBar, 270, 0, -1, true}}},
    {{11}, {{1, 0.5f, B(0.15f), kBar}, {0.5f, 0.5f, kBar, kBar}}},
    {{12}, {{1, 0.33f, B(0.15f), B(0.05f)}, {0.67f, 0.67f, kBar, B(0.2f)}}},
    {{13}, {{1, 0.1f, B(0.25f), kBar}, {0.9f, 0.9f, kBar, B(0.25f)}}},
    {{16}, {{1, 0.25f, B(0.1f), kBar}, {0.75f, 0.5f, kBar, kBar}, {0.25f, 0.25f, kBar, B(0.1f)}}},
    {{17}, {{1, 0.2f, B(0.2f), kBar}, {0.8f, 0.8f, kBar, B(0.2f)}}},
    {{19},
     {{1, 0.3f, B(0.5f), B(0.05f)}, {0.7f, 0.1f, B(0.05f), kBar}, {0.6f, 0.5f, kBar, B(0.5f)},
      {0.1f, 0.1f, B(0.5f), B(0.25f)}}},
    {{20},
     {{1, 0.1f, B(-0.3f), kBar},
      {0.9f, 0.9f, B(-0.3f), kBar, 0, 0, 0.1f},
      {0.9f, 0.9f, kBar, kBar, 270, 0.1f, -1}}},
    {{21}, {{1, 0.35f, kBar, B(0.25f)}, {0.65f, 0.65f, B(0.25f), B(-0.1f)}}},
    {{22}, {{1, 1, B(0.1f), B(0.01f)}, {0.5f, 0.5f, kBar, B(-0.05f)}}},
    {{23}, {{1, 1, kBar, kBar}, {0.25f, 0.25f, B(-0.35f), B(-0.35f)}}},
    {{25}, {{1, 1, kBar, kBack}}},
    {{26}, {{1, 1, kBack, kBar}}},
};
// This style must keep its row in kBarRows, or BarBands would return nothing for unlisted styles.
constexpr std::int32_t kBarDefaultStyle = 6;

template <std::size_t N>
std::span<const BandRow> Find(const StyleBands (&rows)[N], std::int32_t style) {
    // The first row that lists the style wins, so a style entered a second time further down would
    // have no effect. -1 is looked up like any other number.
    for (const StyleBands& r : rows)
        for (std::int32_t s : r.styles)
            if (s == style) return {r.bands.begin(), r.bands.size()};
    return {};
}

}  // namespace

std::span<const BandRow> FaceBands(std::int32_t style) { return Find(kFaceRows, style); }

std::span<const BandRow> BarBands(std::int32_t style) {
    // Style 24, for example, is in neither table: the face gets an empty span, while the bar falls
    // back to the bands of style 6.
    auto rows = Find(kBarRows, style);
    return rows.empty() ? Find(kBarRows, kBarDefaultStyle) : rows;
}

}  // namespace vyx::controls::player::paint

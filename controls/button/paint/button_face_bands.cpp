/*
 * Holds the button faces as constant band tables and picks one by style number. Small constexpr
 * helpers build the entries, so that a table line reads as start, height, first colour and second
 * colour. No colour or pixel is worked out here: the terms only name a base and a shift. Bands in
 * a list may overlap, so their order matters to whoever paints them. The spans handed out point
 * into tables that live as long as the program, so a recipe can be kept without owning anything.
 */
#include "controls/button/paint/button_face_bands.h"

namespace vyx::controls::paint {

namespace {

constexpr Coord Z{};
constexpr Coord FullW{1, 0, 0};
constexpr Coord OfH(double f, double plus = 0) { return Coord{0, f, plus}; }
// A band that starts at the fraction f of the height starts one row higher.
constexpr Coord From(double f) { return Coord{0, f, -1}; }
constexpr Term T(Base b) { return Term{b, 0, false}; }
// The flag, not the amount, marks a term as shifted, so S(b, 0) is still a different term from
// T(b).
constexpr Term S(Base b, float f) { return Term{b, f, true}; }
// At 270 degrees the gradient fill puts c1 at the top and c2 at the bottom.
constexpr Band Row(Coord y, Coord h, Term c1, Term c2) { return Band{Z, y, FullW, h, 270, c1, c2}; }

constexpr Base B = Base::B, F = Base::F;

constexpr Band kFlat[] = {Row(Z, OfH(1), T(B), T(B))};
constexpr Band kOne02[] = {Row(Z, OfH(1), S(B, 0.2f), T(B))};
// The early start of the second band keeps rounding from opening a gap. At H = 20 the first band
// covers rows 0 to 9 and the second starts at 9; at H = 21 it has 10 rows and the second starts at
// 10.
constexpr Band k4[] = {Row(Z, OfH(0.5), S(B, 0.1f), S(B, 0.05f)), Row(From(0.5), OfH(0.5), T(B), S(B, -0.05f))};
constexpr Band k5[] = {Row(Z, OfH(0.5), S(B, 0.33f), T(B)), Row(From(0.5), OfH(0.2), S(B, -0.5f), S(B, -0.265f)),
                       Row(From(0.65), OfH(0.35), S(B, -0.265f), S(B, -0.03f))};
// Differs from k5 only in the first band, which ends at a shift of 0.05 instead of the plain base.
constexpr Band k5Progress[] = {Row(Z, OfH(0.5), S(B, 0.33f), S(B, 0.05f)),
                               Row(From(0.5), OfH(0.2), S(B, -0.5f), S(B, -0.265f)),
                               Row(From(0.65), OfH(0.35), S(B, -0.265f), S(B, -0.03f))};
constexpr Band k6[] = {Row(Z, OfH(0.5), S(B, 0.25f), S(B, 0.05f)), Row(From(0.5), OfH(0.5), T(B), S(B, 0.2f))};
// The first band ends at 0.2 and the next begins at the plain base, which leaves a visible step at
// mid-height.
constexpr Band k7[] = {Row(Z, OfH(0.5), S(B, 0.5f), S(B, 0.2f)), Row(From(0.5), OfH(0.5), T(B), S(B, 0.5f))};
constexpr Band k8[] = {Row(Z, OfH(0.8), S(B, 0.2f), T(B)), Row(From(0.8), OfH(0.2), T(B), S(B, -0.1f))};
// The flat second band overlaps the lower part of the first, so it has to be painted after it to
// cut the gradient off at about 60 percent.
constexpr Band k9[] = {Row(Z, OfH(1), S(B, 0.25f), T(B)), Row(From(0.6), OfH(0.4), T(B), T(B))};
constexpr Band k11[] = {Row(Z, OfH(0.5), S(B, 0.2f), T(B)), Row(From(0.5), OfH(0.5), T(B), T(B))};
constexpr Band k12[] = {Row(Z, OfH(0.33), S(B, 0.2f), S(B, 0.05f)), Row(From(0.33), OfH(0.67), T(B), S(B, 0.2f))};
constexpr Band k13[] = {Row(Z, OfH(0.1), S(B, 0.25f), T(B)), Row(From(0.1), OfH(0.9), T(B), S(B, 0.25f))};
constexpr Band k15[] = {Row(Z, OfH(1), S(B, 0.15f), T(B))};
// The extra row closes a rounding gap: at H = 22 the middle band covers rows 4 to 15 and the last
// starts at 16. Without it row 15 would stay bare.
constexpr Band k16[] = {Row(Z, OfH(0.25), S(B, 0.1f), T(B)), Row(From(0.25), OfH(0.5, 1), T(B), T(B)),
                        Row(From(0.75), OfH(0.25), T(B), S(B, -0.1f))};
constexpr Band k17[] = {Row(Z, OfH(0.2), S(B, 0.2f), T(B)), Row(From(0.2), OfH(0.8), T(B), S(B, 0.2f))};
// Each band starts with the colour the one before ended on, so a changed shift needs changing on
// both sides of the joint.
constexpr Band k19[] = {Row(Z, OfH(0.3), S(B, 0.5f), S(B, 0.05f)), Row(From(0.3), OfH(0.1, 1), S(B, 0.05f), T(B)),
                        Row(From(0.4), OfH(0.5, 1), T(B), S(B, 0.5f)),
                        Row(From(0.9), OfH(0.1), S(B, 0.5f), S(B, 0.25f))};
// The left strip keeps its width in the progress fill: its w is no multiple of W.
constexpr Band k20[] = {Row(Z, OfH(0.1), S(B, -0.3f), T(B)),
                        Band{Z, From(0.1), OfH(0.1), OfH(0.9, 1), 0, S(B, -0.3f), T(B)},
                        Band{From(0.1), OfH(0.1), FullW, OfH(0.9), 270, T(B), T(B)}};
constexpr Band k21[] = {Row(Z, OfH(0.35), T(B), S(B, 0.25f)), Row(From(0.35), OfH(0.65), S(B, 0.25f), S(B, -0.1f))};
constexpr Band k22[] = {Row(Z, OfH(1), S(B, 0.1f), S(B, 0.01f)), Row(From(0.5), OfH(0.5), T(B), S(B, -0.05f))};
constexpr Band k23[] = {Row(Z, OfH(1), T(B), T(B)), Row(From(0.75), OfH(0.25), S(B, -0.35f), S(B, -0.35f))};
constexpr Band k25[] = {Row(Z, OfH(1), T(F), T(B))};
// Back and Fade are fixed colours, where B and F would follow the state.
constexpr Band k25Released[] = {Row(Z, OfH(1), T(Base::Fade), S(Base::Back, 0.15f))};
constexpr Band k26[] = {Row(Z, OfH(1), T(B), T(F))};
constexpr Band k26Released[] = {Row(Z, OfH(1), S(Base::Back, 0.15f), T(Base::Fade))};

}  // namespace

FaceKind FaceKindOf(std::int32_t style) {
    // Style 24 is tested first because it lies inside the banded range. A new style needs both
    // this range and a case in FaceOf.
    if (style == 24) return FaceKind::VisualStyle;
    return style >= 0 && style <= 27 ? FaceKind::Bands : FaceKind::None;
}

FaceRecipe FaceOf(std::int32_t style) {
    switch (style) {
    case 0: case 10: case 18: case 27: return {kFlat, {}, {}};
    case 1: case 2: case 14: return {kOne02, {}, {}};
    case 3: case 15: return {k15, {}, {}};
    case 4: return {k4, {}, {}};
    // Style 5 alone brings its own progress bands; the empty span elsewhere means they are derived
    // from the face.
    case 5: return {k5, k5Progress, {}};
    case 6: return {k6, {}, {}};
    case 7: return {k7, {}, {}};
    case 8: return {k8, {}, {}};
    case 9: return {k9, {}, {}};
    case 11: return {k11, {}, {}};
    case 12: return {k12, {}, {}};
    case 13: return {k13, {}, {}};
    case 16: return {k16, {}, {}};
    case 17: return {k17, {}, {}};
    case 19: return {k19, {}, {}};
    case 20: return {k20, {}, {}};
    case 21: return {k21, {}, {}};
    case 22: return {k22, {}, {}};
    case 23: return {k23, {}, {}};
    case 25: return {k25, {}, k25Released};
    case 26: return {k26, {}, k26Released};
    // Style 24 lands here too, as do numbers outside 0 to 27, and gets three empty spans.
    default: return {};
    }
}

}  // namespace vyx::controls::paint

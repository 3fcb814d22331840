/*
 * Maps a look code to a fixed row of colours and drawing choices. Each row pairs a base colour
 * with the recipe that derives the other state colours from it, so a look is changed by editing
 * its row alone. The table is constant and shared, and callers get a reference into it that stays
 * valid for the whole run.
 */
#include "controls/button/button_styles.h"

namespace vyx::controls {

namespace {

constexpr std::uint32_t T = 0x80000012u;  // the system's button text colour
constexpr std::uint32_t W = 0xFFFFFFu;
constexpr ColourRecipe S = ColourRecipe::Standard, F = ColourRecipe::Flat, D = ColourRecipe::Dark;

// The position in the array is the look code; the numbers at the row ends are only comments, so a
// row inserted in the middle shifts the looks after it. A missing last row would still compile,
// filled with zeros.
constexpr StylePreset kPresets[kStyleCount] = {
    //  back       recipe  k       corner text border
    {0xE6E6E6u, F, -0.1f, false, T, 1},   // 0
    {0xE7EBECu, S, -0.1f, true, T, 1},    // 1
    {0xDBEEF3u, S, -0.1f, true, T, 1},    // 2
    {0xF0DEDFu, S, -0.1f, true, T, 1},    // 3
    {0xEBDCD0u, S, -0.1f, true, T, 1},    // 4
    {0x776455u, S, -0.1f, true, W, 1},    // 5
    {0xAF9E9Fu, S, -0.1f, true, T, 1},    // 6
    {0x101010u, S, -0.1f, true, W, 1},    // 7
    {0xE6E6E6u, S, -0.1f, true, T, 1},    // 8
    {0xF8ECD0u, S, -0.1f, true, T, 1},    // 9
    {0xE6E6E6u, F, -0.1f, false, T, 1},   // 10
    {0xE1D6D5u, S, -0.1f, true, T, 1},    // 11
    {0xC0C0C0u, S, -0.1f, true, T, 1},    // 12
    {0xE0E0E0u, S, -0.1f, true, T, 1},    // 13
    {0x999999u, S, -0.1f, true, T, 1},    // 14
    {0xD7C5C6u, S, -0.1f, true, T, 1},    // 15
    {0xE1D6D5u, S, -0.1f, true, T, 1},    // 16
    {0xE5B793u, S, -0.1f, true, T, 1},    // 17
    {0xE6E6E6u, F, -0.1f, false, T, 1},   // 18
    {0xE0E0E0u, S, -0.1f, true, T, 1},    // 19
    {0xFFFFFFu, S, -0.6f, true, T, 1},    // 20
    {0xE1D6D5u, S, -0.1f, true, T, 1},    // 21
    {0xE0E0E0u, S, -0.1f, true, T, 1},    // 22
    {0xFFFFFFu, S, -0.35f, true, T, 1},   // 23
    {0xD7C5C6u, S, -0.1f, true, T, 1},    // 24
    {0xE6E6E6u, F, -0.1f, false, T, 1},   // 25
    {0xE6E6E6u, F, -0.1f, false, T, 1},   // 26
    {0x202020u, D, -0.1f, false, W, 0},   // 27
};

}  // namespace

const StylePreset& PresetOfStyle(std::int32_t style) {
    // The code is signed, so both ends are tested before it is used as an index: -1 and 28 both
    // give row 15.
    if (style < 0 || style >= kStyleCount) return kPresets[15];
    return kPresets[style];
}

}  // namespace vyx::controls

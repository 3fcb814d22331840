/*
 * Yields pseudo-random doubles in [0, 1) from one shared 24-bit state or, while one is installed,
 * from a replacement function; seeding changes only the built-in state.
 */
#include "platform/runtime/random_source.h"

#include <chrono>

namespace vyx::vb {
namespace {
// The classic 24-bit linear congruential generator of the language run-time.
std::uint32_t g_state = 0x50000;
std::function<double()> g_source;
}  // namespace

double Rnd() {
    if (g_source) {
        double v = g_source();
        // NaN fails both comparisons and so becomes 0 too.
        return v >= 0 && v < 1 ? v : 0;
    }
    g_state = (g_state * 1140671485u + 12820163u) & 0xFFFFFFu;
    return static_cast<double>(g_state) / 16777216.0;
}

void Randomize() {
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    // The seed keeps 24 bits, so the shift folds higher clock bits into them.
    RandomizeWith(static_cast<std::uint32_t>(now ^ (now >> 24)));
}

void RandomizeWith(std::uint32_t seed) { g_state = seed & 0xFFFFFFu; }

void SetRandomSource(std::function<double()> source) { g_source = std::move(source); }

}  // namespace vyx::vb

/*
 * Draws pseudo-random floats from a replaceable source and reads the local time of day, which
 * serves as the seed when the caller gives none. Rnd and both forms of Randomize look up the
 * current source at every call, so a source installed for a scope takes effect at once.
 */
#include "platform/runtime/vb_random.h"

#include <chrono>
#include <cstring>
#include <ctime>

namespace vyx::vb {
namespace {

RandomSource* g_installed = nullptr;

VbRandomSource& DefaultSource() {
    static VbRandomSource source;
    return source;
}

}  // namespace

float VbRandomSource::Next() {
    // The 32-bit overflow does no harm, since 2^24 divides 2^32. From 0x50000 the next state is
    // 0xB49EC3, returned as about 0.7055.
    state_ = (state_ * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    return static_cast<float>(state_) / 16777216.0f;
}

void VbRandomSource::Seed(double seed) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    const auto high = static_cast<std::uint32_t>(bits >> 32);
    const std::uint32_t mixed = ((high & 0xFFFFu) ^ (high >> 16)) << 8;
    // The low byte of the old state survives, so earlier draws still influence the sequence after
    // seeding. Seed 1.0 on a fresh source gives 0x3FF000.
    state_ = (state_ & 0xFF0000FFu) | (mixed & 0x00FFFF00u);
}

RandomSource& CurrentRandomSource() { return g_installed ? *g_installed : DefaultSource(); }

float Rnd() { return CurrentRandomSource().Next(); }

void Randomize(double seed) { CurrentRandomSource().Seed(seed); }

void Randomize() { Randomize(SecondsSinceMidnight()); }

float SecondsSinceMidnight() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return static_cast<float>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) +
           static_cast<float>(ms) / 1000.0f;
}

// The source is borrowed and must outlive the scope; nested scopes must end in reverse order.
ScopedRandomSource::ScopedRandomSource(RandomSource& source) : previous_(g_installed) { g_installed = &source; }

ScopedRandomSource::~ScopedRandomSource() { g_installed = previous_; }

}  // namespace vyx::vb

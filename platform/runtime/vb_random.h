// The program's one random generator: VB's Rnd and Randomize.
//
// The default source is VB's own 24-bit linear congruential generator
// (x := (x * 0x43FD43FD + 0xC39EC3) mod 2^24, value x / 2^24), starting from
// VB's initial seed, so a sequence seeded alike repeats alike. Tests install
// their own source for a scope. Everything runs on the user-interface thread.
#pragma once

#include <cstdint>

namespace vyx::vb {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // The next number, uniform in [0, 1).
    virtual float Next() = 0;
    // Randomize with this seed.
    virtual void Seed(double seed) = 0;
};

// VB's generator: Randomize mixes the seed's upper 32 bits into the middle
// 16 bits of the state, as VB does.
class VbRandomSource : public RandomSource {
public:
    float Next() override;
    void Seed(double seed) override;
    std::uint32_t State() const { return state_; }

private:
    std::uint32_t state_ = 0x50000;
};

// Rnd: the next number of the current source, in [0, 1).
float Rnd();
// Randomize: re-seeds from the seconds since midnight (local time, with
// the fraction, as VB's Timer).
void Randomize();
void Randomize(double seed);
// VB's Timer: seconds since local midnight.
float SecondsSinceMidnight();

// The source Rnd draws from: the installed one, else a process-wide
// VbRandomSource.
RandomSource& CurrentRandomSource();

// Installs `source` until the end of the scope (scopes nest).
class ScopedRandomSource {
public:
    explicit ScopedRandomSource(RandomSource& source);
    ~ScopedRandomSource();
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

private:
    RandomSource* previous_;
};

}  // namespace vyx::vb

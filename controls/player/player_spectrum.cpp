// The spectrum of what plays: the sound capture's newest block mixed to mono
// and put through a 1024-point transform in single precision, with the
// bit-reversal and twiddle tables made once per opened input.
#include <cmath>

#include "controls/player/ctl_ds_player.h"
#include "platform/runtime/vb.h"

namespace vyx::controls::player {

namespace {
constexpr int kN = 1024;
// Two to the power kStages must equal kN, here 2^10 = 1024. The bit reversal works on kStages bits
// and the twiddle table holds two floats per stage, so the two constants can only change together.
constexpr int kStages = 10;
}  // namespace

// Makes the capture object on the first call that finds none and keeps it for OpenWaveIn and
// ReadWaveBuffer. A missing factory, a null result or an exception all read as no device.
bool ctlDSPlayer::HasWaveInDevice() {
    try {
        if (!capture_ && services_.makeCapture) capture_ = services_.makeCapture();
        return capture_ && capture_->HasDevice();
    } catch (...) {
        return false;
    }
}

bool ctlDSPlayer::StartWaveCapture() {
    if (!HasWaveInDevice()) return false;
    return OpenWaveIn(-1);  // the system's preferred input
}

// Relies on the capture object HasWaveInDevice made, and fails without one. The shared state is
// touched only after Open succeeds, so a failed open leaves the last spectrum as it was.
bool ctlDSPlayer::OpenWaveIn(std::int32_t) {
    try {
        if (!capture_ || !capture_->Open()) return false;
    } catch (...) {
        return false;
    }
    s_.WaveInOpen = true;
    // The full size, two samples for each of 1024 frames, matters as much as the zeros: a read
    // that comes before the first block is then analysed as silence instead of being refused as
    // too short.
    s_.CaptureBuffer.assign(2 * kN, 0);
    s_.MonoSamples.assign(kN, 0);
    s_.SpectrumData.assign(kN, 0.0f);
    s_.SpectrumImag.assign(kN, 0.0f);
    s_.BitReverseTable.assign(kN, 0);
    s_.TwiddleTable.assign(2 * kStages, 0.0f);
    InitSpectrumTables();
    return true;
}

bool ctlDSPlayer::StopWaveCapture() {
    if (!s_.WaveInOpen) return false;
    try {
        // If Close throws, WaveInOpen stays true, so the stop can be tried again.
        if (capture_) capture_->Close();
    } catch (...) {
        return false;
    }
    s_.WaveInOpen = false;
    return true;
}

bool ctlDSPlayer::ReadWaveBuffer() {
    if (!s_.WaveInOpen || !capture_) return false;
    platform::audio::CaptureBlock block;
    switch (capture_->ReadNewest(block)) {
    case platform::audio::CaptureRead::Fresh:
        s_.CaptureBuffer.assign(block.begin(), block.end());
        break;
    case platform::audio::CaptureRead::NoneYet:
        break;  // the block of the last read stands
    case platform::audio::CaptureRead::Failed:
        return false;
    }
    const std::vector<std::int16_t> copy = s_.CaptureBuffer;
    return ProcessWaveBuffer(copy);
}

bool ctlDSPlayer::ProcessWaveBuffer(const std::vector<std::int16_t>& block) {
    if (block.size() < 2 * kN) return false;
    // The tables are built here too, so a block can be analysed without an input ever having been
    // opened.
    if (s_.BitReverseTable.size() != kN || s_.TwiddleTable.size() != 2 * kStages) {
        s_.BitReverseTable.assign(kN, 0);
        s_.TwiddleTable.assign(2 * kStages, 0.0f);
        InitSpectrumTables();
    }
    s_.MonoSamples.resize(kN);
    // Each channel is halved in floating point before the sum, so the mean stays inside 16 bits:
    // 32767 and 32767 give 32767, not an overflow.
    for (int i = 0; i < kN; ++i)
        s_.MonoSamples[i] = static_cast<std::int16_t>(vb::CLng(block[2 * i] / 2.0 + block[2 * i + 1] / 2.0));
    ComputeSpectrum(s_.MonoSamples, s_.SpectrumData);
    return true;
}

// Mirrors the lowest n bits of a non-negative value, taking them from the low end and pushing them
// in from the right. With n = 10, 1 becomes 512 and 3 becomes 768.
std::int32_t ctlDSPlayer::ReverseBits(std::int32_t value, std::int32_t n) {
    std::int32_t result = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        result = result * 2 + (value & 1);
        value /= 2;
    }
    return result;
}

void ctlDSPlayer::InitSpectrumTables() {
    s_.BitReverseTable.resize(kN);
    s_.TwiddleTable.resize(2 * kStages);
    for (int i = 0; i < kN; ++i) s_.BitReverseTable[i] = ReverseBits(i, kStages);
    const float twoPi = 6.2831854820251465f;
    for (int k = 1; k <= kStages; ++k) {
        const float theta = twoPi / static_cast<float>(1 << k);
        const float h = std::sin(theta * 0.5f);
        // This is 1 - cos(theta) in its half-angle form, which keeps its precision in single
        // floats when theta is small. For k = 2, theta is a quarter turn and the pair is about 1
        // and 1.
        s_.TwiddleTable[2 * k - 2] = 2.0f * h * h;
        s_.TwiddleTable[2 * k - 1] = std::sin(theta);
    }
}

// The array out serves as the real part during the transform and as the result afterwards. With
// too few samples or tables of the wrong size it returns before changing out.
void ctlDSPlayer::ComputeSpectrum(const std::vector<std::int16_t>& x, std::vector<float>& out) {
    if (x.size() < kN || s_.BitReverseTable.size() != kN || s_.TwiddleTable.size() != 2 * kStages) return;
    out.assign(kN, 0.0f);
    std::vector<float>& im = s_.SpectrumImag;
    im.assign(kN, 0.0f);
    // Placing the samples in bit-reversed order lets the butterflies below run in place and leave
    // the bins in natural order.
    for (int i = 0; i < kN; ++i) out[s_.BitReverseTable[i]] = static_cast<float>(x[i]);
    int half = 1, t = 0;
    // Ten passes with spans 2, 4 and so on up to 1024. The index t moves on by two per pass, so
    // each span meets the table pair of its own angle.
    for (int span = 2; span <= kN; span *= 2) {
        const float a = s_.TwiddleTable[t], b = s_.TwiddleTable[t + 1];
        for (int g = 0; g < kN; g += span) {
            float wr = 1.0f, wi = 0.0f;
            for (int m = 0; m < half; ++m) {
                const int p = g + m, q = p + half;
                const float tr = wr * out[q] - wi * im[q];
                const float ti = wi * out[q] + wr * im[q];
                // The q half is written first because it needs the old value at p, which the next
                // line overwrites.
                im[q] = im[p] - ti;
                im[p] = im[p] + ti;
                out[q] = out[p] - tr;
                out[p] = out[p] + tr;
                // Turns the twiddle by the stage's angle without calling sin or cos. Both updates
                // need the old wr and wi, so u is taken first and wr is changed last.
                const float u = a * wr + b * wi;
                wi = wi - (wi * a - b * wr);
                wr = wr - u;
            }
        }
        half = span;
        t += 2;
    }
    // For real input the upper half mirrors the lower, so only bins 0 to 511 become magnitudes.
    // Division by kN makes a constant input of 1000 read 1000 in bin 0.
    for (int k = 0; k < kN / 2; ++k) {
        const double re = out[k], imag = im[k];
        out[k] = static_cast<float>(std::sqrt(re * re + imag * imag) / kN);
    }
}

}  // namespace vyx::controls::player

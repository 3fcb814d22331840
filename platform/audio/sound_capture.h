// Recording what the computer plays, for the player's spectrum bars: one
// format (44.1 kHz, 16 bits, stereo) and one block size (1024 frames). The
// real capture records the monitor of the default PulseAudio output, so it
// follows whatever the player plays; where no server runs there is a null
// capture without a device, and tests script their own blocks.
//
// Reading never waits: it hands over the newest block that arrived since the
// last read, or says that none did (or that the input failed for good, as
// when the sound server went away).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace vyx::platform::audio {

constexpr int kCaptureRate = 44100;
constexpr int kCaptureFrames = 1024;
// Interleaved samples of one block, left first.
using CaptureBlock = std::array<std::int16_t, 2 * kCaptureFrames>;

enum class CaptureRead { Fresh, NoneYet, Failed };

class SoundCapture {
public:
    virtual ~SoundCapture() = default;
    // A device that records the capture format exists.
    virtual bool HasDevice() = 0;
    // Opens and starts the input; false when it cannot. Opening an open input is false.
    virtual bool Open() = 0;
    virtual bool IsOpen() const = 0;
    // The newest whole block since the last read, without waiting.
    virtual CaptureRead ReadNewest(CaptureBlock& out) = 0;
    // Stops and closes the input; false when it was not open.
    virtual bool Close() = 0;
};

// No device: nothing opens.
class NullSoundCapture final : public SoundCapture {
public:
    bool HasDevice() override { return false; }
    bool Open() override { return false; }
    bool IsOpen() const override { return false; }
    CaptureRead ReadNewest(CaptureBlock&) override { return CaptureRead::Failed; }
    bool Close() override { return false; }
};

// Test double: blocks handed out in the order they were queued.
class ScriptedSoundCapture final : public SoundCapture {
public:
    bool hasDevice = true;
    bool openResult = true;
    bool failReads = false;   // every read fails (the server went away)
    int opens = 0, closes = 0, reads = 0;

    void Queue(const CaptureBlock& b) { blocks_.push_back(b); }
    bool HasDevice() override { return hasDevice; }
    bool Open() override;
    bool IsOpen() const override { return open_; }
    CaptureRead ReadNewest(CaptureBlock& out) override;
    bool Close() override;

private:
    std::deque<CaptureBlock> blocks_;
    bool open_ = false;
};

// The monitor of the default output of `server` (empty: the session's
// server); a capture whose HasDevice is false when no server answers.
std::unique_ptr<SoundCapture> CreatePulseCapture(const std::string& server = {});

}  // namespace vyx::platform::audio

#pragma once
// The system's master volume: the default output of the sound server. A
// volume control has integer bounds and one value between them; without a
// server the null mixer has no control at all.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vyx::platform::audio {

struct VolumeBounds {
    std::uint32_t minimum = 0;
    std::uint32_t maximum = 0;
};

class SystemMixer {
public:
    virtual ~SystemMixer() = default;
    // The bounds of the master volume control; none when there is no control.
    virtual std::optional<VolumeBounds> MasterControl() = 0;
    // The control's value (the loudest channel); none when it cannot be read.
    virtual std::optional<std::uint32_t> MasterValue() = 0;
    // Sets every channel of the control; false when refused.
    virtual bool SetMasterValue(std::uint32_t value) = 0;
    // The output's description ("" for the null mixer).
    virtual std::string Name() = 0;
};

class NullMixer final : public SystemMixer {
public:
    std::optional<VolumeBounds> MasterControl() override { return std::nullopt; }
    std::optional<std::uint32_t> MasterValue() override { return std::nullopt; }
    bool SetMasterValue(std::uint32_t) override { return false; }
    std::string Name() override { return ""; }
};

// Test double: a control of the given bounds; every set is recorded.
class RecordingMixer final : public SystemMixer {
public:
    explicit RecordingMixer(VolumeBounds bounds = {0, 65536}, std::uint32_t value = 65536)
        : bounds_(bounds), value_(value) {}
    std::optional<VolumeBounds> MasterControl() override { return bounds_; }
    std::optional<std::uint32_t> MasterValue() override { return value_; }
    bool SetMasterValue(std::uint32_t value) override {
        sets_.push_back(value);
        value_ = value;
        return true;
    }
    std::string Name() override { return "recording"; }
    const std::vector<std::uint32_t>& Sets() const { return sets_; }

private:
    VolumeBounds bounds_;
    std::uint32_t value_;
    std::vector<std::uint32_t> sets_;
};

// The default sink of the PulseAudio server (bounds 0 and the server's
// normal volume); nullptr when no server answers. `server` empty: the
// default server of the environment.
std::unique_ptr<SystemMixer> OpenPulseMixer(const std::string& server = {});
// The Pulse mixer when a server answers at the first use, else the null
// mixer (nothing is loaded or asked before that use).
std::unique_ptr<SystemMixer> OpenSystemMixer();
// Whether a PulseAudio server answers (quick connect and disconnect).
bool SoundServerAvailable();

}  // namespace vyx::platform::audio

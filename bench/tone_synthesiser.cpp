// Synthesising the end-of-work beep and a longer tone into memory (no sound).
#include "app/tone_synthesiser.h"
#include "platform/audio/sound_device.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Tone(benchmark::State& state) {
    vyx::platform::audio::NullSoundDevice device;
    modSoundPlay::SetSoundDevice(&device);
    modSoundPlay::SetMessagePump([] {});
    const float seconds = float(state.range(0)) / 1000.0f;
    // The argument is in milliseconds, so 50 gives a 0.05 s tone and 5000 gives 5 s.
    for (auto _ : state) {
        modSoundPlay::PlayTone(440, 32767, 440, 32767, seconds, 0, true, "", false, false);
        benchmark::DoNotOptimize(modSoundPlay::LastImage().data());
    }
    // The device is a local of this function, so its pointer is withdrawn before the function
    // returns and destroys it.
    modSoundPlay::SetSoundDevice(nullptr);
    modSoundPlay::SetMessagePump({});
}
BENCHMARK(BM_Tone)->Arg(50)->Arg(5000);

}  // namespace

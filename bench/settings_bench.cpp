// Settings store throughput: writes (each an atomic file rewrite) and reads on
// a store of 300 values, in a private configuration folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/settings/registry.h"
#include "tests/support/test_media.h"

namespace {

// Times 1,000 saves and 100,000 reads through the settings registry, cycling over names that
// PrivateStore has written beforehand. Each benchmark builds its own PrivateStore ahead of its
// loop, so pointing VYX_CONFIG_HOME at the temp folder and filling the store stay out of the
// timing.
const std::string kKey = modRegistry::BuildSettingsKeyPath("VYX");

struct PrivateStore {
    vyx::testing::TempDir folder;
    // Initialised from folder, so it must stay declared after it.
    std::string dir = folder.path();
    PrivateStore() {
        ::setenv("VYX_CONFIG_HOME", dir.c_str(), 1);
        for (int i = 0; i < 300; ++i)
            modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, kKey, "Setting" + std::to_string(i),
                                     "value of setting " + std::to_string(i));
    }
};

void BM_SaveSetting(benchmark::State& state) {
    PrivateStore store;
    std::int64_t n = 0;
    for (auto _ : state) {
        // The modulo keeps to existing names, so saves replace values and the store stays at 300:
        // i = 299 writes Setting299 and i = 300 writes Setting0 again. The rising n makes each
        // saved value new.
        for (int i = 0; i < 1000; ++i)
            modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, kKey, "Setting" + std::to_string(i % 300),
                                     std::to_string(n++));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SaveSetting)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GetSetting(benchmark::State& state) {
    PrivateStore store;
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i)
            benchmark::DoNotOptimize(modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, kKey,
                                                             "Setting" + std::to_string(i % 300), "?"));
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_GetSetting)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

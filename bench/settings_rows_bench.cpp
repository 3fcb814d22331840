// Building the AviSynth settings group (45 rows with AVSEnable on) into a
// recording list 1,000 times, beside 45,000 plain reads of the same store in
// the same run. Each row costs one store read, so the ratio builder/reads
// shows what the row table adds on top of the reads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/parameter_value_lists.h"
#include "app/product_variant.h"
#include "app/settings/registry.h"
#include "panels/settings/settings_list.h"
#include "tests/support/test_media.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times the settings list builder against plain registry reads of the same keys and reports the
// median of the per-iteration ratios. A probe build first collects the key of each row; every
// iteration then runs 1,000 builds into a CountingList and 1,000 passes over those keys. NoCodecs
// supplies short fixed codec lists, so the parameter lists can be built without asking a real
// engine.
struct NoCodecs : modMain::CoreCodecSource {
    std::string CoreVideoCodec() const override { return "COPY|LIBX264"; }
    std::string CoreAudioCodec() const override { return "COPY|AAC"; }
    std::string CoreSubtitleCodec() const override { return ""; }
    std::string CoreFormats() const override { return "MP4|MKV"; }
};

// One list takes 1,000 builds in a row and must still hold 45 rows at the end, which works only
// because Clear really empties it between builds.
struct CountingList : modCore::SettingsRowSink {
    std::vector<modCore::SettingRow> rows;
    void SetRefresh(bool) override {}
    void Clear() override { rows.clear(); }
    void AddRow(const modCore::SettingRow& row) override { rows.push_back(row); }
    void SetTextOfKey(std::string_view, const std::string&) override {}
};

// Takes its own copy to sort. Three ratios give index 1, the middle one; an even count gives the
// upper of the two middle values, and no values give 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_AviSynthGroupAgainstPlainReads(benchmark::State& state) {
    const vyx::testing::TempDir folder;
    if (folder.path().empty()) {
        state.SkipWithError("no temp folder");
        return;
    }
    ::setenv("VYX_CONFIG_HOME", folder.path().c_str(), 1);
    modMain::ProgramState program;
    program.ProductVariant = modMain::MainVariant;
    program.DisplayName = "VYX";
    program.SettingsKeyPath = modRegistry::BuildSettingsKeyPath("VYX");
    modMain::ApplyVariant(program, true, nullptr);
    const modMain::ParameterValueLists lists = modMain::BuildParameterLists(false, NoCodecs{});
    modCore::SettingsContext context;
    // The context keeps bare addresses of program and lists, so both must outlive every build that
    // uses it.
    context.State = &program;
    context.Lists = &lists;
    context.CurrentYear = [] { return 2030; };
    const auto save = [&](const char* k, const char* v) {
        modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, program.SettingsKeyPath, k, v);
    };
    save("AVSEnable", "是");
    save("AVSLogoText", "是");
    save("AVSBannerString", "banner text");
    // Forty further keys make the store larger than what the group itself reads.
    for (int i = 0; i < 40; ++i) save(("Other" + std::to_string(i)).c_str(), "x");

    std::vector<std::string> keys;
    {
        CountingList probe;
        modCore::BuildSettingsList(10, probe, context);
        // A row without a key still gets a read on the plain side, with AVSEnable standing in, so
        // the number of keys equals the number of rows.
        for (const auto& r : probe.rows) keys.push_back(r.ListKey.empty() ? "AVSEnable" : r.ListKey);
    }
    std::vector<double> ratios;
    for (auto _ : state) {
        CountingList list;
        const auto t0 = Clock::now();
        for (int i = 0; i < 1000; ++i) modCore::BuildSettingsList(10, list, context);
        const auto t1 = Clock::now();
        for (int i = 0; i < 1000; ++i)
            for (const auto& k : keys)
                benchmark::DoNotOptimize(
                    modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, program.SettingsKeyPath, k, "否"));
        const auto t2 = Clock::now();
        // Both times come from the same iteration, so a slow spell of the machine tends to touch
        // both. With 30 ms for the builds and 20 ms for the reads the ratio is 1.5.
        ratios.push_back(std::chrono::duration<double>(t1 - t0).count() /
                         std::chrono::duration<double>(t2 - t1).count());
        // Checked after the last clock reading, so it costs neither side anything.
        if (list.rows.size() != 45) state.SkipWithError("group 10 did not give 45 rows");
    }
    state.counters["rows"] = static_cast<double>(keys.size());
    state.counters["ratio_builder_over_reads"] = Median(ratios);
}
BENCHMARK(BM_AviSynthGroupAgainstPlainReads)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

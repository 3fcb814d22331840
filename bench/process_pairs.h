#pragma once
// Two whole processes timed in pairs, the side that goes first alternating:
// the medians of each side and of the pairs' ratios (ours / peer).
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_median.h"
#include "tests/support/test_media.h"

namespace vyx::bench {

struct PairFigures {
    double ours = 0, peer = 0, ratio = 0;
    bool ok = false;
};

// Each side writes its own output file, which must be there after every
// run; it is removed for the next one. Nothing (ok false) when a run fails.
inline PairFigures TimeProcessPairs(int pairs, const std::vector<std::string>& ours, const std::string& oursOut,
                                    const std::vector<std::string>& peer, const std::string& peerOut) {
    auto run = [&](const std::vector<std::string>& argv, const std::string& out) {
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = vyx::testing::RunQuiet(argv);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const bool made = std::filesystem::exists(out);
        std::filesystem::remove(out);
        return rc == 0 && made ? s : -1;
    };
    std::vector<double> a, b, r;
    for (int i = 0; i < pairs; ++i) {
        double x = 0, y = 0;
        RunPairAlternately(i, [&] { x = run(ours, oursOut); }, [&] { y = run(peer, peerOut); });
        if (x < 0 || y <= 0) return {};
        a.push_back(x);
        b.push_back(y);
        r.push_back(x / y);
    }
    return {Median(a), Median(b), Median(r), true};
}

}  // namespace vyx::bench

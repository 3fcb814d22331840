#pragma once
// Two whole processes timed in pairs, the side that goes first alternating:
// the medians of each side and of the pairs' ratios (ours / peer).
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_median.h"
#include "tests/support/test_media.h"

namespace vyx::bench {

struct PairFigures {
    double ours = 0, peer = 0, ratio = 0;
    bool ok = false;
};

// `check` runs after every process and says whether it did its work.
inline PairFigures TimeProcessPairs(int pairs, const std::vector<std::string>& ours,
                                    const std::vector<std::string>& peer, const std::function<bool()>& check) {
    auto run = [&](const std::vector<std::string>& argv) {
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = vyx::testing::RunQuiet(argv);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return rc == 0 && check() ? s : -1;
    };
    std::vector<double> a, b, r;
    for (int i = 0; i < pairs; ++i) {
        double x = 0, y = 0;
        RunPairAlternately(i, [&] { x = run(ours); }, [&] { y = run(peer); });
        if (x < 0 || y <= 0) return {};
        a.push_back(x);
        b.push_back(y);
        r.push_back(x / y);
    }
    return {Median(a), Median(b), Median(r), true};
}

}  // namespace vyx::bench

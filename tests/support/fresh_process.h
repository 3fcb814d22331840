// A test that must start in a process of its own (nothing loaded or cached
// by the tests before it) runs its own program again, filtered to itself,
// with some environment of its own, and passes or fails with that run.
//
//   TEST(PlayerLibrary, LoadsAtTheFirstOpen) {
//       VYX_IN_FRESH_PROCESS({"VYX_PLAYER_LIBRARY=/nowhere/libmpv.so.2"});
//       ... runs in the fresh process only ...
//   }
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/xvfb_rerun.h"

namespace vyx::testing {

// Runs this test program again with --gtest_filter=`filter`, `env` added to
// this one's environment and VYX_FRESH_PROCESS=1; its exit code, -1 when it
// cannot start.
int RunInFreshProcess(const std::string& filter, const std::vector<std::string>& env);

}  // namespace vyx::testing

#define VYX_IN_FRESH_PROCESS(...)                                                                       \
    do {                                                                                                \
        if (!std::getenv("VYX_FRESH_PROCESS")) {                                                        \
            const int vyxRc = ::vyx::testing::RunInFreshProcess(::vyx::testing::CurrentTestName(),      \
                                                                std::vector<std::string> __VA_ARGS__);  \
            EXPECT_EQ(vyxRc, 0) << "the run in a fresh process failed";                                 \
            return;                                                                                     \
        }                                                                                               \
    } while (0)

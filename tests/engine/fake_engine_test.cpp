/*
 * Plays one job on the fake through IEngine, then checks its call record and the order of status
 * events.
 */
#include <gtest/gtest.h>

#include "engine/fake_engine.h"

using namespace vyx::engine;

TEST(FakeEngine, RecordsWritesAndPlaysAJob) {
    FakeEngine fake;
    IEngine& e = fake;
    std::vector<std::string> events;
    e.StatusChange.Connect([&](int s, const std::string& t) {
        events.push_back(e.GetStatusString(s) + ":" + t);
        // Runs inside the outer StartProcess: the call is still recorded, and its Error lands
        // between Starting and Processing. The refusal raises no second Starting, so this does not
        // recurse.
        if (s == Starting) e.StartProcess();  // refused while busy
    });
    e.SetFilename("/in/a.avi");
    e.SetPriority(32);
    e.SetTwopass(true);
    // Set on the state directly, so it adds no entry to calls.
    fake.state.OutputFileName = "/out/a.mp4";
    e.StartProcess();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"SetFilename=/in/a.avi", "SetPriority=32",
                                                    "SetTwopass=True", "StartProcess",
                                                    "StartProcess"}));
    EXPECT_EQ(events, (std::vector<std::string>{"Starting:/in/a.avi", "Error:正在执行任务",
                                                "Processing:/in/a.avi", "Complete:/out/a.mp4"}));
    EXPECT_FALSE(e.Processing());
    EXPECT_EQ(e.Filename(), "/in/a.avi");
}

// Part plans of a media task: the task's own split data against the global
// settings and the source's duration, and the suffix and points of each part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwindow/taskrun/split_plan.h"
#include "platform/runtime/vb.h"

namespace {

using vyx::taskrun::MakeSplitPlan;
using vyx::taskrun::PartEndPoint;
using vyx::taskrun::PartStartPoint;
using vyx::taskrun::PartSuffix;
using vyx::taskrun::SplitSettings;

// Every part as "suffix start-end", the points as the jobs receive them.
std::vector<std::string> Parts(const std::string& data, float duration, const SplitSettings& s = {}) {
    const auto plan = MakeSplitPlan(data, duration, s);
    std::vector<std::string> out;
    for (int i = 0; i < plan.PartCount; ++i)
        out.push_back(PartSuffix(plan, i) + " " + vyx::vb::CStr(PartStartPoint(plan, i)) + "-" +
                      vyx::vb::CStr(PartEndPoint(plan, i)));
    return out;
}

SplitSettings With(const char* start, const char* end, const char* parts, const char* mode = "点到点",
                   const char* after = "") {
    SplitSettings s;
    s.start = start;
    s.end = end;
    s.parts = parts;
    s.mode = mode;
    s.nameAfter = after;
    return s;
}

TEST(SplitPlan, PartsOfTheTaskAgainstSettingsAndDuration) {
    using V = std::vector<std::string>;
    const struct {
        const char* data;
        float duration;
        SplitSettings settings;
        V parts;
    } table[] = {
        // No split data, defaults: the whole file, one job, only the name setting as suffix.
        {"|||", 90, With("00:00:00,000", "00:00:00,000", "1", "点到点", "_x"), {"_x 0-0"}},
        {"|||", 90, With("00:00:00,000", "00:00:00,000", "3"), {"_1 0-30", "_2 30-60", "_3 60-90"}},
        {"00:00:10,000|||", 100, {}, {" 10-100"}},
        // An end beyond the duration becomes the duration; a start beyond it becomes 0.
        {"00:00:10,000|00:05:00,000||", 100, {}, {" 10-100"}},
        {"00:05:00,000|00:00:20,000||", 100, {}, {" 0-20"}},
        // End equal to start: the end becomes the duration.
        {"00:00:20,000|00:00:20,000||", 100, {}, {" 20-100"}},
        // Trim mode cuts the value off the end.
        {"|||", 100, With("00:00:00,000", "00:00:05,000", "1", "去头尾"), {" 0-95"}},
        // No duration: the points stay 0, each part converts the whole source.
        {"|||", 0, With("00:00:00,000", "00:00:00,000", "3"), {"_1 0-0", "_2 0-0", "_3 0-0"}},
        // A task time without its comma counts as absent: the setting is used.
        {"00:01:00||1|", 100, With("00:00:30,000", "00:00:00,000", "1"), {" 30-100"}},
        // Part counts: halves to even, the task's own count first, the setting's sign untested.
        {"||2.5|", 10, {}, {"_1 0-5", "_2 5-10"}},
        {"||3.5|", 8, {}, {"_1 0-2", "_2 2-4", "_3 4-6", "_4 6-8"}},
        {"||0|", 10, With("00:00:00,000", "00:00:00,000", "0"), {}},
        {"||-1|", 10, With("00:00:00,000", "00:00:00,000", "2"), {"_1 0-5", "_2 5-10"}},
        {"|||", 10, With("00:00:00,000", "00:00:00,000", "-1"), {}},
        // Points read back at thousandths.
        {"||3|", 100, {}, {"_1 0-33.333", "_2 33.333-66.667", "_3 66.667-100"}},
        // Missing fields read as empty.
        {"", 40, With("00:00:00,000", "00:00:00,000", "2"), {"_1 0-20", "_2 20-40"}},
    };
    for (const auto& row : table)
        EXPECT_EQ(Parts(row.data, row.duration, row.settings), row.parts) << row.data << " @" << row.duration;
}

TEST(SplitPlan, WholeFileIsDecidedBeforeTheDurationCorrection) {
    auto plan = MakeSplitPlan("|||", 90, {});
    EXPECT_TRUE(plan.WholeFile);
    EXPECT_EQ(plan.EndSeconds, 90);  // corrected, yet the points stay 0
    EXPECT_EQ(PartEndPoint(plan, 0), 0.0f);
    plan = MakeSplitPlan("00:00:00,500|||", 90, {});
    EXPECT_FALSE(plan.WholeFile);
    EXPECT_FLOAT_EQ(PartStartPoint(plan, 0), 0.5f);
}

}  // namespace

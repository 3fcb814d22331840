/*
 * Turns a task's split text and the stored settings into a plan, then reads each part's name
 * suffix and time points from it. MakeSplitPlan runs first; the part functions only read its
 * result and take a part index counted from 0.
 */
#include "mainwindow/taskrun/split_plan.h"

#include <vector>

#include "app/time_routines.h"
#include "mainwindow/taskrun/task_run.h"
#include "platform/runtime/vb.h"

namespace vyx::taskrun {

namespace {

double TimeOf(const std::string& text) { return modMain::ParseTimeString(text, true, ","); }

// A missing field reads as "", so a short split text falls back to the settings.
std::string Field(const std::vector<std::string>& fields, std::size_t i) {
    return i < fields.size() ? fields[i] : std::string();
}

// Points are kept to thousandths, as they are written into the tool's line.
float Thousandths(double seconds) { return static_cast<float>(vb::Val(vb::Format(seconds, "####0.000"))); }

}  // namespace

SplitSettings StoredSplitSettings() {
    SplitSettings s;
    s.start = RunSetting("SplitTimeStart", "00:00:00,000");
    s.end = RunSetting("SplitTimeEnd", "00:00:00,000");
    s.parts = RunSetting("SplitPart", "1");
    s.mode = RunSetting("SplitMode", "点到点");
    s.nameAfter = RunSetting("FileNameAddStringAfter", "");
    return s;
}

SplitPlan MakeSplitPlan(const std::string& splitData, float duration, const SplitSettings& settings) {
    SplitPlan plan;
    plan.NameAfter = settings.nameAfter;
    const std::vector<std::string> fields = vb::Split(splitData, "|");

    plan.StartSeconds = TimeOf(Field(fields, 0));
    // A task time of zero counts as not given, so the setting applies then too.
    if (!(plan.StartSeconds > 0)) plan.StartSeconds = TimeOf(settings.start);

    double end = TimeOf(Field(fields, 1));
    if (!(end > 0)) end = TimeOf(settings.end);
    plan.EndSeconds = settings.mode == "去头尾" ? static_cast<double>(duration) - end : end;

    const double own = vb::Val(Field(fields, 2));
    plan.PartCount = own > 0 ? vb::CLng(own) : vb::CLng(vb::Val(settings.parts));

    // Must be decided before the duration fills in the end below: with a known duration the end is
    // no longer 0.
    plan.WholeFile = plan.PartCount == 1 && plan.StartSeconds == 0 && plan.EndSeconds == 0;

    if (duration > 0) {
        // The duration is a float, so times are rounded to float before comparing; otherwise an
        // end equal to it could seem beyond it.
        const auto single = [](double x) { return static_cast<float>(x); };
        if (plan.EndSeconds == 0 || plan.EndSeconds == plan.StartSeconds || duration < single(plan.EndSeconds))
            plan.EndSeconds = duration;
        if (duration < single(plan.StartSeconds) || plan.StartSeconds > plan.EndSeconds) plan.StartSeconds = 0;
    }
    // From 10 to 70 s in 3 parts gives a length of 20; index 1 then runs from 30 to 50.
    if (plan.PartCount != 0) plan.PartLength = (plan.EndSeconds - plan.StartSeconds) / plan.PartCount;
    return plan;
}

std::string PartSuffix(const SplitPlan& plan, std::int32_t index) {
    if (plan.PartCount >= 2) return plan.NameAfter + "_" + std::to_string(index + 1);
    return plan.NameAfter;
}

float PartStartPoint(const SplitPlan& plan, std::int32_t index) {
    if (plan.WholeFile) return 0;
    return Thousandths(plan.PartLength * index + plan.StartSeconds);
}

float PartEndPoint(const SplitPlan& plan, std::int32_t index) {
    if (plan.WholeFile) return 0;
    return Thousandths((plan.PartLength + plan.PartLength * index) + plan.StartSeconds);
}

}  // namespace vyx::taskrun

// The engine as an invisible control on a form: its window, its saved
// description through the control host's bag, the progress timer as a timer
// on its window, and the clean-up when the window lets it go.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"
#include "platform/process/command_line.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/user_control.h"
#include "platform/ui/window_system.h"
#include "tests/support/test_media.h"

using namespace vyx::engine;
namespace ui = vyx::platform::ui;
using vyx::testing::TempDir;

namespace {

class EngineControl : public ::testing::Test {
protected:
    ui::HeadlessHost host;
    std::unique_ptr<ui::WindowSystem> sys = std::make_unique<ui::WindowSystem>(host);
    ui::Form form;

    void SetUp() override { ASSERT_TRUE(form.Create("主窗口", 0, 0, 640, 480)); }

    std::unique_ptr<FFmpegX> Place(const std::string& name) {
        auto e = std::make_unique<FFmpegX>();
        EXPECT_TRUE(e->Create(form.hWnd(), &form, name, 120, 240));
        return e;
    }

    // Moves the virtual clock on by `ms` at every pump from now on.
    void ClockRunsAtPumps(std::uint32_t ms) {
        host.AtPump(1, [this, ms] {
            host.Advance(ms);
            ClockRunsAtPumps(ms);
        });
    }
};

TEST_F(EngineControl, PlacedOnAFormHiddenFixedInSizeAndHooked) {
    auto e = Place("FFmpegX1");
    const ui::Hwnd h = e->hWnd();
    ASSERT_NE(h, 0);
    EXPECT_EQ(sys->GetParent(h), form.hWnd());
    ASSERT_EQ(form.Controls().size(), 1u);
    EXPECT_EQ(form.Controls()[0], &e->Window());
    EXPECT_TRUE(e->Ambient().UserMode);
    EXPECT_FALSE(e->WindowHooked());

    e->Load(PropertyBag{});
    EXPECT_TRUE(e->Restored());
    EXPECT_EQ(e->VideoPadColor(), "FFFFFF");  // the restore defaults
    EXPECT_EQ(e->MencSubtitleFontSize(), 4);
    EXPECT_FALSE(e->Visible());
    EXPECT_FALSE(sys->HasVisibleStyle(h));
    EXPECT_TRUE(e->WindowHooked());
    EXPECT_EQ(sys->HookCount(h), 1u);

    // 480 twips at 15 twips a pixel, whatever size the window is given.
    EXPECT_EQ(sys->ClientRect(h).Width(), 32);
    EXPECT_EQ(sys->ClientRect(h).Height(), 32);
    sys->MoveWindow(h, 10, 20, 300, 7);
    EXPECT_EQ(sys->RectInParent(h), ui::Rect::FromSize(10, 20, 32, 32));
    EXPECT_EQ(e->Width(), 480);

    // A newly placed engine keeps its construction values, and its timer still reaches it.
    auto fresh = Place("FFmpegX2");
    fresh->LoadNew();
    EXPECT_EQ(fresh->VideoPadColor(), "0");
    EXPECT_FALSE(fresh->Restored());
    EXPECT_TRUE(fresh->WindowHooked());
    EXPECT_FALSE(sys->HasVisibleStyle(fresh->hWnd()));
}

TEST_F(EngineControl, SavedThroughTheHostBagAndRestoredIntoANewControl) {
    auto a = Place("FFmpegX1");
    a->Load(PropertyBag{});
    EXPECT_TRUE(a->Window().ChangedProperties().empty());
    a->SetPriority(16384);
    a->SetStatusRefreshInterval(250);
    a->SetVideoCodec("libx264");  // no saved entry, no change mark
    EXPECT_EQ(a->Window().ChangedProperties(), (std::set<std::string>{"Priority", "StatusRefreshInterval"}));
    a->SetPadBorder(1.7777f);
    a->SetSubtitleEncodeFormat(1);
    a->SetCustomFileName("名字 with blanks");
    a->SetAVSSubtitleAlignTitle(7);
    a->SetUcaseNameSuffix(false);
    a->SetMencSubtitleFontFileName(DefaultMencSubtitleFontFile());  // equal to its computed default

    const PropertyBag bag = a->Save();
    EXPECT_TRUE(a->Window().ChangedProperties().empty());
    EXPECT_FALSE(a->DescriptionChanged());
    // Only what differs from the defaults, in the order of the saved entries.
    EXPECT_EQ(bag.Keys(), (std::vector<std::string>{"Priority", "CustomFileName", "StatusRefreshInterval", "PadBorder",
                                                    "SubtitleEncodeFormat", "AVSSubtitleAlignTitle",
                                                    "UcaseNameSuffix"}));
    // The stored form a window keeps on disk carries the same description.
    const auto stored = PropertyBag::Parse(bag.Serialize());
    ASSERT_TRUE(stored);

    auto b = Place("FFmpegX2");
    b->Load(*stored);
    EXPECT_EQ(b->Priority(), 16384);
    EXPECT_EQ(b->StatusRefreshInterval(), 250);
    EXPECT_FLOAT_EQ(b->PadBorder(), 1.7777f);
    EXPECT_EQ(b->SubtitleEncodeFormat(), 1);
    EXPECT_EQ(b->AVSSubtitleAlignTitle(), 7);
    EXPECT_FALSE(b->UcaseNameSuffix());
    EXPECT_EQ(b->VideoCodec(), "");
    // Entries left out come back as their restore defaults.
    EXPECT_EQ(b->VideoPadColor(), "FFFFFF");
    EXPECT_EQ(b->MencSubtitleAlign(), 2);
    EXPECT_EQ(b->AVSSubtitleAlignLogo(), 9);
    EXPECT_EQ(b->MencSubtitleFontFileName(), DefaultMencSubtitleFontFile());
    EXPECT_TRUE(b->Window().ChangedProperties().empty());  // restore is no change
    EXPECT_EQ(b->Save(), bag);
}

TEST_F(EngineControl, ProgressReportsArriveAsTimerMessagesOfTheEngineWindow) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    TempDir dir;
    const std::string in = dir.file("in.mp4"), out = dir.file("out.avi");
    vyx::testing::ClipSpec spec;
    spec.seconds = 3;
    ASSERT_TRUE(vyx::testing::MakeClip(in, spec));

    auto e = Place("FFmpegX1");
    e->Load(PropertyBag{});
    const ui::Hwnd h = e->hWnd();
    e->SetCore("/usr/bin/ffmpeg");
    e->SetFilename(in);
    e->SetOutputDir(dir.path());
    e->SetForceOutputFileName(out);
    // Paced input: the tool reports several times while it runs.
    e->SetCommandLine(vyx::platform::process::JoinCommandLine(
        {"/usr/bin/ffmpeg", "-re", "-y", "-i", in, "-c:v", "mpeg4", "-c:a", "mp2", out}));
    e->SetStatusRefreshInterval(200);

    // Outermost on the engine's window: sees each WM_TIMER around the engine's hook.
    int timerMessages = 0;
    bool inTimer = false;
    std::vector<ui::WParam> timerIds;
    sys->AddHook(h, [&](ui::Hwnd w, ui::MessageId m, ui::WParam wp, ui::LParam lp, const ui::NextProc& next) {
        if (m != ui::WM_TIMER) return next(w, m, wp, lp);
        ++timerMessages;
        timerIds.push_back(wp);
        inTimer = true;
        const ui::LResult r = next(w, m, wp, lp);
        inTimer = false;
        return r;
    });
    struct Report {
        int value, max;
        std::string remainder;
        bool last, duringTimer;
    };
    std::vector<Report> reports;
    e->ProgressChange.Connect([&](int v, int m, int, const std::string& r, const std::string&, bool last) {
        reports.push_back({v, m, r, last, inTimer});
    });
    int completes = 0;
    e->StatusChange.Connect([&](int s, const std::string&) { completes += s == Complete; });

    ClockRunsAtPumps(100);
    e->StartProcess();

    EXPECT_EQ(completes, 1);
    ASSERT_GE(reports.size(), 2u);
    // The run's reset, outside any tick, ends the reports.
    EXPECT_FALSE(reports.back().duringTimer);
    EXPECT_TRUE(reports.back().last);
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) {
        EXPECT_TRUE(reports[i].duringTimer) << i;
        EXPECT_FALSE(reports[i].last) << i;
        // A first report may come at a fraction of the first second, whose whole value is 0.
        EXPECT_GE(reports[i].value, 0) << i;
        if (i > 0) { EXPECT_GE(reports[i].value, reports[i - 1].value) << i; }
        EXPECT_GE(reports[i].max, 3) << i;  // the 3-second source, as the tool counts it
        EXPECT_LE(reports[i].max, 4) << i;
        EXPECT_FALSE(reports[i].remainder.empty()) << i;
    }
    EXPECT_GT(reports[reports.size() - 2].value, 0);
    EXPECT_GE(timerMessages, static_cast<int>(reports.size() - 1));
    // The timer's identifier is the window's place in the engine's hook table.
    for (ui::WParam id : timerIds) EXPECT_EQ(id, 0u);

    // Stopped with the run: no tick is due any more.
    EXPECT_FALSE(sys->NextTimerDue().has_value());
    const int before = timerMessages;
    sys->RunFor(2000);
    EXPECT_EQ(timerMessages, before);
}

TEST_F(EngineControl, ReleaseDeletesTheTempFilesAndLetsTheWindowGo) {
    auto e = Place("FFmpegX1");
    e->Load(PropertyBag{});
    const ui::Hwnd h = e->hWnd();
    const std::string base = e->TempFileBase();
    ASSERT_FALSE(base.empty());
    ASSERT_TRUE(FileExists(base));
    std::vector<std::string> files{base};
    for (const char* suffix : {".avs", "1.ssa", "2.ssa", "3.ssa"}) {
        files.push_back(base + suffix);
        std::ofstream(files.back()) << "x";
    }
    e->Release();
    for (const auto& f : files) EXPECT_FALSE(FileExists(f)) << f;
    EXPECT_FALSE(sys->IsWindow(h));
    EXPECT_TRUE(form.Controls().empty());
    EXPECT_FALSE(e->WindowHooked());
    e.reset();  // a second clean-up finds nothing to do
}

TEST_F(EngineControl, UnloadedFormThenEngineGoes) {
    auto e = Place("FFmpegX1");
    e->Load(PropertyBag{});
    const std::string base = e->TempFileBase();
    EXPECT_TRUE(form.Unload());
    e.reset();
    EXPECT_FALSE(FileExists(base));
}

}  // namespace

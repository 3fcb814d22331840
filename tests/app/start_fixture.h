// A program placed in a temp folder, its settings in another, PATH emptied,
// a headless window system, an injected clock and a recording message box.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/diagnostics_log.h"
#include "app/msgbox_ex.h"
#include "app/program_location.h"
#include "app/program_state.h"
#include "app/start_sequence.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/test_media.h"
#include "tests/support/calendar_time.h"

namespace startseq {

// One message box the program asked for, kept in place of showing it.
struct ShownBox {
    std::string prompt;
    std::uint32_t style = 0;
    std::string title;
};

// Base for tests that run the whole start. SetUp redirects the process-wide state, a test then
// changes build_, hooks_ or the files, and Start runs the program with them. Results are read from
// the counters, the lists, the log and Program(). TearDown puts the process back.
class StartFixture : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = modMain::Program();
        modMain::Program() = modMain::ProgramState{};
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        const char* config = std::getenv("VYX_CONFIG_HOME");
        savedConfig_ = config ? config : "";
        ::mkdir(Path("prog").c_str(), 0755);
        ::mkdir(Path("bin").c_str(), 0755);
        ::mkdir(Path("config").c_str(), 0755);
        ::setenv("PATH", Path("bin").c_str(), 1);
        ::setenv("VYX_CONFIG_HOME", Path("config").c_str(), 1);
        modMain::SetProgramLocation(Path("prog") + "/", "vyx");
        // The date is fixed and the ticks come from host_, so time passes in a test only where it
        // calls host_.Advance.
        modMain::SetDiagnosticsClock({[] { return vyx::testing::CalendarTime(2024, 3, 9, 10); },
                                      [this] { return static_cast<std::int32_t>(host_.TickCount()); }});
        std::ofstream(modMain::DiagnosticsLogPath()).flush();  // switches the log on
        // Records the box and answers 1 at once, so a start that warns does not wait for a user.
        modMsgBoxEx::SetPlatformMessageBox([this](const std::string& prompt, std::uint32_t style,
                                                  const std::string& title) {
            boxes_.push_back({prompt, style, title});
            return 1;
        });
        build_ = modMain::DefaultBuildValues();
        build_.ToolPackageSize = 0;
        // The second value is the bias in minutes, with the sign turned round for the log: -480
        // becomes +8.
        hooks_.timeZone = [] { return modMain::TimeZoneAnswer{0, -480}; };
        hooks_.tickCount = [this] { return static_cast<std::int32_t>(host_.TickCount()); };
        // Nothing sleeps and the host's clock does not move, so a recorded pause leaves later time
        // sums unchanged.
        hooks_.pause = [this](std::uint32_t ms) { pauses_.push_back(ms); };
        hooks_.openMainWindow = [this] { ++mainOpened_; };
        hooks_.openSubtitleEditor = [this] { ++editorOpened_; };
        // Sets the same flag as the real splash window, because code that runs later looks at it
        // to decide whether a splash is open.
        hooks_.showSplash = [this] {
            ++splashShown_;
            modMain::Program().SplashShown = true;
        };
        // Text and colour of one call share an index in the two lists; the percentage is dropped.
        hooks_.refreshSplash = [this](const std::string& text, std::int32_t percent, std::int32_t colour) {
            splashTexts_.push_back(text);
            splashColours_.push_back(colour);
            (void)percent;
        };
        hooks_.closeSplash = [this] {
            ++splashClosed_;
            modMain::Program().SplashShown = false;
        };
    }
    void TearDown() override {
        // The box handler and the tick clock capture this fixture, so both must be taken out
        // before it is destroyed.
        modMsgBoxEx::SetPlatformMessageBox({});
        modMain::SetDiagnosticsClock({});
        modMain::SetProgramLocation({}, {});
        ::setenv("PATH", savedPath_.c_str(), 1);
        // A variable that was not set was saved as empty text, so empty means it has to be removed
        // again.
        if (savedConfig_.empty()) ::unsetenv("VYX_CONFIG_HOME");
        else ::setenv("VYX_CONFIG_HOME", savedConfig_.c_str(), 1);
        modMain::Program() = saved_;
    }

    std::string Path(const std::string& name) const { return dir_.file(name); }
    std::string ProgramFolder() const { return Path("prog") + "/"; }
    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // True for a folder as well as for a file.
    static bool Exists(const std::string& path) {
        struct stat st{};
        return ::stat(path.c_str(), &st) == 0;
    }
    // The core tool in the standard tools folder.
    void PlaceCoreTool() {
        ::mkdir((ProgramFolder() + "Tools").c_str(), 0755);
        // The file gets no execute permission and the start still accepts it here. Repeated calls
        // are fine: the folder may exist already and the file is simply rewritten.
        WriteFile(ProgramFolder() + "Tools/ffmpeg", "#!/bin/sh\n");
    }
    // build_ and hooks_ are passed as they stand now, so a test has to change them before this
    // call.
    modMain::StartOutcome Start(std::vector<std::string> args = {}) {
        return modMain::Main(build_, args, hooks_);
    }
    // The texts of the log lines, in order.
    std::vector<std::string> LogTexts() const {
        std::ifstream in(modMain::DiagnosticsLogPath(), std::ios::binary);
        std::vector<std::string> out;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Keeps what follows the last double tab, which drops the prefix of the line: "a\t\tb"
            // gives "b". A line without one is kept whole.
            auto tab = line.rfind("\t\t");
            out.push_back(tab == std::string::npos ? line : line.substr(tab + 2));
        }
        return out;
    }
    void DumpLog() const {
        for (const auto& t : LogTexts()) std::printf("LOG %s\n", t.c_str());
    }
    // Compares whole texts, so a part of a line is not enough.
    bool Logged(const std::string& text) const {
        for (const auto& t : LogTexts()) {
            if (t == text) return true;
        }
        return false;
    }

    vyx::testing::TempDir dir_;
    vyx::platform::ui::HeadlessHost host_;
    // Must stay below host_, which it is built on and which has to outlive it.
    vyx::platform::ui::WindowSystem windows_{host_};
    modMain::BuildValues build_;
    modMain::StartHooks hooks_;
    std::vector<ShownBox> boxes_;
    std::vector<std::uint32_t> pauses_;
    std::vector<std::string> splashTexts_;
    std::vector<std::int32_t> splashColours_;
    int mainOpened_ = 0;
    int editorOpened_ = 0;
    int splashShown_ = 0;
    int splashClosed_ = 0;

private:
    modMain::ProgramState saved_;
    std::string savedPath_;
    std::string savedConfig_;
};

}  // namespace startseq

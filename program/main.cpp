// The program's entry: picks the product variant and the host, then hands
// over to the start routine and runs the message loop.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/msgbox_platform.h"
#include "app/program_state.h"
#include "app/splash_window.h"
#include "app/start_sequence.h"
#include "mainwindow/frm_main.h"
#include "platform/draw/font.h"
#include "platform/files/temp_files.h"
#include "platform/gtk/desktop_start.h"
#include "platform/media/media_libraries.h"
#include "platform/process/end_with_program.h"
#include "platform/runtime/vb.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "subtitlecreation/frm_create_subtitle.h"
#include "theme/splash_painter.h"

namespace {

std::optional<std::int32_t> VariantNumber(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 4) {
        return std::nullopt;
    }
    return std::stoi(text);
}

// "--variant N" is taken out of the arguments; the rest are the program's.
std::int32_t ChooseVariant(std::vector<std::string>& args, std::int32_t buildVariant) {
    std::optional<std::int32_t> chosen;
    if (const char* env = std::getenv("VYX_VARIANT")) chosen = VariantNumber(env);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--variant" && i + 1 < args.size()) {
            if (auto n = VariantNumber(args[i + 1])) chosen = n;
            else std::fprintf(stderr, "vyx: --variant needs a number, got \"%s\"\n", args[i + 1].c_str());
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i + 2));
            break;
        }
    }
    return chosen.value_or(buildVariant);
}

// A name on the command line that names nothing is said on the console; it
// is passed on all the same (as a word, as the program always took it).
void ReportMissingNames(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        struct stat st {};
        if (a.empty() || a[0] == '-' || ::stat(a.c_str(), &st) == 0) continue;
        std::fprintf(stderr, "vyx: 找不到文件或文件夹“%s”，它不会加入任务列表。\n", a.c_str());
    }
}

modMain::StartHooks WindowHooks() {
    modMain::StartHooks hooks;
    auto painter = modTheme::MakeSplashPainter();
    hooks.showSplash = [painter] { modMain::frmStartUp::ShowSplash(painter); };
    hooks.refreshSplash = [](const std::string& text, std::int32_t percent, std::int32_t colour) {
        if (auto* splash = modMain::frmStartUp::Current()) splash->RefreshInfo(text, percent, colour);
    };
    hooks.closeSplash = [] { modMain::frmStartUp::CloseSplash(); };
    hooks.openMainWindow = [] { frmMain::Open(); };
    hooks.openSubtitleEditor = [] { frmCreateSubtitle::Open(); };
    return hooks;
}

// Runs the start sequence on the given window system; with `loop` the
// message loop then runs until the last window posts quit.
int RunProgram(vyx::platform::ui::WindowSystem& windows, modMain::BuildValues build,
               const std::vector<std::string>& args, bool loop) {
    vyx::platform::draw::LoadFontSubstitutions();
    modMsgBoxEx::UseWindowLayerMessageBox();
    modMain::StartOutcome outcome = modMain::Main(build, args, WindowHooks());
    windows.DoEvents();
    int code = outcome == modMain::StartOutcome::CoreToolMissing ? 1 : 0;
    if (code == 0 && loop) {
        // The window is up; the media libraries load meanwhile, before the
        // user's first task needs them.
        const vyx::platform::media::MediaLibrariesLoadedAhead ahead;
        while (!windows.QuitPosted()) windows.RunUntil([] { return false; }, 3600u * 1000u);
    }
    frmMain::Release();
    frmCreateSubtitle::Release();
    modMain::frmStartUp::CloseSplash();
    vyx::platform::files::RemovePrivateTempFolder();
    if (code == 0 && modMain::Program().HandOverUnconfirmed) code = 1;
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any tool can start: a stop of the program ends its tools too.
    vyx::platform::process::EndWithProgramOnSignals();
    try {
        std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        modMain::BuildValues build = modMain::DefaultBuildValues();
        build.ProductVariant = ChooseVariant(args, build.ProductVariant);
        ReportMissingNames(args);

        // "--headless" runs the start sequence without a desktop and ends
        // once the first window is open (for scripted checks).
        if (auto it = std::find(args.begin(), args.end(), "--headless"); it != args.end()) {
            args.erase(it);
            vyx::platform::ui::HeadlessHost host;
            vyx::platform::ui::WindowSystem windows(host);
            return RunProgram(windows, build, args, false);
        }
        return vyx::platform::gtk::RunOnDesktop(argc, argv, [&](vyx::platform::ui::WindowSystem& windows) {
            return RunProgram(windows, build, args, true);
        });
    } catch (...) {
        return 2;
    }
}

// The program's entry: picks the product variant and the host, then hands
// over to the start routine and runs the message loop.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "app/splash_window.h"
#include "app/start_sequence.h"
#include "mainwindow/frm_main.h"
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

}  // namespace

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        modMain::BuildValues build = modMain::DefaultBuildValues();
        build.ProductVariant = ChooseVariant(args, build.ProductVariant);

        // No desktop host is built into this program yet: the start runs on
        // the headless host and the program ends once the first window is open.
        vyx::platform::ui::HeadlessHost host;
        vyx::platform::ui::WindowSystem windows(host);
        modMain::StartOutcome outcome = modMain::Main(build, args, WindowHooks());
        windows.DoEvents();
        int code = outcome == modMain::StartOutcome::CoreToolMissing ? 1 : 0;
        if (code == 0) {
            std::fprintf(stderr, "vyx: %s started without a desktop host; ending after the start sequence\n",
                         modMain::Program().WindowTitle.c_str());
        }
        frmMain::Release();
        frmCreateSubtitle::Release();
        modMain::frmStartUp::CloseSplash();
        return code;
    } catch (...) {
        return 2;
    }
}

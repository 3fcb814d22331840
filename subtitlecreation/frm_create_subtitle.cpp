#include "subtitlecreation/frm_create_subtitle.h"

#include "app/catalogue/ui_text.h"
#include "app/msgbox_ex.h"
#include "app/program_state.h"
#include "app/splash_window.h"

namespace {
namespace ui = vyx::platform::ui;

constexpr std::int32_t kYesNoQuestion = 36;
constexpr std::int32_t kAnswerNo = 7;
}  // namespace

frmCreateSubtitle::frmCreateSubtitle() : Form("VyxSubtitleEditor") {
    QueryUnload.Connect([](int& cancel, int mode) {
        // Only the user's own close asks; the program's unload goes through.
        if (mode != static_cast<int>(ui::UnloadMode::FormControlMenu)) return;
        std::int32_t answer = modMsgBoxEx::MsgBoxEx(modLanguage::UiText(modLanguage::UiTextId::ExitNowAsk),
                                                    kYesNoQuestion, modMain::Program().DisplayName, -1, -1, 0);
        if (answer == kAnswerNo) cancel = 1;
    });
    UnloadEvent.Connect([](int&) {
        if (auto* sys = ui::CurrentSystem()) sys->PostQuitMessage(0);
    });
}

frmCreateSubtitle::~frmCreateSubtitle() {
    if (Loaded()) Unload(ui::UnloadMode::FormCode);
}

void frmCreateSubtitle::LoadEditor() {
    try {
        if (!ui::CurrentSystem()) return;
        CreateCentred(modMain::Program().WindowTitle, 720, 520, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_CLIPCHILDREN);
        if (modMain::Program().SplashShown) modMain::frmStartUp::CloseSplash();
        Show();
    } catch (...) {
    }
}

void frmCreateSubtitle::Open() {
    try {
        Make()->LoadEditor();
    } catch (...) {
    }
}

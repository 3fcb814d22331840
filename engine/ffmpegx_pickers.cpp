// The engine's open-file and folder pickers.
#include "engine/desktop_engine_dialogs.h"
#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"

namespace vyx::engine {

namespace {

constexpr const char* kVideoPatterns =
    "*.webm; *.ogv; *.rmvb; *.rm; *.avi; *.mp4; *.3gp; *.264; *.h264; *.avc; *.dat; *.qt; *.mov; "
    "*.mpg; *.mpeg; *.m1v; *.wmv; *.asf; *.mkv; *.flv; *.pmp; *.divx; *.3gp2; *.3g2; *.3gpp; "
    "*.fli; *.flc; *.m4v; *.dv; *.ogm; *.dsm; *.vob; *.cin; *.ts; *.trp; *.mts; *.m2ts; *.tp; "
    "*.trp; *.ts";
constexpr const char* kAudioPatterns =
    "*.mp3; *.wma; *.mp2; *.ac3; *.ogg; *.wav; *.aac; *.dts; *.aiff; *.au; *.ram; *.ra; *.cda; "
    "*.amr; *.m4a; *.mmf; *.awb; *.flac; *.ape; *.mpc";
constexpr const char* kPicturePatterns = "*.jpg; *.jpeg; *.gif; *.bmp; *.png; *.dib; *.tif; *.tiff";

}  // namespace

// dialogs_ only borrows the object that desktopDialogs_ owns, and while dialogs_ is null both
// pickers return without doing anything. The window handle is read once, here, so call this after
// the window has been created.
void FFmpegX::UseDesktopDialogs() {
    desktopDialogs_ = std::make_unique<DesktopEngineDialogs>(hWnd());
    dialogs_ = desktopDialogs_.get();
}

void FFmpegX::SelectFile() {
    if (!dialogs_) return;
    OpenFileRequest req;
    req.defaultExtension = "avi";
    req.multiSelect = true;
    const std::string all =
        std::string(kVideoPatterns) + "; " + kAudioPatterns + "; " + kPicturePatterns;
    // The joined pattern list serves as both the label and the pattern of the first filter.
    req.filters = {{all, all}, {"All files (*.*)", "*.*"}};
    std::optional<std::vector<std::string>> chosen;
    try {
        chosen = dialogs_->OpenFile(req);
    } catch (...) {
        return;
    }
    // No answer or an empty list leaves the current source as it was.
    if (!chosen || chosen->empty()) return;
    if (chosen->size() == 1) {
        SetFilename(chosen->front());
        return;
    }
    // Several files: each is stored without a probe, so the last one remains.
    for (const std::string& f : *chosen) {
        // Empty names are passed over, so a choice of "a.avi" and "" ends with "a.avi" as the
        // source.
        if (f.empty()) continue;
        s_.Filename = f;
        // Setting and working source are assigned together so that both name the same file.
        sourceFile_ = f;
    }
}

void FFmpegX::SelectFolder(const std::string& info) {
    if (!dialogs_) return;
    std::optional<std::string> chosen;
    try {
        chosen = dialogs_->BrowseForFolder(info);
    } catch (...) {
        return;
    }
    if (!chosen || chosen->empty()) return;
    // The path is stored in the form cPath returns, and the event carries that stored form, not
    // the raw choice.
    s_.OutputDir = engine::cPath(*chosen);
    Raise(SettingChanged, s_.OutputDir);
}

}  // namespace vyx::engine

/*
 * Moves subtitle lines between the editor and subtitle files by way of a temporary text file that
 * the engine converts from or to the user's format. Loading converts the file into the temporary
 * one and parses that; saving writes the lines there first and then converts to the target. Each
 * call owns a separate folder, removed when the call ends. Exceptions do not leave the two entry
 * points: loading gives nullopt and saving gives false.
 */
#include "subtitlecreation/subtitle_handover.h"

#include <cstdlib>
#include <filesystem>

#include "app/path_routines.h"
#include "app/system_routines.h"
#include "engine/ffmpegx.h"
#include "engine/subtitles/text_file.h"
#include "platform/text/codec.h"

namespace vyx::subtitleedit {

namespace fs = std::filesystem;
namespace st = vyx::subtitles;

namespace {

// A fresh folder of its own inside the program's temp folder: the hand-over
// file can never meet a file of the user's.
class HandOverFolder {
public:
    HandOverFolder() {
        const std::string base = modMain::GetTempFolder();
        if (base.empty()) return;
        // The template is joined without a separator, so the temp folder path has to end with one.
        // mkdtemp replaces the X's in place and creates the directory; if it fails, dir_ stays
        // empty and Ok() is false.
        std::string tmpl = base + "stxt-XXXXXX";
        if (::mkdtemp(tmpl.data())) dir_ = tmpl;
    }
    ~HandOverFolder() {
        if (dir_.empty()) return;
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters in a destructor.
        fs::remove_all(dir_, ec);
    }
    // A copy would delete the folder while the other object still used it.
    HandOverFolder(const HandOverFolder&) = delete;
    HandOverFolder& operator=(const HandOverFolder&) = delete;
    bool Ok() const { return !dir_.empty(); }
    std::string File(const std::string& name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

std::string TempName(const std::string& hint) {
    std::string name = hint.empty() ? std::string() : modMain::GetPathPart(hint, ".", 0);
    // A slash, "." or ".." could lead out of the hand-over folder or name a directory, so such
    // hints fall back to "lines".
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") name = "lines";
    return name + ".stxt";
}

// Runs the converter with a given output encoding and gives the engine's own
// back afterwards.
bool Convert(engine::FFmpegX& engine, const std::string& src, const std::string& dst,
             const st::SubtitleOptions& options, std::int32_t encodeFormat) {
    // The encoding is a setting of the shared engine, so it is put back even when the conversion
    // throws; otherwise later conversions would inherit it.
    const std::int32_t kept = engine.SubtitleEncodeFormat();
    engine.SetSubtitleEncodeFormat(encodeFormat);
    bool ok = false;
    try {
        ok = engine.ConvertSubtitle({src}, dst, options);
    } catch (...) {
        ok = false;
    }
    engine.SetSubtitleEncodeFormat(kept);
    return ok;
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace

st::SubtitleOptions LoadOptions() {
    st::SubtitleOptions o;
    o.s_Sort = true;
    o.s_SubtitleAlign = 2;
    // Loading is only a step inside the editor and raises no completion event, while SaveOptions
    // asks for one.
    o.s_RaiseCompleteEvent = false;
    return o;
}

st::SubtitleOptions SaveOptions(bool overwrite) {
    st::SubtitleOptions o;
    o.s_Sort = true;
    o.s_RaiseCompleteEvent = true;
    o.s_Overwrite = overwrite;
    return o;
}

// Both the range and the text must encode strictly; a single emoji in one line makes the whole
// list unfit.
bool LinesFitAnsi(const std::vector<SubtitleLine>& lines) {
    namespace tx = vyx::platform::text;
    for (const SubtitleLine& l : lines) {
        if (!tx::EncodeStrict(l.TitleText, tx::CodePage::Gbk)) return false;
        if (!tx::EncodeStrict(l.Text, tx::CodePage::Gbk)) return false;
    }
    return true;
}

std::optional<std::vector<SubtitleLine>> LoadSubtitleLines(engine::FFmpegX& engine, const std::string& path) {
    try {
        if (!IsFile(path)) return std::nullopt;
        HandOverFolder folder;
        if (!folder.Ok()) return std::nullopt;
        const std::string temp = folder.File(TempName(path));
        Convert(engine, path, temp, LoadOptions(), st::TextEncodingCode::Utf8);
        // Success is judged by the file, not by Convert's result. The folder is new, so a file
        // found here can only come from this conversion.
        if (!IsFile(temp)) return std::nullopt;
        std::int32_t fmt = st::TextEncodingCode::Detect;
        const std::string text = st::UEFLoadTextFile(temp, fmt);
        return ParseLineFormatText(text);
    } catch (...) {
        return std::nullopt;
    }
}

bool SaveSubtitleLines(engine::FFmpegX& engine, const std::vector<SubtitleLine>& lines, const std::string& target,
                       bool overwrite, const std::string& nameHint) {
    try {
        if (target.empty()) return false;
        HandOverFolder folder;
        if (!folder.Ok()) return false;
        const std::string temp = folder.File(TempName(nameHint));
        std::string text;
        // An empty list still writes a temporary file, with no text in it.
        for (const SubtitleLine& l : lines) text.append(LineFormatLine(l)).append("\r\n");
        std::int32_t tempFormat = st::TextEncodingCode::Utf8;
        // UTF-8 keeps every character in the temporary file, leaving the choice of the final
        // encoding to the conversion below.
        if (!st::UEFSaveTextFile(temp, text, false, tempFormat)) return false;
        // The file written keeps the encoding of the one it replaces (or
        // stands beside, numbered); lines that do not fit a GBK file go out
        // as UTF-8 with a mark rather than lose text.
        const bool ansi = st::KeptEncodingOf(target).fmt == st::TextEncodingCode::Ansi;
        // LinesFitAnsi runs only for an ANSI target. ANSI with fitting lines, or any other target,
        // passes Detect; ANSI with an unfit line passes Utf8.
        const std::int32_t fmt =
            !ansi || LinesFitAnsi(lines) ? st::TextEncodingCode::Detect : st::TextEncodingCode::Utf8;
        // The conversion finishes before the folder's destructor removes its source file.
        return Convert(engine, temp, target, SaveOptions(overwrite), fmt);
    } catch (...) {
        return false;
    }
}

}  // namespace vyx::subtitleedit

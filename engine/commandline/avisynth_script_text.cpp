/*
 * Supplies the text pieces from which the script writers assemble an AviSynth script. Paths are
 * tested first and then quoted as they are, since quoting does no escaping of its own. The
 * function section begins with a fixed block to which single functions are added, and settings
 * kept as text are read field by field. Nothing here keeps state between calls.
 */
#include "engine/commandline/avisynth_script_text.h"

#include "platform/runtime/vb.h"

namespace vyx::engine::avs {

bool IsScriptSafePath(std::string_view path) {
    return path.find_first_of("\"\r\n") == std::string_view::npos;
}

std::string Quoted(std::string_view path) { return "\"" + std::string(path) + "\""; }

std::string UnsafePathMessage(std::string_view path) {
    // The path is shown without its line breaks so the message stays one line.
    std::string shown(path);
    // Each break character becomes one space, so a CR LF pair shows as two.
    for (char& c : shown)
        if (c == '\r' || c == '\n') c = ' ';
    return "路径含有引号或换行, 不能写入 AviSynth 脚本: " + shown;
}

std::string SingleText(float value) { return vb::CStr(value); }
std::string DoubleText(double value) { return vb::CStr(value); }

std::string FixedFunctionSection() {
    // A script line that begins with a backslash continues the line before it, so the three parts
    // of MonoToStereo form one expression and must stay together.
    static const char* const lines[] = {
        "function ConvertToChannel(clip1,clip2){",
        " clip1 = (Audiochannels(clip2) == 2) && (Audiochannels(clip1) == 1) ? clip1.MonoToStereo : clip1",
        " clip1 = (Audiochannels(clip2) == 1) && (Audiochannels(clip1) == 2) ? clip1.ConvertToMono : clip1",
        " return clip1",
        "}",
        "function MonoToStereo(clip a){",
        " Audiochannels(a)!=2",
        " \\  mono = GetChannel(a, 1)",
        " \\  MergeChannels(mono, mono)",
        "}",
        "function AutoYV12(clip Video) {",
        " Video = (isYV12(Video)==false) ? ConvertToYV12(Video) : Video",
        " return(Video)",
        "}",
        "function AutoYUY2(clip Video) {",
        " Video = (isYUY2(Video)==false) ? ConvertToYUY2(Video) : Video",
        " return(Video)",
        "}",
        "function ConvertToColorSpace(clip1,clip2) {",
        "clip1 = (clip2.isRGB32() && !clip1.isRGB32()) ? clip1.convertToRGB32(): clip1",
        "clip1 = (clip2.isRGB24() && !clip1.isRGB24()) ? clip1.convertToRGB24(): clip1",
        "clip1 = (clip2.isYUY2() && !clip1.isYUY2()) ? clip1.convertToYuy2(): clip1",
        "clip1 = (clip2.isYV12() && !clip1.isYV12()) ? clip1.convertToYv12(): clip1",
        "return clip1",
        "}",
    };
    std::string out;
    for (const char* line : lines) {
        // No break follows the last line, because AppendFunction starts with one.
        if (!out.empty()) out += kLineBreak;
        out += line;
    }
    return out;
}

void AppendFunction(std::string& section, const std::vector<std::string>& lines) {
    section += kLineBreak;
    for (const std::string& line : lines) {
        section += line;
        section += kLineBreak;
    }
}

std::string FontField(std::string_view fontText, std::size_t n) {
    // Fields count from 1; without this test n - 1 would wrap around and index far outside the
    // list.
    if (n == 0) return {};
    const std::vector<std::string> fields = vb::Split(fontText, ", ");
    return n <= fields.size() ? fields[n - 1] : std::string();
}

bool FontFlag(std::string_view fontText, std::size_t n) {
    return vb::TextEquals(vb::Trim(FontField(fontText, n)), "True");
}

std::int32_t ColourSettingValue(std::string_view hexDigits) {
    // The "&H" prefix makes Val read the digits as hexadecimal, so "FF" gives 255.
    return vb::CLng(vb::Val("&H" + std::string(hexDigits)));
}

}  // namespace vyx::engine::avs

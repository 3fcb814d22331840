// The caption file of the banner, logo and title captions (SubRip entries
// whose lines begin with override tags), and the subtitle file found beside
// a video.
#include <unistd.h>

#include <array>

#include "engine/commandline/caption_font.h"
#include "engine/engine_file_services.h"
#include "engine/commandline/option_sets.h"
#include "engine/commandline/script_writers.h"
#include "engine/subtitles/text_file.h"
#include "platform/runtime/path_separator.h"
#include "platform/runtime/vb.h"

namespace vyx::engine {

namespace {

constexpr std::string_view kEnd = "\r\n";

// A line break inside a caption text would end the SubRip entry early; the
// override form "\N" keeps the caption in one entry and still breaks it.
std::string OneLine(std::string_view text) {
    // A CR LF pair counts as one break, so "a\r\nb" becomes "a\Nb" and not two breaks; a CR or LF
    // on its own gives one "\N" as well.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\\N";
        } else {
            out += c;
        }
    }
    return out;
}

// Both flags are written even when they are off, so the caption does not inherit bold or italic
// from the style the renderer applies by default.
std::string BoldItalic(const CaptionFont& f) {
    return std::string(f.bold ? "\\b1" : "\\b0") + (f.italic ? "\\i1" : "\\i0");
}

// Every entry carries the number 0, and the second line end at the bottom makes the blank line
// that closes it, so entries can simply be joined. The caption must hold no line break of its own;
// callers pass their text through OneLine first.
std::string Entry(std::string_view start, std::string_view end, std::string_view captionLine) {
    std::string e = "0";
    e += kEnd;
    e += start;
    e += " --> ";
    e += end;
    e += kEnd;
    e += captionLine;
    e += kEnd;
    e += kEnd;
    return e;
}

// Logo and title share one form; their "\1c" colour has no closing "&".
std::string PlacedCaption(const CaptionFont& f, std::string_view color, std::string_view border,
                          std::int16_t align, std::string_view text) {
    // All tags sit in one brace block ahead of the text. With bold and italic off, size 20 and
    // alignment 2, the block begins "{\b0\i0\fad(300,300)" and ends "\fs20\an2}".
    return "{" + BoldItalic(f) + "\\fad(300,300)\\1c&H" + std::string(color) + "\\3c&H" + std::string(border) +
           "\\fn" + f.name + "\\fs" + vb::CStr(static_cast<float>(f.size)) + "\\an" + vb::CStr(align) + "}" + OneLine(text);
}

}  // namespace


// Collects the entries in the order banner, logo, title, and touches the disk only at the end. A
// caption needs both its switch and a text; with none, the file is still written from an empty
// text.
void WriteCaptionSubtitle(const EngineSettings& s, const CaptionTextMeasurer& measurer, std::string_view path) {
    if (path.empty()) return;
    const std::string file(path);
    try {
        std::string text;
        if (s.AVSSubtitleEnableBanner && !s.AVSSubtitleStringBanner.empty()) {
            const CaptionFont f = ReadCaptionFont(s.AVSSubtitleFontBanner);
            // The measuring copy is set to weight 700 whatever the setting says, while the tags
            // below still take bold, name and size from the unchanged font.
            CaptionFont measured = f;
            measured.weight = 700;
            CaptionTextSize size;
            try {
                size = measurer ? measurer(measured, s.AVSSubtitleStringBanner)
                                : MeasureCaptionText(measured, s.AVSSubtitleStringBanner);
            } catch (...) {
                // A failed measurement must not cost the other captions, so the size falls back to
                // zero and the banner is written with zero coordinates.
                size = {};
            }
            // "\move" gets whole pixels. A text 300 wide and 24 high gives
            // "\move(300,24,-300,24)": it travels left by twice its width and stays at one height.
            const std::string w = vb::CStr(vb::CLng(size.width));
            const std::string h = vb::CStr(vb::CLng(size.height));
            const std::string minusW = vb::CStr(-vb::CLng(size.width));
            text += Entry(s.AVSSubtitleTimeStartBanner, s.AVSSubtitleTimeEndBanner,
                          "{\\move(" + w + "," + h + "," + minusW + "," + h + ")" + BoldItalic(f) +
                              "\\fad(1000,300)\\1c&H" + s.AVSSubtitleColorBanner + "&\\3c&H" +
                              s.AVSSubtitleColorBorder + "\\fn" + f.name + "\\fs" + vb::CStr(static_cast<float>(f.size)) + "}" +
                              OneLine(s.AVSSubtitleStringBanner));
        }
        if (s.AVSSubtitleEnableLogo && !s.AVSSubtitleStringLogo.empty()) {
            text += Entry(s.AVSSubtitleTimeStartLogo, s.AVSSubtitleTimeEndLogo,
                          PlacedCaption(ReadCaptionFont(s.AVSSubtitleFontLogo), s.AVSSubtitleColorLogo,
                                        s.AVSSubtitleColorBorder, s.AVSSubtitleAlignLogo,
                                        s.AVSSubtitleStringLogo));
        }
        if (s.AVSSubtitleEnableTitle && !s.AVSSubtitleStringTitle.empty()) {
            text += Entry(s.AVSSubtitleTimeStartTitle, s.AVSSubtitleTimeEndTitle,
                          PlacedCaption(ReadCaptionFont(s.AVSSubtitleFontTitle), s.AVSSubtitleColorTitle,
                                        s.AVSSubtitleColorBorder, s.AVSSubtitleAlignTitle,
                                        s.AVSSubtitleStringTitle));
        }
        // Up to here only text was built, so a failure above leaves an older file in place. From
        // here on the old file is gone before the new one is saved.
        if (engine::FileExists(file)) ::unlink(file.c_str());
        subtitles::UEFSaveTextFile(file, text, false, std::int32_t{subtitles::TextEncodingCode::Ansi});
    } catch (...) {
        // no caption file; the tool reports the missing file
    }
}

// The order of the endings is the order of preference: the first existing file wins, plain names
// before language-tagged ones. For "/v/film.mkv" the first try is "/v/film.srt" and the last
// "/v/film.eng.ass".
std::string CheckSubtitle(std::string_view path) {
    static constexpr std::array<std::string_view, 21> kEndings = {
        ".srt",     ".ssa",     ".ass",     ".chs.srt", ".chs.ssa", ".chs.ass", ".chn.srt",
        ".chn.ssa", ".chn.ass", ".cn.srt",  ".cn.ssa",  ".cn.ass",  ".gb.srt",  ".gb.ssa",
        ".gb.ass",  ".cht.srt", ".cht.ssa", ".cht.ass", ".eng.srt", ".eng.ssa", ".eng.ass"};
    std::string stem(path);
    // A bare drive such as "E:" has no extension to cut; only its colon goes, which leaves the
    // stem "E".
    if (!stem.empty() && stem.back() == ':') {
        stem.pop_back();
    } else {
        // Only a dot in the file name itself starts the extension.
        const auto dot = platform::ExtensionDot(stem);
        if (dot != std::string::npos) stem.erase(dot);
    }
    // An empty path or a lone ":" leaves no stem, and the endings alone would name unrelated
    // hidden files.
    if (stem.empty()) return {};
    for (std::string_view ending : kEndings) {
        std::string candidate = stem + std::string(ending);
        if (engine::FileExists(candidate)) return candidate;
    }
    return {};
}

}  // namespace vyx::engine

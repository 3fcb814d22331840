#include "engine/subtitles/subtitle_readers.h"

#include "engine/subtitles/text_helpers.h"
#include "engine/subtitles/time_text.h"
#include "platform/runtime/vb.h"

namespace vyx::subtitles {
namespace {

std::string_view Piece(const std::vector<std::string_view>& pieces, std::size_t k) {
    return k < pieces.size() ? pieces[k] : std::string_view{};
}

bool IsEmptyLine(std::string_view line) { return TrimBlanks(line).empty(); }

// Our own STL writer pads its fields with tabs; they are not part of a field.
std::string_view TrimBlanksAndTabs(std::string_view s) {
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (auto p : parts) s.append(p);
    return s;
}

}  // namespace

void SubtitleReader::BeginFile() {
    srtSkip_ = true;
    fileHasCue_ = false;
}

std::string* SubtitleReader::LastCue(std::vector<std::string>& cues) {
    if (!fileHasCue_ || cues.empty()) return nullptr;
    return &cues.back();
}

void SubtitleReader::AddCue(std::vector<std::string>& cues, std::string cue) {
    cues.push_back(std::move(cue));
    fileHasCue_ = true;
}

void SubtitleReader::ReadSubRip(std::string_view line, std::vector<std::string>& cues) {
    if (line.find("-->") != std::string_view::npos) {
        auto p = SplitAll(line, "-->");
        AddCue(cues, Cat({TrimBlanks(Piece(p, 0)), "->", TrimBlanks(Piece(p, 1)), "|"}));
        srtSkip_ = false;
    } else if (!srtSkip_ && !IsEmptyLine(line)) {
        if (std::string* last = LastCue(cues)) {
            if (!last->empty() && last->back() != '|') last->append(kNewLineMarker);
            last->append(StripMarkup(line));
        }
    } else {
        srtSkip_ = true;
    }
}

void SubtitleReader::ReadSsa(std::string_view line, std::vector<std::string>& cues) {
    if (ContainsNoCase(line, "Format:")) {
        auto fields = SplitAll(line, ",");
        std::int32_t commas = static_cast<std::int32_t>(fields.size()) - 1;
        ssaCommas_ = commas;
        for (std::int32_t k = 0; k < commas; ++k) {
            std::string name = vb::LCase(TrimBlanks(fields[static_cast<std::size_t>(k)]));
            if (name == "start") {
                ssaStartField_ = static_cast<std::size_t>(k);
                ssaFormatSeen_ = true;
            } else if (name == "end") {
                ssaEndField_ = static_cast<std::size_t>(k);
            }
        }
    } else if (ContainsNoCase(line, "Dialogue:")) {
        // Without a Format line naming the fields an event cannot be placed.
        if (!ssaFormatSeen_) return;
        auto fields = SplitAll(line, ",");
        AddCue(cues, Cat({TrimBlanks(Piece(fields, ssaStartField_)), "->", TrimBlanks(Piece(fields, ssaEndField_)),
                          "|", StripMarkup(TextAfterNth(line, ",", ssaCommas_))}));
    }
}

void SubtitleReader::ReadLrc(std::string_view line, std::vector<std::string>& cues) {
    std::string_view t = TrimBlanks(line);
    if (t.find('[') == std::string_view::npos || t.find(']') == std::string_view::npos) return;
    auto pieces = SplitAll(line, "]");
    std::string text = StripMarkup(pieces.back());
    for (std::size_t k = 0; k + 1 < pieces.size(); ++k)
        AddCue(cues, ReplaceAll(pieces[k], "[", "") + "|" + text);
}

void SubtitleReader::ReadKaraokeScript(std::string_view line, std::vector<std::string>& cues) {
    if (!ContainsNoCase(line, "karaoke.add(")) return;
    std::string_view inner = Piece(SplitAll(line, "("), 1);
    if (TrimBlanks(inner).empty()) return;
    auto a = SplitAll(inner, "', '");
    auto part = [&](std::size_t k) { return ReplaceAll(TrimBlanks(Piece(a, k)), "'", ""); };
    std::string durations = ReplaceAll(ReplaceAll(StripMarkup(TrimBlanks(Piece(a, 3))), ");", ""), "'", "");
    AddCue(cues, part(0) + "->" + part(1) + "|" + part(2) + "|" + durations);
}

void SubtitleReader::ReadXmlLyric(std::string_view line, std::vector<std::string>& cues) {
    if (!ContainsNoCase(line, "line begin=")) return;
    AddCue(cues,
           FindTextBetween(line, "\"", "\"", 1, 1) + "|" + StripMarkup(FindTextBetween(line, ">", "<", 1, 2)));
}

void SubtitleReader::ReadSami(std::string_view line, std::vector<std::string>& cues) {
    if (ContainsNoCase(line, "<sync")) {
        double m = vb::Val(TextAfterNth(line, "=", 1));
        AddCue(cues, MSecsToTime(m, 0) + "|" + StripMarkup(TextAfterNth(line, ">", 1)));
    } else if (!IsEmptyLine(line)) {
        if (std::string* last = LastCue(cues)) last->append(StripMarkup(line));
    }
}

void SubtitleReader::ReadSnc(std::string_view line, std::vector<std::string>& cues) {
    if (line.find("⑩") != std::string_view::npos && line.find("⑿") != std::string_view::npos) {
        double m = 10 * vb::Val(FindTextBetween(line, "⑩", "⑿", 1, 1));
        AddCue(cues, MSecsToTime(m, 0) + "|");
    } else if (!IsEmptyLine(line)) {
        if (std::string* last = LastCue(cues)) last->append(StripMarkup(line));
    }
}

void SubtitleReader::ReadQly(std::string_view line, std::vector<std::string>& cues) {
    if (MatchesPattern(line, "##:##")) {
        AddCue(cues, std::string(line) + "|");
    } else if (!IsEmptyLine(line)) {
        if (std::string* last = LastCue(cues)) last->append(line);
    }
}

void SubtitleReader::ReadStl(std::string_view line, std::vector<std::string>& cues) {
    if (!MatchesPattern(line.substr(0, 11), "##:##:##:##")) return;
    auto f = SplitAll(line, ",");
    AddCue(cues, Cat({TrimBlanksAndTabs(Piece(f, 0)), "->", TrimBlanksAndTabs(Piece(f, 1)), "|",
                      TrimBlanksAndTabs(StripMarkup(Piece(f, 2)))}));
}

void SubtitleReader::ReadVsf(std::string_view line, std::vector<std::string>& cues) {
    if (!MatchesPattern(line.substr(0, 12), "##:##:##,###")) return;
    auto eq = SplitAll(line, "=");
    auto t = SplitAll(Piece(eq, 0), "-");
    AddCue(cues, Cat({TrimBlanks(Piece(t, 0)), "->", TrimBlanks(Piece(t, 1)), "|",
                      TrimBlanks(StripMarkup(Piece(eq, 1)))}));
}

void SubtitleReader::ReadDks(std::string_view line, std::vector<std::string>& cues) {
    if (line.empty() || line[0] != '[') return;
    std::string time = FindTextBetween(line, "[", "]", 1, 1);
    std::string rest = TextAfterNth(line, "]", 1);
    if (!TrimBlanks(rest).empty()) {
        AddCue(cues, time + "->#EndTime#|" + std::string(TrimBlanks(StripMarkup(rest))));
    } else if (std::string* last = LastCue(cues)) {
        *last = ReplaceAll(*last, "#EndTime#", time);
    }
}

void SubtitleReader::ReadStxt(std::string_view line, std::vector<std::string>& cues) {
    if (line.find('|') != std::string_view::npos) AddCue(cues, std::string(line));
}

void SubtitleReader::ReadPlainText(std::string_view line, std::vector<std::string>& cues) {
    AddCue(cues, "0|" + std::string(line));
}

}  // namespace vyx::subtitles

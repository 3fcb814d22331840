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

// The Start value of a SAMI sync tag: the attribute in any case, its value
// plain or quoted. Without one, the number after the line's first "=".
double SamiStart(std::string_view line) {
    const std::string lower = vb::LCase(line);
    for (std::size_t at = lower.find("start"); at != std::string::npos; at = lower.find("start", at + 1)) {
        std::size_t i = at + 5;
        while (i < lower.size() && lower[i] == ' ') ++i;
        if (i >= lower.size() || lower[i] != '=') continue;
        ++i;
        while (i < lower.size() && lower[i] == ' ') ++i;
        if (i < lower.size() && (lower[i] == '"' || lower[i] == '\'')) ++i;
        return vb::Val(line.substr(i));
    }
    return vb::Val(TextAfterNth(line, "=", 1));
}

// White space as HTML shows it: a run of blanks, tabs and form feeds is one
// blank, and none stays beside a line break.
std::string CollapsedWhiteSpace(std::string_view text) {
    auto white = [](char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (!white(text[i])) {
            if (text[i] == kNewLineMarker[0] && !out.empty() && out.back() == ' ') out.pop_back();
            out += text[i++];
            continue;
        }
        while (i < text.size() && white(text[i])) ++i;
        const bool besideBreak = (!out.empty() && out.back() == kNewLineMarker[0]) ||
                                 (i < text.size() && text[i] == kNewLineMarker[0]);
        if (!besideBreak) out += ' ';
    }
    return out;
}

// A SAMI text: "<br>" (also "<br/>", "<BR />") is a line break, the rest of
// the markup goes.
std::string SamiText(std::string_view text) {
    std::string broken;
    broken.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<' && i + 3 < text.size() && (text[i + 1] | 0x20) == 'b' && (text[i + 2] | 0x20) == 'r') {
            std::size_t j = i + 3;
            while (j < text.size() && (text[j] == ' ' || text[j] == '/')) ++j;
            if (j < text.size() && text[j] == '>') {
                broken.append(kNewLineMarker);
                i = j + 1;
                continue;
            }
        }
        broken += text[i++];
    }
    return CollapsedWhiteSpace(StripMarkup(broken));
}

// The first field of an SSA line without the line's word ("Format:",
// "Dialogue:"), so that the first field can be named too.
void CutWordFromFirstField(std::vector<std::string_view>& fields, std::string_view lowerWord) {
    if (fields.empty()) return;
    const std::string first = vb::LCase(fields[0]);
    const std::size_t at = first.find(lowerWord);
    if (at != std::string::npos) fields[0] = fields[0].substr(at + lowerWord.size());
}

// Field k of a Dialogue line (empty when the line has fewer), the first
// without the line's word: the two times are all a cue needs of the fields.
std::string_view DialogueField(std::string_view line, std::size_t k) {
    std::size_t from = 0;
    for (std::size_t j = 0; j < k; ++j) {
        const std::size_t at = line.find(',', from);
        if (at == std::string_view::npos) return {};
        from = at + 1;
    }
    const std::size_t at = line.find(',', from);
    std::string_view field = line.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
    if (k == 0) {
        std::vector<std::string_view> first{field};
        CutWordFromFirstField(first, "dialogue:");
        field = first[0];
    }
    return field;
}

// An SSA/ASS text without its drawings: what stands between an override
// "\p" with a value above 0 and the next "\p0" is drawing commands.
std::string DropDrawings(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool drawing = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '\\') {
            const std::size_t close = text.find('}', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view block = text.substr(i, close - i + 1);
                for (std::size_t p = block.find("\\p"); p != std::string_view::npos; p = block.find("\\p", p + 2)) {
                    std::size_t d = p + 2;
                    if (d >= block.size() || block[d] < '0' || block[d] > '9') continue;  // \pos, \pbo
                    bool above = false;
                    for (; d < block.size() && block[d] >= '0' && block[d] <= '9'; ++d) above = above || block[d] != '0';
                    drawing = above;
                }
                out.append(block);
                i = close + 1;
                continue;
            }
        }
        if (!drawing) out += text[i];
        ++i;
    }
    return out;
}

// One allocation of the parts' size: the text a cue gets later grows it
// once, and the block it leaves is the next cue's.
std::string Cat(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (auto p : parts) size += p.size();
    std::string s;
    s.reserve(size);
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
    // A timing line has a time on both sides of its arrow; what follows the
    // end time (positions of some writers) is no part of it.
    std::string_view start, end;
    if (const std::size_t arrow = line.find("-->"); arrow != std::string_view::npos) {
        start = TrimBlanks(line.substr(0, arrow));
        end = line.substr(arrow + 3);
        end = TrimBlanks(end.substr(0, end.find("-->")));
        std::size_t k = 0;  // a plain loop: find_first_of searches its set for every character
        while (k < end.size() && end[k] != ' ' && end[k] != '\t') ++k;
        end = end.substr(0, k);
    }
    // A plain number is a time in seconds to the time readers.
    auto readsAsTime = [](std::string_view t) { return IsTimeText(t) || IsNumericText(t); };
    if (readsAsTime(start) && readsAsTime(end)) {
        AddCue(cues, Cat({start, "->", end, "|"}));
        srtSkip_ = false;
    } else if (!srtSkip_ && !IsEmptyLine(line)) {
        if (std::string* last = LastCue(cues)) {
            // A break goes in front of every text line but the cue's first.
            if (last->find('|') + 1 != last->size()) last->append(kNewLineMarker);
            AppendStrippedMarkup(*last, line);
        }
    } else {
        srtSkip_ = true;
    }
}

void SubtitleReader::ReadSsa(std::string_view line, std::vector<std::string>& cues) {
    if (ContainsNoCase(line, "Format:")) {
        auto fields = SplitAll(line, ",");
        CutWordFromFirstField(fields, "format:");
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
        // Drawings and hard spaces are rare: no copies for them otherwise.
        const std::string after = TextAfterNth(line, ",", ssaCommas_);
        std::string text = after.find("\\p") == std::string::npos ? StripMarkup(after) : StripMarkup(DropDrawings(after));
        if (text.find("\\h") != std::string::npos) text = ReplaceAll(text, "\\h", kHardSpaceMarker);
        AddCue(cues, Cat({TrimBlanks(DialogueField(line, ssaStartField_)), "->",
                          TrimBlanks(DialogueField(line, ssaEndField_)), "|", text}));
    }
}

void SubtitleReader::ReadLrc(std::string_view line, std::vector<std::string>& cues) {
    std::string_view t = TrimBlanks(line);
    if (t.find('[') == std::string_view::npos || t.find(']') == std::string_view::npos) return;
    if (t.front() == '[') {
        // The tags are the first bracket pair and the time tags right after
        // it; brackets after them are the text's own.
        auto isTime = [](std::string_view tag) {
            return !tag.empty() && tag.find_first_not_of("0123456789:.,") == std::string_view::npos;
        };
        std::vector<std::string_view> tags;
        std::size_t at = 0;
        while (at < t.size() && t[at] == '[') {
            const std::size_t close = t.find(']', at);
            if (close == std::string_view::npos) break;
            const std::string_view tag = t.substr(at + 1, close - at - 1);
            if (!tags.empty() && !isTime(tag)) break;
            tags.push_back(tag);
            at = close + 1;
        }
        if (!tags.empty()) {
            const std::size_t textFrom = static_cast<std::size_t>(t.data() - line.data()) + at;
            const std::string text = StripMarkup(line.substr(textFrom));
            for (std::string_view tag : tags) AddCue(cues, ReplaceAll(tag, "[", "") + "|" + text);
            return;
        }
    }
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
    AddCue(cues, part(0) + "->" + part(1) + "|" + part(2) + std::string(kDurationsMarker) + durations);
}

void SubtitleReader::ReadXmlLyric(std::string_view line, std::vector<std::string>& cues) {
    if (!ContainsNoCase(line, "line begin=")) return;
    AddCue(cues,
           FindTextBetween(line, "\"", "\"", 1, 1) + "|" + StripMarkup(FindTextBetween(line, ">", "<", 1, 2)));
}

void SubtitleReader::ReadSami(std::string_view line, std::vector<std::string>& cues) {
    if (ContainsNoCase(line, "<sync")) {
        std::string text = SamiText(TextAfterNth(line, ">", 1));
        if (!text.empty() && text.front() == ' ') text.erase(0, 1);  // "&nbsp;" alone ends the cue before
        AddCue(cues, MSecsToTime(SamiStart(line), 0) + "|" + text);
    } else if (!IsEmptyLine(line)) {
        if (std::string* last = LastCue(cues)) {
            const std::string cleaned = SamiText(line);
            std::string_view text = cleaned;
            // A line end inside a cue is white space, as in HTML: one blank
            // between the lines' texts, none at the cue's start or beside a
            // line break.
            const bool hasText = last->find('|') + 1 != last->size();
            const char end = hasText ? last->back() : kNewLineMarker[0];
            if (!text.empty() && text.front() == ' ' && (end == ' ' || end == kNewLineMarker[0])) text.remove_prefix(1);
            if (text.empty()) return;
            if (end == ' ' && text.front() == kNewLineMarker[0]) last->pop_back();
            else if (end != ' ' && end != kNewLineMarker[0] && text.front() != ' ' && text.front() != kNewLineMarker[0])
                last->push_back(' ');
            last->append(text);
        }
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
    // Total minutes of two digits or more: the writer's "100:00" is a time too.
    if (IsMinutesSecondsText(line)) {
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
    if (line.find('|') != std::string_view::npos) AddCue(cues, StxtText(line));
}

namespace {
// Calls piece(text) for what is no line-break word and word(hashes) for every
// run of "#" that stands before "VYXNewLine#" (the run and the word consumed).
template <typename Piece, typename Word>
void EachStxtWord(std::string_view s, Piece piece, Word word) {
    constexpr std::string_view tail = kStxtNewLine.substr(1);  // "VYXNewLine#"
    std::size_t from = 0;
    for (std::size_t at = s.find(tail, 1); at != std::string_view::npos; at = s.find(tail, at + 1)) {
        std::size_t run = at;
        while (run > from && s[run - 1] == '#') --run;
        if (run == at) continue;
        piece(s.substr(from, run - from));
        word(at - run);
        from = at + tail.size();
        at = from - 1;
    }
    piece(s.substr(from));
}
}  // namespace

std::string StxtText(std::string_view line) {
    if (line.find(kStxtNewLine) == std::string_view::npos) return std::string(line);
    std::string out;
    out.reserve(line.size());
    EachStxtWord(
        line, [&](std::string_view p) { out.append(p); },
        [&](std::size_t hashes) {
            if (hashes == 1) out.append(kNewLineMarker);
            else out.append(hashes - 1, '#').append(kStxtNewLine.substr(1));
        });
    return out;
}

std::string StxtEscaped(std::string_view text) {
    if (text.find(kStxtNewLine) == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size() + 4);
    EachStxtWord(
        text, [&](std::string_view p) { out.append(p); },
        [&](std::size_t hashes) { out.append(hashes + 1, '#').append(kStxtNewLine.substr(1)); });
    return out;
}

void SubtitleReader::ReadPlainText(std::string_view line, std::vector<std::string>& cues) {
    AddCue(cues, "0|" + std::string(line));
}

}  // namespace vyx::subtitles

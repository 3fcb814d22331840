/*
 * Brings many subtitle and lyric formats into one cue form in three steps: SplitLines cuts the
 * text, ReadEntries feeds the lines to a Reader, and BuildCues sorts the entries and works out
 * their times. Between the last two steps an entry is plain text, "start->end|text" or
 * "start|text", with the times still written as the file had them. Only BuildCues turns times into
 * milliseconds, fills in ends that are not given and applies the offset.
 */
#include "controls/player/metadata/subtitle_cues.h"

#include <algorithm>
#include <cmath>

#include "engine/subtitles/subtitle_format.h"
#include "engine/subtitles/text_helpers.h"
#include "engine/subtitles/time_text.h"
#include "platform/runtime/vb.h"

namespace vyx::controls::player::cues {

namespace sub = vyx::subtitles;
namespace code = vyx::subtitles::SubtitleFormatCode;

namespace {

std::string Trim(std::string_view s) { return std::string(sub::TrimBlanks(s)); }
bool Blank(std::string_view s) { return sub::TrimBlanks(s).empty(); }
std::string Strip(std::string_view s) { return sub::StripMarkPairs(s); }
bool Has(std::string_view s, std::string_view word) { return sub::ContainsNoCase(s, word); }

// Field i of the text cut at the separator, "" when it has fewer.
std::string Field(std::string_view s, std::string_view sep, std::size_t i) {
    const auto f = sub::SplitAll(s, sep);
    return i < f.size() ? std::string(f[i]) : std::string();
}
std::string Between(std::string_view s, std::string_view open, std::string_view close, int n1 = 1, int n2 = 1) {
    return sub::FindTextBetween(s, open, close, n1, n2, true);
}
std::string RemoveAll(std::string_view s, std::string_view what) { return sub::ReplaceAll(s, what, ""); }
// A whole number of milliseconds as text.
std::string Number(double v) { return vb::CStr(std::nearbyint(v)); }

// Collects entries line by line, each format by its own rule; lines must come in file order, since
// later ones can extend the last entry. entries starts with an empty slot 0, so Last() is valid
// before the first time line, and text found that early lands in that slot, which BuildCues skips.
// A format code without a case adds nothing.
class Reader {
public:
    explicit Reader(std::int32_t format) : format_(format) {}
    std::vector<std::string> entries{std::string()};

    void Line(const std::string& line) {
        switch (format_) {
            case code::SubRip: SubRip(line); break;
            case code::Ssa: Ssa(line); break;
            case code::Lrc: Lrc(line); break;
            case code::KaraokeScript: Ksc(line); break;
            case code::XmlLyric: Krc(line); break;
            case code::Sami: Sami(line); break;
            case code::Snc: Snc(line); break;
            case code::Qly: Qly(line); break;
            case code::Stl: Stl(line); break;
            case code::Vsf: Vsf(line); break;
            case code::Dks: Dks(line); break;
            case code::Stxt:
                if (line.find('|') != std::string::npos) entries.push_back(line);
                break;
            case code::PlainText: entries.push_back("0|" + line); break;
            default: break;
        }
    }

private:
    std::int32_t format_;
    bool open_ = true;  // SRT: the last entry takes text lines
    std::int32_t commas_ = 0, startField_ = 0, endField_ = 0;

    std::string& Last() { return entries.back(); }

    // A time line such as "00:00:01,000 --> 00:00:04,000" opens the entry
    // "00:00:01,000->00:00:04,000|"; the text lines after it are appended, joined by two spaces. A
    // last character "|" means that no text has come yet.
    void SubRip(const std::string& line) {
        if (const auto a = line.find("-->"); a != std::string::npos) {
            const std::string_view rest = std::string_view(line).substr(a + 3);
            entries.push_back(Trim(std::string_view(line).substr(0, a)) + "->" + Trim(rest.substr(0, rest.find("-->"))) +
                              "|");
            open_ = true;
        } else if (Blank(line)) {
            // Closing the entry at a blank line keeps the number line of the next subtitle out of
            // this one's text.
            open_ = false;
        } else if (open_) {
            std::string& last = Last();
            if (last.empty() || last.back() != '|') last += "  ";
            last += Strip(line);
        }
    }

    void Ssa(const std::string& line) {
        if (Has(line, "Format:")) {
            // The Format line names the columns, so it must come before the Dialogue lines that
            // use these positions. The text is the last column: with ten columns there are nine
            // commas before it, and commas inside the text stay part of the text.
            commas_ = static_cast<std::int32_t>(std::count(line.begin(), line.end(), ','));
            const auto f = sub::SplitAll(line, ",");
            for (std::size_t i = 0; i + 1 < f.size(); ++i) {
                const std::string name = vb::LCase(Trim(f[i]));
                if (name == "start") startField_ = static_cast<std::int32_t>(i);
                if (name == "end") endField_ = static_cast<std::int32_t>(i);
            }
        } else if (Has(line, "Dialogue:")) {
            entries.push_back(Trim(Field(line, ",", startField_)) + "->" + Trim(Field(line, ",", endField_)) + "|" +
                              Strip(sub::TextAfterNth(line, ",", commas_, true)));
        }
    }

    // One text can carry several times: "[00:10.00][00:50.00]la" gives the entries "00:10.00|la"
    // and "00:50.00|la". A tag without text gives an entry that BuildCues drops as blank.
    void Lrc(const std::string& line) {
        if (line.find('[') == std::string::npos || line.find(']') == std::string::npos) return;
        const auto pieces = sub::SplitAll(line, "]");
        const std::string text = Strip(pieces.back());
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) entries.push_back(RemoveAll(pieces[i], "[") + "|" + text);
    }

    // karaoke.add('start', 'end', 'text', 'syllable times');
    void Ksc(const std::string& line) {
        if (!Has(line, "karaoke.add(")) return;
        const std::string args = line.substr(line.find('(') + 1);
        if (Blank(args)) return;
        // Cutting at "', '" leaves a quote at the front of the first argument, which is removed
        // here. The syllable times go behind a second "|", where BuildCues does not read them.
        auto quoted = [&](std::size_t i) { return RemoveAll(Trim(Field(args, "', '", i)), "'"); };
        const std::string times = RemoveAll(RemoveAll(Strip(Field(args, "', '", 3)), "'"), ");");
        entries.push_back(quoted(0) + "->" + quoted(1) + "|" + quoted(2) + "|" + times);
    }

    void Krc(const std::string& line) {
        if (!Has(line, "line begin=")) return;
        entries.push_back(Between(line, "\"", "\"", 1, 2) + "|" + Strip(Between(line, ">", "<", 1, 2)));
    }

    // "<SYNC Start=1000><P>Hi" starts an entry at 1000, as Val stops reading at the first
    // character that is not part of the number. Other lines with text are appended to the last
    // entry with no separator.
    void Sami(const std::string& line) {
        if (Has(line, "<sync")) {
            const auto eq = line.find('=');
            const std::string after = eq == std::string::npos ? std::string() : line.substr(eq + 1);
            const auto gt = line.find('>');
            entries.push_back(Number(vb::Val(after)) + "|" +
                              Strip(gt == std::string::npos ? std::string() : line.substr(gt + 1)));
        } else if (!Blank(line)) {
            Last() += Strip(line);
        }
    }

    void Snc(const std::string& line) {
        static const std::string ten = "\u2469", twelve = "\u247F";
        const auto a = line.find(ten), b = line.find(twelve);
        if (a != std::string::npos && b != std::string::npos) {
            // The number between the two marks is multiplied by 10 to get milliseconds: 150 gives
            // "1500|". Without the b > a test the length would wrap when the marks stand in
            // reverse order.
            const std::string v = b > a ? line.substr(a + ten.size(), b - a - ten.size()) : std::string();
            entries.push_back(Number(10 * vb::Val(v)) + "|");
        } else if (!Blank(line)) {
            Last() += Strip(line);
        }
    }

    void Qly(const std::string& line) {
        if (sub::MatchesPattern(line, "##:##")) entries.push_back(line + "|");
        else if (!Blank(line)) Last() += line;
    }

    void Stl(const std::string& line) {
        if (!sub::MatchesPattern(vb::Left(line, 11), "##:##:##:##")) return;
        entries.push_back(Trim(Field(line, ",", 0)) + "->" + Trim(Field(line, ",", 1)) + "|" +
                          Trim(Strip(Field(line, ",", 2))));
    }

    void Vsf(const std::string& line) {
        if (!sub::MatchesPattern(vb::Left(line, 12), "##:##:##,###")) return;
        const std::string times = Field(line, "=", 0);
        entries.push_back(Trim(Field(times, "-", 0)) + "->" + Trim(Field(times, "-", 1)) + "|" +
                          Trim(Strip(Field(line, "=", 1))));
    }

    // A time with text opens an entry whose end is a placeholder; a time alone then fills it in.
    // "[00:01]Hi" followed by "[00:03]" gives "00:01->00:03|Hi". A second lone time finds no
    // placeholder and changes nothing.
    void Dks(const std::string& line) {
        if (line.empty() || line[0] != '[') return;
        const auto close = line.find(']');
        if (close == std::string::npos) return;
        const std::string time = line.substr(1, close - 1);
        const std::string rest = line.substr(close + 1);
        if (!Blank(rest)) {
            entries.push_back(time + "->#EndTime#|" + Trim(Strip(rest)));
        } else {
            Last() = sub::ReplaceAll(Last(), "#EndTime#", time);
        }
    }
};

double MSecs(std::string_view t) { return sub::TimeToMSecs(t, sub::TimeNotation::Player); }
std::string_view StartText(std::string_view entry) {
    const std::string_view first = entry.substr(0, entry.find('|'));
    return first.substr(0, first.find("->"));
}

}  // namespace

// The last line is added even when it is empty: "a\r\nb\n" gives "a", "b" and "", and an empty
// text gives one empty line.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(cur));
            cur.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    lines.push_back(std::move(cur));
    return lines;
}

std::optional<std::vector<std::string>> ReadEntries(const std::vector<std::string>& lines, std::int32_t formatCode,
                                                   const std::function<bool()>& pump) {
    Reader r(formatCode);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i % 100 == 0 && pump && !pump()) return std::nullopt;
        r.Line(lines[i]);
    }
    // Returning the member without the move would copy all the entries.
    return std::move(r.entries);
}

std::vector<std::string> BuildCues(std::vector<std::string> entries, double offsetSeconds) {
    std::vector<std::string> cues{std::string()};
    if (entries.size() <= 1) return cues;
    // By start time, then by text: plain millisecond starts (SAMI, SNC) sort
    // as numbers, and fixed-width times keep the order their text gives.
    struct Keyed {
        double start;
        std::string entry;
    };
    std::vector<Keyed> work;
    work.reserve(entries.size() - 1);
    // A braced list is evaluated from left to right, so the start time is read before the entry's
    // text is moved away. Slot 0 is left out.
    for (std::size_t i = 1; i < entries.size(); ++i) work.push_back({MSecs(StartText(entries[i])), std::move(entries[i])});
    if (work.size() >= 2)
        std::stable_sort(work.begin(), work.end(), [](const Keyed& a, const Keyed& b) {
            return a.start != b.start ? a.start < b.start : a.entry < b.entry;
        });
    const double offset = offsetSeconds * 1000;
    for (std::size_t i = 0; i < work.size(); ++i) {
        const std::string& e = work[i].entry;
        const auto fields = sub::SplitAll(e, "|");
        // A blank entry makes no cue but stays in work, where it still ends the one before: with
        // "1000|Hi" and "3000|" the cue "Hi" ends at 3000.
        if (fields.size() < 2 || Blank(fields[1])) continue;
        const std::string first(fields[0]);
        const double start = work[i].start;
        double end = 0;
        if (const auto arrow = first.find("->"); arrow != std::string::npos) {
            end = MSecs(Field(first.substr(arrow + 2), "->", 0));
        } else if (i + 1 < work.size()) {
            const double next = work[i + 1].start;
            // The list is sorted, so next is either later or equal; entries sharing a start get
            // ten seconds instead of an empty span.
            end = next > start ? next : start + 10000;
        } else {
            end = start + 5000;
        }
        const double cueStart = start + offset;
        // An end of 0 counts as not given and becomes five seconds after the start, before the
        // offset is added.
        const double cueEnd = end == 0 ? start + 5000 + offset : end + offset;
        std::string cue = sub::MSecsToTime(cueStart) + "->" + sub::MSecsToTime(cueEnd) + "|" + Trim(fields[1]);
        if (i + 1 < work.size()) cue += "\r\n";
        cues.push_back(std::move(cue));
    }
    return cues;
}

const std::vector<std::string>& SubtitleSearchList() {
    static const std::vector<std::string> list = [] {
        static const char* const ext[] = {".srt", ".ssa", ".ass", ".lrc", ".ksc", ".krc", ".smi",  ".sami",
                                          ".snc", ".qly", ".utf", ".stl", ".vsf", ".dks", ".txt", ".stxt"};
        std::vector<std::string> l;
        for (const char* e : ext) l.emplace_back(e);
        // The extensions alone fill slots 0 to 15, so ".chs.srt" is slot 16; 16 + 6 * 16 makes the
        // 112.
        for (const char* infix : {".chs", ".chn", ".cn", ".gb", ".cht", ".eng"})
            for (const char* e : ext) l.push_back(std::string(infix) + e);
        return l;
    }();
    return list;
}

}  // namespace vyx::controls::player::cues

#include "engine/subtitles/time_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/subtitles/text_helpers.h"
#include "platform/runtime/vb.h"

namespace vyx::subtitles {
namespace {

constexpr double kMaxMSecs = 2147483647.0;

int Digits(std::string_view s, std::size_t from, std::size_t count) {
    int v = 0;
    for (std::size_t i = from; i < from + count; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

// Exactly two digits, ":", two digits, ":", two digits, ",", three digits.
bool IsSubRipTime(std::string_view t) {
    if (t.size() != 12 || t[2] != ':' || t[5] != ':' || t[8] != ',') return false;
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 9, 10, 11})
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

// "HH:MM:SS." and one or more digits: ffmpeg's durations and positions.
bool IsClockWithFraction(std::string_view t) {
    if (t.size() < 10 || t[2] != ':' || t[5] != ':' || t[8] != '.') return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (i != 2 && i != 5 && i != 8 && (t[i] < '0' || t[i] > '9')) return false;
    return true;
}

// Digits of the hours of "H:MM:SS.cc" (one to six of them), the SSA event
// form; 0 for any other text.
std::size_t SsaEventHourDigits(std::string_view t) {
    std::size_t h = 0;
    while (h < t.size() && h < 7 && t[h] >= '0' && t[h] <= '9') ++h;
    if (h == 0 || h > 6 || t.size() != h + 9 || t[h] != ':' || t[h + 3] != ':' || t[h + 6] != '.') return 0;
    for (std::size_t i : {h + 1, h + 2, h + 4, h + 5, h + 7, h + 8})
        if (t[i] < '0' || t[i] > '9') return 0;
    return h;
}

// A time text put together without temporary strings; a field wider than its
// width keeps all its digits.
class TimeBuffer {
public:
    // v in at least `width` digits, zeros in front; written from its last
    // digit back, as every writer calls this several times for every cue.
    TimeBuffer& Field(std::int64_t v, int width) {
        int n = 1;
        for (std::int64_t rest = v / 10; rest > 0 && n < 20; rest /= 10) ++n;
        if (n < width) n = width;
        if (size_ + static_cast<std::size_t>(n) > sizeof text_) return *this;
        char* at = text_ + size_ + n;
        for (int k = 0; k < n; ++k) {
            *--at = static_cast<char>('0' + v % 10);
            v /= 10;
        }
        size_ += static_cast<std::size_t>(n);
        return *this;
    }
    TimeBuffer& Put(char c) {
        if (size_ < sizeof text_) text_[size_++] = c;
        return *this;
    }
    std::string Text() const { return std::string(text_, size_); }
    void AppendTo(std::string& out) const { out.append(text_, size_); }

private:
    char text_[64];
    std::size_t size_ = 0;
};

// What a time text denotes: whole hours, minutes, seconds; the fraction both as
// the millisecond count the text gives and as a part of a second.
struct TimeParts {
    bool number = false;  // the text is a plain number of seconds
    double numberValue = 0;
    double hours = 0, minutes = 0, seconds = 0;
    double msecs = 0;     // as TimeToMSecs reads the fraction
    double fraction = 0;  // as TimeToSec reads the fraction, in seconds

    // "h:mm:ss" with hourDigits of hours at the start of t.
    void Clock(std::string_view t, std::size_t hourDigits) {
        hours = Digits(t, 0, hourDigits);
        minutes = Digits(t, hourDigits + 1, 2);
        seconds = Digits(t, hourDigits + 4, 2);
    }
    void Thousandths(double ms) {
        msecs = ms;
        fraction = msecs / 1000.0;
    }
    void Hundredths(int cc) {
        msecs = 10.0 * cc;
        fraction = cc / 100.0;
    }
};

// Minutes of two or more digits, ":", two digits of seconds, then "." and
// exactly fractionDigits digits (none for 0): the minute-based notations.
bool MatchesMinutes(std::string_view t, std::size_t fractionDigits) {
    const std::size_t colon = t.find(':');
    if (colon == std::string_view::npos || colon < 2) return false;
    for (std::size_t i = 0; i < colon; ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    const std::string_view rest = t.substr(colon + 1);
    if (fractionDigits == 0) return MatchesPattern(rest, "##");
    return MatchesPattern(rest, std::string("##.") + std::string(fractionDigits, '#'));
}

double MinutesField(std::string_view t) { return vb::Val(t.substr(0, t.find(':'))); }

// A fraction of a second written with any number of digits: "46" is .46.
double DecimalFraction(std::string_view digits) {
    double value = 0, scale = 0.1;
    for (char c : digits) {
        if (c < '0' || c > '9') break;
        value += (c - '0') * scale;
        scale /= 10;
    }
    return value;
}

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Field of a free-form text: TimeToMSecs takes the leading number, TimeToSec
// only a text that is a number as a whole.
double FreeField(std::string_view s, bool leadingNumber) {
    if (leadingNumber) return std::nearbyint(vb::Val(s));
    return IsNumericText(s) ? std::nearbyint(vb::Val(s)) : 0.0;
}

// "#:#.*": one digit of minutes, one of seconds, then a fraction.
bool MatchesShortMinutes(std::string_view t) {
    return t.size() >= 4 && t[0] >= '0' && t[0] <= '9' && t[1] == ':' && t[2] >= '0' && t[2] <= '9' && t[3] == '.';
}

TimeParts Parse(std::string_view text, std::string_view msecSep, bool leadingNumber,
                TimeNotation notation = TimeNotation::Converter) {
    std::string t(text);
    for (char& c : t)
        if (c == ' ') c = '0';
    TimeParts p;
    const bool player = notation == TimeNotation::Player;
    if (player && MatchesShortMinutes(t) && !MatchesMinutes(t, 2) && !MatchesMinutes(t, 3)) {
        // Whole minutes and seconds; hundredths between the first and a second ".".
        p.minutes = Digits(t, 0, 1);
        p.seconds = Digits(t, 2, 1);
        std::string_view rest = std::string_view(t).substr(4);
        rest = rest.substr(0, rest.find('.'));
        double cc = 0;
        for (char c : rest) {
            if (c < '0' || c > '9') break;
            cc = cc * 10 + (c - '0');
        }
        p.Thousandths(10.0 * cc);
    } else if (MatchesPattern(t, "##:##:##,###") || MatchesPattern(t, "#:##:##,###")) {
        const std::size_t h = t.size() == 12 ? 2 : 1;  // two-digit hours shift the rest
        p.Clock(t, h);
        p.Thousandths(Digits(t, h + 7, 3));
    } else if (MatchesPattern(t, "#:##:##.##")) {
        p.Clock(t, 1);
        p.Hundredths(Digits(t, 8, 2));
    } else if (MatchesMinutes(t, 2)) {  // total minutes: two digits or more
        const std::size_t c = t.find(':');
        p.minutes = MinutesField(t);
        p.seconds = Digits(t, c + 1, 2);
        p.Hundredths(Digits(t, c + 4, 2));
    } else if (MatchesMinutes(t, 3)) {
        const std::size_t c = t.find(':');
        p.minutes = MinutesField(t);
        p.seconds = Digits(t, c + 1, 2);
        p.Thousandths(Digits(t, c + 4, 3));
    } else if (MatchesMinutes(t, 0)) {
        p.minutes = MinutesField(t);
        p.seconds = Digits(t, t.find(':') + 1, 2);
    } else if (MatchesPattern(t, "##:##:##:##")) {
        p.Clock(t, 2);
        p.Hundredths(Digits(t, 9, 2));
    } else if (MatchesPattern(t, "##:##:##")) {
        p.Clock(t, 2);
    } else if (IsNumericText(t)) {
        p.number = true;
        p.numberValue = vb::Val(t);
    } else if (player) {
        // no free-form reading: 0
    } else {
        std::string_view sv(t);
        std::string_view before = sv, after;
        // The fraction follows the expected separator, or else the other of
        // "," and "." ("0:0:3.42" read with ",").
        std::string_view sep = msecSep;
        if (sep.empty() || sv.find(sep) == std::string_view::npos) {
            if (sep == "," || sep.empty()) sep = ".";
            else if (sep == ".") sep = ",";
        }
        bool hasFraction = false;
        if (!sep.empty()) {
            std::size_t at = sv.find(sep);
            if (at != std::string_view::npos) {
                hasFraction = true;
                before = sv.substr(0, at);
                after = sv.substr(at + sep.size());
                std::size_t second = after.find(sep);
                if (second != std::string_view::npos) after = after.substr(0, second);
            }
        }
        std::vector<std::string_view> f = SplitAll(before, ":");
        // With a fraction the last field is the seconds ("1:02,5" is a minute
        // and 2.5 s); without one the fields count from the hours.
        if (hasFraction && f.size() == 2) f.insert(f.begin(), std::string_view("0"));
        if (f.size() > 0) p.hours = FreeField(f[0], leadingNumber);
        if (f.size() > 1) p.minutes = FreeField(f[1], leadingNumber);
        if (f.size() > 2) p.seconds = FreeField(f[2], leadingNumber);
        // The fraction is decimal whatever its number of digits.
        if (leadingNumber) {
            p.msecs = std::nearbyint(DecimalFraction(after) * 1000.0);
        } else if (AllDigits(after)) {
            p.fraction = DecimalFraction(after);
        }
    }
    return p;
}

double FitOrZero(double ms) {
    if (!(ms >= -2147483648.0 && ms <= kMaxMSecs)) return 0;
    return ms;
}

TimeBuffer FormatTime(double LngMSecs, std::int16_t TimeStyle) {
    double v = LngMSecs > 0 ? std::nearbyint(LngMSecs) : 0.0;  // NaN and negatives: 0
    std::int64_t t = v <= kMaxMSecs ? static_cast<std::int64_t>(v) : 0;
    std::int64_t h = t / 3600000, m = (t % 3600000) / 60000, s = (t % 60000) / 1000, ms = t % 1000;
    std::int64_t cc = ms / 10, totalMin = h * 60 + m;
    // Every writer calls this for every cue: the text is put together in place.
    TimeBuffer b;
    switch (TimeStyle) {
        case TimeTextStyle::SsaEvent: b.Field(h, 1).Put(':').Field(m, 2).Put(':').Field(s, 2).Put('.').Field(cc, 2); break;
        case TimeTextStyle::Lyric: b.Field(totalMin, 2).Put(':').Field(s, 2).Put('.').Field(cc, 2); break;
        case TimeTextStyle::KaraokeScript: b.Field(totalMin, 2).Put(':').Field(s, 2).Put('.').Field(ms, 3); break;
        case TimeTextStyle::MinutesSeconds: b.Field(totalMin, 2).Put(':').Field(s, 2); break;
        case TimeTextStyle::Hundredths:
            b.Field(h, 2).Put(':').Field(m, 2).Put(':').Field(s, 2).Put(':').Field(cc, 2);
            break;
        case TimeTextStyle::Duration:
            b.Field(h, 2).Put(':').Field(m, 2).Put(':').Field(s, 2).Put('.').Field(ms, 3);
            break;
        case TimeTextStyle::Clock: b.Field(h, 2).Put(':').Field(m, 2).Put(':').Field(s, 2); break;
        default: b.Field(h, 2).Put(':').Field(m, 2).Put(':').Field(s, 2).Put(',').Field(ms, 3); break;
    }
    return b;
}

}  // namespace

std::string MSecsToTime(double LngMSecs, std::int16_t TimeStyle) { return FormatTime(LngMSecs, TimeStyle).Text(); }

void AppendMSecsToTime(std::string& out, double LngMSecs, std::int16_t TimeStyle) {
    FormatTime(LngMSecs, TimeStyle).AppendTo(out);
}

double TimeToMSecs(std::string_view TimeString, std::string_view MSecString) {
    // "HH:MM:SS,mmm", the form nearly every cue holds, without the general parse.
    if (IsSubRipTime(TimeString)) {
        const double ms = (Digits(TimeString, 0, 2) * 3600.0 + Digits(TimeString, 3, 2) * 60.0 +
                           Digits(TimeString, 6, 2)) * 1000.0 + Digits(TimeString, 9, 3);
        return FitOrZero(ms);
    }
    // "H:MM:SS.cc" of SSA events, also with hours of more digits, which the
    // general parse reads field by field to the same value when the fraction
    // follows "." or ",".
    const std::size_t h = SsaEventHourDigits(TimeString);
    if (h == 1 || (h > 1 && (MSecString.empty() || MSecString == "," || MSecString == "."))) {
        const double ms = (Digits(TimeString, 0, h) * 3600.0 + Digits(TimeString, h + 1, 2) * 60.0 +
                           Digits(TimeString, h + 4, 2)) * 1000.0 + 10.0 * Digits(TimeString, h + 7, 2);
        return FitOrZero(ms);
    }
    TimeParts p = Parse(TimeString, MSecString, true);
    if (p.number) return FitOrZero(std::nearbyint(p.numberValue * 1000.0));
    double ms = (p.hours * 3600 + p.minutes * 60 + p.seconds) * 1000 + p.msecs;
    return FitOrZero(ms);
}

double TimeToSec(std::string_view TimeString, bool MSecUse, std::string_view MSecString) {
    // The tools' "HH:MM:SS.ff" without the general parse, which reads it field
    // by field to the same value when the fraction follows "." or ",".
    if ((MSecString == "." || MSecString == ",") && IsClockWithFraction(TimeString)) {
        const double s = Digits(TimeString, 0, 2) * 3600.0 + Digits(TimeString, 3, 2) * 60.0 + Digits(TimeString, 6, 2);
        return MSecUse ? s + DecimalFraction(TimeString.substr(9)) : s;
    }
    TimeParts p = Parse(TimeString, MSecString, false);
    if (p.number) return p.numberValue;
    double s = p.hours * 3600 + p.minutes * 60 + p.seconds;
    return MSecUse ? s + p.fraction : s;
}

double TimeToMSecs(std::string_view TimeString, TimeNotation notation) {
    if (notation == TimeNotation::Converter) return TimeToMSecs(TimeString);
    TimeParts p = Parse(TimeString, ",", true, notation);
    if (p.number) return FitOrZero(std::nearbyint(p.numberValue));
    return FitOrZero((p.hours * 3600 + p.minutes * 60 + p.seconds) * 1000 + p.msecs);
}

double TimeToSec(std::string_view TimeString, bool MSecUse, TimeNotation notation) {
    if (notation == TimeNotation::Converter) return TimeToSec(TimeString, MSecUse);
    TimeParts p = Parse(TimeString, ",", false, notation);
    if (p.number) return std::nearbyint(p.numberValue);
    const double s = p.hours * 3600 + p.minutes * 60 + p.seconds;
    return MSecUse ? s + p.fraction : s;
}

bool IsMinutesSecondsText(std::string_view text) { return MatchesMinutes(text, 0); }

bool IsTimeText(std::string_view text) {
    // Plain loops: find_first_not_of searches its set for every character.
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t a = 0, b = text.size();
    while (a < b && blank(text[a])) ++a;
    if (a == b) return false;
    while (blank(text[b - 1])) --b;
    const std::string_view t = text.substr(a, b - a);
    std::size_t i = 0;
    int fields = 0;
    for (;;) {
        const std::size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        if (i == from) return false;
        ++fields;
        if (i < t.size() && t[i] == ':' && fields < 3) {
            ++i;
            continue;
        }
        break;
    }
    if (fields < 2) return false;
    if (i < t.size() && (t[i] == ',' || t[i] == '.')) {
        const std::size_t from = ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        if (i == from) return false;
    }
    return i == t.size();
}

std::string FindTextBetween(std::string_view InString, std::string_view FindTAG1, std::string_view FindTAG2,
                            std::int32_t findcount1, std::int32_t findcount2, bool endCountedFromStart) {
    const auto npos = std::string_view::npos;
    if (FindTAG1.empty() || FindTAG2.empty()) return {};
    if (endCountedFromStart) {
        // 0-based byte just after the n-th hit; a miss starts the next search again at 0.
        auto nth = [&](std::string_view tag, std::int32_t n) -> std::size_t {
            std::size_t after = 0;
            for (std::int32_t k = 0; k < n; ++k) {
                const std::size_t f = InString.find(tag, after);
                after = f == npos ? 0 : f + tag.size();
            }
            return after;
        };
        const std::size_t start = nth(FindTAG1, findcount1), endAfter = nth(FindTAG2, findcount2);
        if (endAfter == 0 || endAfter < FindTAG2.size()) return {};
        const std::size_t end = endAfter - FindTAG2.size();
        if (end < start) return {};
        return std::string(InString.substr(start, end - start));
    }
    if (InString.find(FindTAG1) == npos || InString.find(FindTAG2) == npos) return {};
    if (findcount2 < 1) return {};
    // p1: 1-based byte position of the hit, 0 after a search that found nothing.
    std::size_t p1 = 0;
    for (std::int32_t k = 0; k < findcount1; ++k) {
        std::size_t f = InString.find(FindTAG1, p1);
        p1 = f == npos ? 0 : f + 1;
    }
    std::size_t p2 = InString.find(FindTAG2, p1);
    if (p2 == npos) return {};
    if (p1 > 0) {
        std::size_t start = p1 - 1 + FindTAG1.size();
        if (p2 < start) return {};
        return std::string(InString.substr(start, p2 - start));
    }
    // No hit: the text is taken from the tag's length on, counted in characters.
    std::int64_t len1 = vb::Len(FindTAG1);
    std::int64_t p2Char = vb::Len(InString.substr(0, p2)) + 1;
    std::int64_t length = p2Char - len1;
    if (length < 0) return {};
    return vb::Mid(InString, len1, length);
}

}  // namespace vyx::subtitles

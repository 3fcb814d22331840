// Format with digit patterns. Rounds halves away from zero on the value as it
// prints with 15 significant digits, as the program's number texts expect.
#include "platform/runtime/decimal_digits.h"
#include "platform/runtime/vb.h"

#include <cmath>
#include <vector>

namespace vyx::vb {

namespace {

enum class Tok { Zero, Hash, Point, Comma, Percent, Literal };

struct Token {
    Tok kind;
    std::string text;  // for Literal
};

// Splits at each ";" that is outside quotes and not behind a backslash, so "0\;0" stays one
// section. The list holds at least one entry, which lets Format read secs[0] unchecked. The
// entries are views into p, whose text must outlive them.
std::vector<std::string_view> Sections(std::string_view p) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == '\\') ++i;
        else if (!quoted && c == ';') {
            out.push_back(p.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(p.substr(start));
    return out;
}

// Neighbouring literal characters merge into one token. A quoted run goes in whole, with no
// escapes inside it, and an unclosed quote runs to the end of the section.
std::vector<Token> Tokens(std::string_view p) {
    std::vector<Token> t;
    auto lit = [&](std::string_view s) {
        if (!t.empty() && t.back().kind == Tok::Literal) t.back().text += s;
        else t.push_back({Tok::Literal, std::string(s)});
    };
    for (std::size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        switch (c) {
            case '0': t.push_back({Tok::Zero, {}}); break;
            case '#': t.push_back({Tok::Hash, {}}); break;
            case '.': t.push_back({Tok::Point, {}}); break;
            case ',': t.push_back({Tok::Comma, {}}); break;
            case '%': t.push_back({Tok::Percent, {}}); break;
            case '\\':
                if (i + 1 < p.size()) lit(p.substr(++i, 1));
                break;
            case '"': {
                std::size_t e = p.find('"', i + 1);
                if (e == std::string_view::npos) e = p.size();
                lit(p.substr(i + 1, e - i - 1));
                i = e;
                break;
            }
            default: lit(p.substr(i, 1));
        }
    }
    return t;
}

// Maps the named formats to digit patterns, ignoring case; other text comes back as it is. The
// empty result for "general number" makes Format fall back to CStr.
std::string Named(std::string_view p) {
    std::string l = LCase(p);
    if (l == "fixed") return "0.00";
    if (l == "standard") return "#,##0.00";
    if (l == "percent") return "0.00%";
    if (l == "general number") return "";
    return std::string(p);
}

// Puts a comma after a digit when a multiple of three digits still follows: in "1234567" that is
// after 1 (six left) and 4 (three left), giving "1,234,567".
std::string Group(const std::string& digits) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[i];
        std::size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

// The digits a pattern shows of |v|: rounded to fracMax places (halves away
// from zero), the fraction trimmed to no fewer than fracMin digits, the whole
// part padded to intMin. isZero: nothing but zeros shows, so no sign either.
struct ShownDigits {
    std::string ints, frac;
    bool isZero = false;
};

ShownDigits DigitsShown(double v, int intMin, int fracMax, int fracMin) {
    detail::Decimal d = detail::ToDecimal(v, 15);
    detail::RoundDecimal(d, fracMax, /*halfEven=*/false);
    ShownDigits s{detail::IntegerDigits(d), detail::FractionDigits(d, fracMax)};
    // Taken before the trim and the padding: zeros padded into ints would make it non-empty, and
    // -0.001 under "0.00" would come out as "-0.00" instead of "0.00".
    s.isZero = s.ints.empty() && s.frac.find_first_not_of('0') == std::string::npos;
    while (static_cast<int>(s.frac.size()) > fracMin && s.frac.back() == '0') s.frac.pop_back();
    if (static_cast<int>(s.ints.size()) < intMin)
        s.ints.insert(0, static_cast<std::size_t>(intMin) - s.ints.size(), '0');
    return s;
}

// Goes over the tokens twice: first to count places and set flags, then to write the text with the
// digits ready. withSign is off when the section was chosen for negative values.
std::string FormatSection(double x, bool withSign, const std::vector<Token>& toks) {
    // Shape of the pattern.
    int intPlaces = 0, intMin = 0, fracMax = 0, fracMin = 0;
    bool point = false, grouping = false, percent = false, seenZero = false;
    for (const Token& k : toks) {
        switch (k.kind) {
            case Tok::Zero:
            case Tok::Hash:
                if (!point) {
                    ++intPlaces;
                    if (k.kind == Tok::Zero) seenZero = true;
                    // From the first "0" on, each whole-number place must show a digit, even a
                    // later "#": "0#0" asks for three, "#,##0" for one.
                    if (seenZero) ++intMin;
                } else {
                    ++fracMax;
                    // The last "0" after the point sets the minimum: "0.0#" shows one or two
                    // decimals, "0.#0" shows two.
                    if (k.kind == Tok::Zero) fracMin = fracMax;
                }
                break;
            case Tok::Point: point = true; break;
            case Tok::Comma:
                if (!point && intPlaces > 0) grouping = true;
                break;
            case Tok::Percent: percent = true; break;
            case Tok::Literal: break;
        }
    }
    double v = std::fabs(x);
    // Scaled before rounding, so the places count on the percentage: 0.125 under "0%" becomes 12.5
    // and shows as "13%".
    if (percent) v *= 100.0;
    ShownDigits shown = DigitsShown(v, intMin, fracMax, fracMin);
    std::string& ints = shown.ints;
    const std::string& frac = shown.frac;
    const bool isZero = shown.isZero;
    // Follows the padding inside DigitsShown, so padded zeros are grouped too: 5 under "0,000"
    // gives "0,005".
    if (grouping) ints = Group(ints);

    // Integer digits fill the placeholders from the right; the first one takes
    // the excess. With grouping, the digit text goes out whole at the first.
    std::vector<std::string> intSlots(static_cast<std::size_t>(intPlaces));
    if (intPlaces > 0) {
        if (grouping) {
            intSlots[0] = ints;
        } else {
            // Walks from the last place back. With 1234 under "00-0" the slots get "4", then "3",
            // and the first takes the remaining "12", so the text is "123-4". Places left over
            // stay empty.
            std::size_t n = ints.size();
            for (int s = intPlaces - 1; s >= 0 && n > 0; --s) {
                if (s == 0) intSlots[0] = ints.substr(0, n), n = 0;
                else intSlots[static_cast<std::size_t>(s)] = ints.substr(--n, 1);
            }
        }
    }
    std::string out = (withSign && x < 0 && !isZero) ? "-" : "";
    int intIdx = 0, fracIdx = 0;
    bool after = false;
    for (const Token& k : toks) {
        switch (k.kind) {
            case Tok::Zero:
            case Tok::Hash:
                if (!after) {
                    out += intSlots[static_cast<std::size_t>(intIdx++)];
                } else {
                    if (fracIdx < static_cast<int>(frac.size())) out += frac[static_cast<std::size_t>(fracIdx)];
                    ++fracIdx;
                }
                break;
            case Tok::Point:
                if (!after) out += '.';
                after = true;
                break;
            case Tok::Comma:
                if (!grouping) out += ',';
                break;
            case Tok::Percent: out += '%'; break;
            case Tok::Literal: out += k.text; break;
        }
    }
    return out;
}

// A pattern of digit places and at most one point, the form the size and
// rate texts use: the same text as FormatSection, without its tokens.
bool IsPlainPattern(std::string_view p) {
    if (p.empty()) return false;
    bool point = false;
    for (char c : p) {
        if (c == '.') {
            if (point) return false;
            point = true;
        } else if (c != '0' && c != '#') {
            return false;
        }
    }
    return true;
}

// Must count places by the same rules as FormatSection, or a pattern would change its look once a
// literal is added. With no literals between the places, the digits can go out in one piece.
std::string FormatPlain(double x, std::string_view p) {
    int intPlaces = 0, intMin = 0, fracMax = 0, fracMin = 0;
    bool point = false, seenZero = false;
    for (char c : p) {
        if (c == '.') {
            point = true;
        } else if (!point) {
            ++intPlaces;
            if (c == '0') seenZero = true;
            if (seenZero) ++intMin;
        } else {
            ++fracMax;
            if (c == '0') fracMin = fracMax;
        }
    }
    const ShownDigits shown = DigitsShown(std::fabs(x), intMin, fracMax, fracMin);
    std::string out = x < 0 && !shown.isZero ? "-" : "";
    if (intPlaces > 0) out += shown.ints;
    // The point stays even when all decimals were trimmed: 2 under "0.#" gives "2.".
    if (point) out += '.' + shown.frac;
    return out;
}

}  // namespace

std::string Format(double x, std::string_view pattern) {
    // NaN and infinities have no digits to place, so they print as CStr's words whatever the
    // pattern.
    if (!std::isfinite(x)) return CStr(x);
    if (IsPlainPattern(pattern)) return FormatPlain(x, pattern);
    std::string named = Named(pattern);
    if (named.empty()) return CStr(x);
    std::vector<std::string_view> secs = Sections(named);
    std::string_view sec = secs[0];
    bool withSign = true;
    // An empty negative section is passed over and the first one serves, with a minus sign: -1.5
    // under "0.0;" gives "-1.5".
    if (x < 0 && secs.size() >= 2 && !secs[1].empty()) {
        sec = secs[1];
        withSign = false;
    }
    if (x == 0 && secs.size() >= 3 && !secs[2].empty()) sec = secs[2];
    return FormatSection(x, withSign, Tokens(sec));
}

}  // namespace vyx::vb

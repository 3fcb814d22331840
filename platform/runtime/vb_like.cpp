// The Like operator, on characters (code points).
#include "platform/runtime/utf8_chars.h"
#include "platform/runtime/vb.h"

#include <utility>
#include <vector>

namespace vyx::vb {

namespace {

enum class Kind { Literal, Any, Digit, Star, Set };

struct Item {
    Kind kind = Kind::Literal;
    std::int32_t cp = 0;                                   // Literal
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;  // Set
    bool negate = false;                                    // Set
};

// Applied to literals, range ends and text alike; folding only one side would make "A" miss "a" in
// Text mode.
std::int32_t FoldCp(std::int32_t c, Compare cmp) {
    return (cmp == Compare::Text && c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

std::vector<std::int32_t> CodePoints(std::string_view s) {
    std::vector<std::int32_t> v;
    for (std::size_t i = 0; i < s.size(); i += detail::CharBytes(s, i)) v.push_back(detail::CodePointAt(s, i));
    return v;
}

Item Make(Kind k, std::int32_t cp = 0) {
    Item it;
    it.kind = k;
    it.cp = cp;
    return it;
}

// Turns the pattern into items, folded by cmp, and returns false when a list is malformed, which
// Like reports as no match. Neighbouring stars collapse into one, as "**" matches no more than
// "*".
bool Parse(std::string_view pattern, Compare cmp, std::vector<Item>& out) {
    const std::vector<std::int32_t> p = CodePoints(pattern);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const std::int32_t c = p[i];
        if (c == '?') out.push_back(Make(Kind::Any));
        else if (c == '#') out.push_back(Make(Kind::Digit));
        else if (c == '*') {
            if (out.empty() || out.back().kind != Kind::Star) out.push_back(Make(Kind::Star));
        } else if (c == '[') {
            Item set = Make(Kind::Set);
            std::size_t j = i + 1;
            if (j < p.size() && p[j] == '!') {
                set.negate = true;
                ++j;
            }
            bool closed = false;
            for (; j < p.size(); ++j) {
                if (p[j] == ']') {
                    closed = true;
                    break;
                }
                std::int32_t lo = FoldCp(p[j], cmp), hi = lo;
                // A "-" makes a range only with a character on both sides inside the brackets:
                // "[a-z]" is one range, while in "[a-]" both characters stand for themselves.
                if (j + 2 < p.size() && p[j + 1] == '-' && p[j + 2] != ']') {
                    hi = FoldCp(p[j + 2], cmp);
                    j += 2;
                    if (hi < lo) return false;  // VB rejects a descending range
                }
                set.ranges.emplace_back(lo, hi);
            }
            if (!closed) return false;
            out.push_back(std::move(set));
            // Resumes on the "]"; the loop's ++i then steps past it.
            i = j;
        } else {
            out.push_back(Make(Kind::Literal, FoldCp(c, cmp)));
        }
    }
    return true;
}

bool MatchOne(const Item& it, std::int32_t c) {
    switch (it.kind) {
        case Kind::Literal: return it.cp == c;
        case Kind::Any: return true;
        case Kind::Digit: return c >= '0' && c <= '9';
        case Kind::Set: {
            bool in = false;
            for (const auto& r : it.ranges)
                if (c >= r.first && c <= r.second) in = true;
            // With negate the result flips: "[!0-9]" takes "x" because no range holds it.
            return in != it.negate;
        }
        case Kind::Star: return false;
    }
    return false;
}

}  // namespace

bool Like(std::string_view text, std::string_view pattern, Compare cmp) {
    std::vector<Item> items;
    if (!Parse(pattern, cmp, items)) return false;
    std::vector<std::int32_t> t = CodePoints(text);
    for (auto& c : t) c = FoldCp(c, cmp);
    // Wildcard match with backtracking to the last star only (linear-ish).
    std::size_t ti = 0, pi = 0;
    // starP is the last star seen and starT the text position where its run ends. On a mismatch
    // the star takes one more character and matching resumes after it: "*ab" on "aab" fails at the
    // second "a", moves starT to 1 and then matches. Going back to an earlier star could not find
    // a match that this misses.
    std::size_t starP = std::string_view::npos, starT = 0;
    while (ti < t.size()) {
        if (pi < items.size() && items[pi].kind == Kind::Star) {
            starP = pi++;
            starT = ti;
        } else if (pi < items.size() && MatchOne(items[pi], t[ti])) {
            ++pi;
            ++ti;
        } else if (starP != std::string_view::npos) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < items.size() && items[pi].kind == Kind::Star) ++pi;
    // The text is used up here, so items left over other than stars have nothing to match: pattern
    // "abc" fails on "ab".
    return pi == items.size();
}

}  // namespace vyx::vb

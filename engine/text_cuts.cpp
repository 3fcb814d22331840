/*
 * Cuts pieces out of tool text by searching for marks and taking what lies between them. Positions
 * count from 1 as in Visual Basic, so 0 means a mark was not found.
 */
#include "engine/text_cuts.h"

#include "platform/runtime/vb.h"

namespace vyx::engine {

std::string GetString(std::string_view s, std::string_view a, std::string_view b) {
    if (a.empty()) {
        const std::int32_t p = vb::InStr(s, b, 1, vb::Compare::Text);
        if (b.empty() || p == 0) return {};
        return vb::Trim(vb::Left(s, p - 1));
    }
    const std::int32_t p1 = vb::InStr(s, a, 1, vb::Compare::Text);
    const std::int64_t from = static_cast<std::int64_t>(p1) + vb::Len(a);
    if (b.empty()) return vb::Trim(vb::Mid(s, from));
    // The search begins right after the first tag, so two equal tags work as a pair: "a,b,c" cut
    // at "," and "," has from 3 and p2 4 and gives "b".
    const std::int32_t p2 = vb::InStr(s, b, from);
    if (p2 == 0 || p2 - from <= 0) return {};
    return vb::Trim(vb::Mid(s, from, p2 - from));
}

std::string GetStreamNumber(std::string_view l) {
    std::string id;
    const std::int32_t st = vb::InStr(l, "Stream");
    if (st > 0) {
        const std::int64_t after = st + 6;
        // A language mark "(und)" ends the id only when it comes before the
        // colon: "h264(High)" after it belongs to the codec.
        const std::int32_t colon = vb::InStr(l, ":", after);
        const std::int32_t open = vb::InStr(l, "(", after);
        const std::int32_t close = open > 0 ? vb::InStr(l, ")", open + 1) : 0;
        if (open > 0 && close > 0 && (colon == 0 || open < colon)) {
            // In "Stream#0.1(eng):Audio:aac" after is 7, open 11 and colon 16, so "#0.1" is taken;
            // the "#" is erased below.
            id = vb::Mid(l, after, open - after);
        } else if (colon > 0) {
            id = vb::Mid(l, after, colon - after);
        }
    }
    std::erase(id, '#');
    return id;
}

}  // namespace vyx::engine

// Small text operations the subtitle readers and writers share. Only the blank
// (space) counts as white space, as the formats' own tools treat it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::subtitles {

// Removes what is markup and leaves every other character: tags ("<" with
// a name, "/" or "!" right after it, up to ">"), override blocks ("{\" up to
// "}") and entities ("&" letters ";", "&#" digits ";", "&#x" hex ";"), of which
// &amp; &lt; &gt; &quot; &apos; and the numeric ones become their characters
// and &nbsp; a blank; other names are dropped.
std::string StripMarkup(std::string_view text);
// The same, appended to `out`.
void AppendStrippedMarkup(std::string& out, std::string_view text);

// The player's rule: for the mark pairs "<" ">", then "&" ";", then "{" "}",
// while both marks occur, the text between the first opening mark and the
// first closing mark after it is taken and every occurrence of that text in
// its marks is deleted ("A & B; C" gives "A  C"). A pass ends when no closing
// mark follows an opening one.
std::string StripMarkPairs(std::string_view text);

// The rest of the text after the n-th delimiter; when a search runs out it
// starts again at the beginning. Empty when the delimiter does not occur,
// or the whole text with wholeWhenAbsent (the player's rule).
std::string TextAfterNth(std::string_view text, std::string_view delimiter, std::int32_t n,
                         bool wholeWhenAbsent = false);

// Ascending by character code (case-sensitive).
void SortVariantArray(std::vector<std::string>& values);

// Byte-level helpers (exact comparison).
std::string_view TrimBlanks(std::string_view s);
std::vector<std::string_view> SplitAll(std::string_view s, std::string_view delimiter);
std::string ReplaceAll(std::string_view s, std::string_view find, std::string_view with);
bool ContainsNoCase(std::string_view s, std::string_view word);  // ASCII folding
// "#" is one digit 0-9, "*" any run of characters, every other character
// stands for itself; the pattern covers the whole text.
bool MatchesPattern(std::string_view text, std::string_view pattern);
// The whole text (blanks around it allowed) is a decimal number.
bool IsNumericText(std::string_view text);
// Number of UTF-16 code units of a UTF-8 text.
std::int32_t Utf16Length(std::string_view s);

}  // namespace vyx::subtitles

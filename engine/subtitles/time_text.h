// Time texts of subtitles, lyrics and the tools' console output: milliseconds
// to text in one of the program's notations and back, and the text between two
// tags. Nothing here keeps state or throws; bad input gives 0 or empty text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vyx::subtitles {

// Notation written by MSecsToTime (hh, mm, ss: at least two digits; h: at
// least one; MM: total minutes; mmm: milliseconds; cc: hundredths, cut).
namespace TimeTextStyle {
inline constexpr std::int16_t Standard = 0;        // hh:mm:ss,mmm (any other code too)
inline constexpr std::int16_t SsaEvent = 1;        // h:mm:ss.cc
inline constexpr std::int16_t Lyric = 2;           // MM:ss.cc
inline constexpr std::int16_t KaraokeScript = 3;   // MM:ss.mmm
inline constexpr std::int16_t MinutesSeconds = 4;  // MM:ss
inline constexpr std::int16_t Hundredths = 5;      // hh:mm:ss:cc
inline constexpr std::int16_t Duration = 98;       // hh:mm:ss.mmm
inline constexpr std::int16_t Clock = 99;          // hh:mm:ss
}  // namespace TimeTextStyle

// Negative or NaN counts as 0; rounded half-even to whole milliseconds; a value
// beyond the signed 32-bit range writes every field as 0.
std::string MSecsToTime(double LngMSecs, std::int16_t TimeStyle = TimeTextStyle::Standard);
// The same text appended to `out` (the writers' form: no text of its own).
void AppendMSecsToTime(std::string& out, double LngMSecs, std::int16_t TimeStyle = TimeTextStyle::Standard);

// How a text that no fixed pattern covers is read. The converter reads
// free-form times and takes a plain number as seconds; the player reads
// "#:#.*" and "###:##.##" by their fields, takes a plain number as
// milliseconds (TimeToMSecs) or whole seconds (TimeToSec), and anything else
// as 0.
enum class TimeNotation { Converter, Player };

// Whole milliseconds of a time text in any notation the formats and tools use.
// MSecString separates the fraction for texts matching no fixed pattern.
double TimeToMSecs(std::string_view TimeString, std::string_view MSecString = ",");

// Seconds of a time text; MSecUse false drops the fraction of a second.
double TimeToSec(std::string_view TimeString, bool MSecUse = true, std::string_view MSecString = ",");

// The same in a chosen notation.
double TimeToMSecs(std::string_view TimeString, TimeNotation notation);
double TimeToSec(std::string_view TimeString, bool MSecUse, TimeNotation notation);

// Whether a text (blanks and tabs around it allowed) has the shape of a time:
// two or three fields of digits between ":" and, after "," or ".", an
// optional fraction of digits ("0:0:3.42", "00:01:02,5", "100:00").
bool IsTimeText(std::string_view text);

// "MM:ss" with minutes of two or more digits (the QLY notation).
bool IsMinutesSecondsText(std::string_view text);

// Text after the findcount1-th FindTAG1 up to the next FindTAG2 after it (a
// findcount2 above 1 still finds that first one). Empty unless both occur.
// With endCountedFromStart (the player's rule) the end is the findcount2-th
// FindTAG2 counted from the text's start, and the text between is empty
// when that end does not lie after the start mark.
std::string FindTextBetween(std::string_view InString, std::string_view FindTAG1 = ",",
                            std::string_view FindTAG2 = ",", std::int32_t findcount1 = 1,
                            std::int32_t findcount2 = 1, bool endCountedFromStart = false);

}  // namespace vyx::subtitles

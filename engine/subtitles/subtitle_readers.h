// Line readers of the supported subtitle and lyric formats. Each line of an
// input file (line ends removed) adds cues to the run's cue list or completes
// the last one. A cue is "start->end|text" or "start|text": the text is
// everything after the first "|". The markers inside a cue are characters no
// input line can hold (lines are cut at LF and lose every CR), so no text of a
// file is ever taken for one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::subtitles {

// A line break inside a cue's text.
inline constexpr std::string_view kNewLineMarker = "\n";
// Starts the karaoke script's character durations after a cue's text.
inline constexpr std::string_view kDurationsMarker = "\r";
// The hard space of SSA/ASS ("\h"): written as "\h" to SSA/ASS, as a blank
// to every other format. (No decoded line holds the byte FF.)
inline constexpr std::string_view kHardSpaceMarker = "\xFF";
// How the editor's line format ("stxt") writes a line break in its files.
inline constexpr std::string_view kStxtNewLine = "#VYXNewLine#";
// The word as text in that format: a run of k "#" before "VYXNewLine#" is
// written with k + 1, so one "#" is a break and more are the text with one
// fewer. StxtText reads a line so; StxtEscaped writes a text so.
std::string StxtText(std::string_view line);
std::string StxtEscaped(std::string_view text);

// Reader state lives for a whole conversion run, across its input files.
class SubtitleReader {
public:
    // Called before the first line of every input file.
    void BeginFile();
    // The line through the reader of the format's row; nothing for a code
    // without one.
    void ReadLine(std::int32_t formatCode, std::string_view line, std::vector<std::string>& cues);

    // One reader per format (the rows of subtitle_format.cpp name them).
    void ReadSubRip(std::string_view line, std::vector<std::string>& cues);
    void ReadSsa(std::string_view line, std::vector<std::string>& cues);
    void ReadLrc(std::string_view line, std::vector<std::string>& cues);
    void ReadKaraokeScript(std::string_view line, std::vector<std::string>& cues);
    void ReadXmlLyric(std::string_view line, std::vector<std::string>& cues);
    void ReadSami(std::string_view line, std::vector<std::string>& cues);
    void ReadSnc(std::string_view line, std::vector<std::string>& cues);
    void ReadQly(std::string_view line, std::vector<std::string>& cues);
    void ReadStl(std::string_view line, std::vector<std::string>& cues);
    void ReadVsf(std::string_view line, std::vector<std::string>& cues);
    void ReadDks(std::string_view line, std::vector<std::string>& cues);
    void ReadStxt(std::string_view line, std::vector<std::string>& cues);
    void ReadPlainText(std::string_view line, std::vector<std::string>& cues);

private:
    // Appends to the last cue only once this file has given a cue of its own.
    std::string* LastCue(std::vector<std::string>& cues);
    void AddCue(std::vector<std::string>& cues, std::string cue);

    bool srtSkip_ = true;
    std::size_t ssaStartField_ = 0;
    std::size_t ssaEndField_ = 0;
    std::int32_t ssaCommas_ = 0;
    bool ssaFormatSeen_ = false;
    bool fileHasCue_ = false;
};

}  // namespace vyx::subtitles

// Line readers of the supported subtitle and lyric formats. Each line of an
// input file (line ends removed) adds cues to the run's cue list or completes
// the last one. A cue is "start->end|text" or "start|text"; line breaks inside
// the text are "#VYXNewLine#".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::subtitles {

inline constexpr std::string_view kNewLineMarker = "#VYXNewLine#";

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

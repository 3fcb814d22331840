/*
 * Maps an output format word to a row of option templates. FindFFmpegFormatRow goes through a
 * constant table from top to bottom, and HoldsWord compares the word with each part of a row's "|"
 * list. Two rows outside the table catch the empty word and unknown words, so a lookup has a
 * result for any input. The rows are constants, so the returned reference stays valid for the
 * whole run. Nothing is filled in here; BuildFFmpegOptions replaces the fields in braces.
 */
#include "engine/commandline/ffmpeg_format_rows.h"

#include <array>

namespace vyx::engine {

namespace {

// The text in braces must match the field names that BuildFFmpegOptions sets up, letter for
// letter.
constexpr std::string_view kFull = "{full}";
constexpr std::string_view kAudio = "{audio}";

// Rows are filled by position, so a row that sets a late field writes out the empty ones before
// it, as "xvid" does to reach automaticAspect. Option texts begin with a space because they are
// joined without a separator. A word should stand in one row only, since the first match wins. The
// word "flv" gives " -f flv" and the extension "flv"; "mkv" needs the fixed " -f matroska" because
// the two names differ.
constexpr std::array kFormatRows = {
    FFmpegFormatRow{"pal-dvd|ntsc-dvd|film-dvd|pal-vcd|ntsc-vcd|film-vcd|pal-svcd|ntsc-svcd|film-svcd|"
                    "pal-dv|ntsc-dv",
                    "{picture}", "", " -target {word}", "mpg"},
    // DV of 480 lines is 29.97 frames a second: the film target's 23.976
    // frames would be played that much faster, and the file end early.
    FFmpegFormatRow{"film-dv", "{picture}", "", " -target film-dv -r 30000/1001", "mpg"},
    FFmpegFormatRow{"mp4|flv|mov", kFull, kAudio, " -f {word}", "{word}"},
    // AVI is described with MP2 audio; ffmpeg's own choice for it is MP3 now.
    FFmpegFormatRow{"avi", kFull, kAudio, " -f avi", "avi", "", "", " -acodec mp2"},
    FFmpegFormatRow{"mkv", kFull, kAudio, " -f matroska", "mkv"},
    FFmpegFormatRow{"divx", kFull, kAudio, " -vtag divx -f avi", "avi"},
    FFmpegFormatRow{"xvid", kFull, kAudio, " -vtag xvid -f avi", "avi", "", "", "", true},
    FFmpegFormatRow{"3gp|h263", kFull, kAudio, " -f 3gp", "3gp"},
    FFmpegFormatRow{"h264", kFull, kAudio, "", "mp4"},
    FFmpegFormatRow{"wmv|asf", kFull, kAudio, " -f asf", "{word}"},
    FFmpegFormatRow{"wma", " -vn", kAudio, "", "wma"},
    FFmpegFormatRow{"mp4s", kFull, kAudio, " -vtag MP4S -f asf", "asf"},
    FFmpegFormatRow{"psp", kFull, kAudio,
                    " -mbd 2 -coder 1 -cmp 2 -subcmp 2 -flags +loop -trellis 2 "
                    "-partitions parti4x4+parti8x8+partp4x4+partp8x8+partb8x8 -vlevel 13 -f psp",
                    "mp4"},
    FFmpegFormatRow{"ipod|iphone", kFull, kAudio, " -f ipod", "m4v"},
    FFmpegFormatRow{"svi", kFull, kAudio, " -f avi", "svi", "", "", "", true},
    FFmpegFormatRow{"mp3|mp2|flac|amr", " -vn", kAudio, " -f {word}", "{word}"},
    FFmpegFormatRow{"ac3", " -vn", "{arate} -ar 48000{channels}", " -f {word}", "ac3"},
    FFmpegFormatRow{"aac|m4a", " -vn", kAudio, " -f mp4", "{word}"},
    FFmpegFormatRow{"wav", " -vn", "{srate}{channels}", " -f wav", "wav"},
    FFmpegFormatRow{"ogg", " -vn", "{arate}{srate} -ac 2 ", " -f {word}", "ogg"},
    FFmpegFormatRow{"gif", kFull, " -an", " -pix_fmt rgb24 -loop_output 0 -f gif", "gif", "", "", "", false, true},
    FFmpegFormatRow{"mpeg-ts", kFull, kAudio, " -f mpegts", "ts"},
    FFmpegFormatRow{"mjpeg", kFull, kAudio, " -strict -1 -f avi", "avi"},
    FFmpegFormatRow{"mpeg", kFull, kAudio, " -f mpeg", "mpeg"},
    FFmpegFormatRow{"png", "{picture}", " -an", " -vframes 1", "png", "", "", "", false, true},
    FFmpegFormatRow{"video", " -vcodec copy", " -an", "", "", "mpg"},
    FFmpegFormatRow{"audio", " -vn", " -acodec copy", "", "", "ac3"},
    FFmpegFormatRow{"palm(428x320)", " -r 29.97 -s 428x320 -aspect 4:3", " -ar 44100 -ab 80k -ac 2",
                    " -maxrate 550k -b 500k -qmin 3 -qmax 5"
                    " -bufsize 4096 -mbd 2 -flags +4mv -trellis -aic -cmp 2 -subcmp 2 -g 300",
                    "mp4", "", " -vcodec libxvid", " -acodec {aac}"},
    FFmpegFormatRow{"palm(480x320)", " -r 29.97 -s 480x320 -aspect 3:2", " -ar 44100 -ab 80k -ac 2",
                    " -maxrate 450k -b 430k -qmin 3 -qmax 5"
                    " -bufsize 4096 -mbd 2 -flags +4mv -trellis -aic -cmp 2 -subcmp 2 -g 300",
                    "mp4", "", " -vcodec libxvid", " -acodec {aac}"},
    // The AMV muxer takes one picture size, 25 pictures a second, and mono
    // 22050 Hz audio in blocks of one picture's length (22050 / 25 = 882).
    FFmpegFormatRow{"amv", "{vrate} -s 160x128 -r 25", " -ac 1 -ar 22050 -block_size 882", " -f amv", "amv"},
    FFmpegFormatRow{"copy", "", "", "", "", "mpg", " -vcodec copy", " -acodec copy"},
};

// With no format word there is no "-f" option: the extension follows the source, or is "mpg" for a
// disc.
constexpr FFmpegFormatRow kEmptyWord{"", kFull, kAudio, "", "", "mpg"};
// An unknown word is passed on as both the format name and the extension: "nut" gives " -f nut"
// and "nut".
constexpr FFmpegFormatRow kOtherWord{"", kFull, kAudio, " -f {word}", "{word}"};

// Compares whole parts and respects case: "mp4" is found in "mp4|flv|mov" but not in "mp4s".
bool HoldsWord(std::string_view words, std::string_view word) {
    std::size_t start = 0;
    // The equal case lets an empty part after a closing "|" be compared too; substr accepts a
    // start at the very end.
    while (start <= words.size()) {
        const std::size_t bar = words.find('|', start);
        const std::size_t end = bar == std::string_view::npos ? words.size() : bar;
        if (words.substr(start, end - start) == word) return true;
        // Must leave the loop here: npos + 1 wraps to 0, and the search would start over without
        // end.
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return false;
}

}  // namespace

const FFmpegFormatRow& FindFFmpegFormatRow(std::string_view word) {
    // Handled ahead of the table, since the fallback for other words would turn an empty word into
    // " -f " with no name.
    if (word.empty()) return kEmptyWord;
    for (const FFmpegFormatRow& row : kFormatRows)
        if (HoldsWord(row.words, word)) return row;
    return kOtherWord;
}

}  // namespace vyx::engine

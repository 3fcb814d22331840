// Input files of the converter as lines: decoded by byte-order mark (ANSI by
// the ANSI rule), cut at CR LF or LF, with the chosen Chinese conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::subtitles {

// Chinese conversion of a line: 1 traditional (Big5) to simplified, 2 simplified
// re-coded so that the ANSI output carries Big5 bytes; others leave it.
std::string ConvertChineseLine(std::string_view line, std::int32_t mode);

// The file's lines with CR and LF removed; the last line is read whether or
// not a line end follows it. No value when the file is missing, unreadable or
// holds no text. In mode 1 an ANSI file that is not UTF-8 is read as Big5.
// The same as one text without CR, each line ended by LF, for
// SplitTextLinesInPlace.
std::optional<std::string> LoadSubtitleText(const std::string& path, std::int32_t chineseMode);
// The same lines as texts of their own.
std::optional<std::vector<std::string>> LoadSubtitleLines(const std::string& path, std::int32_t chineseMode);

// Cuts a text into lines at LF (CR characters dropped); an empty piece after
// the last line end is no line.
std::vector<std::string> SplitTextLines(std::string_view text);
// The same in place: drops the CR characters from `text` and gives views of
// its lines.
std::vector<std::string_view> SplitTextLinesInPlace(std::string& text);

// The same lines one after the other, without a list of them: drops the CR
// characters from `text`, which must outlive the walk and stay unchanged.
class TextLines {
public:
    explicit TextLines(std::string& text);
    std::size_t Count() const { return count_; }
    // The next line; nothing after the last.
    std::optional<std::string_view> Next();

private:
    std::string_view all_;
    std::size_t from_ = 0;
    std::size_t count_ = 0;
};

// The lines of an input file one after the other, the lines that
// LoadSubtitleText and TextLines give. A file of UTF-8 (with or without its
// mark) read without a Chinese conversion, nearly every file, is read a
// block at a time and never held whole; any other is loaded whole.
class InputFileLines {
public:
    static constexpr std::size_t kBlockBytes = 65536;
    explicit InputFileLines(std::size_t blockBytes = kBlockBytes);
    ~InputFileLines();
    InputFileLines(const InputFileLines&) = delete;
    InputFileLines& operator=(const InputFileLines&) = delete;

    // False when the file is missing, unreadable or holds no text.
    bool Open(const std::string& path, std::int32_t chineseMode);
    std::size_t Count() const { return count_; }
    // The next line, valid until the next call; nothing after the last.
    std::optional<std::string_view> Next();

private:
    // The first pass: whether the text is UTF-8, and its lines counted.
    bool Scan();
    bool Fill();

    std::size_t blockBytes_;
    std::unique_ptr<char[]> block_;
    int fd_ = -1;
    std::size_t skip_ = 0;       // the mark's bytes at the start
    std::size_t offset_ = 0;     // of the next read
    std::size_t at_ = 0, end_ = 0;  // the unread part of the block
    std::string pending_;        // a line that runs over a block's end
    std::size_t count_ = 0;
    // A file loaded whole, and the walk over it.
    std::string whole_;
    std::optional<TextLines> wholeLines_;
};

}  // namespace vyx::subtitles

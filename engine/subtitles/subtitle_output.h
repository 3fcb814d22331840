// The converter's output file, written while the writers build its text:
// each block of finished text is encoded and appended to the file that
// replaces the old one (temp file beside it, renamed at the end), so a large
// output is never held whole in memory. The bytes are exactly those of
// encoding the whole text at once. One fsync at the end: the output can be
// made again, so the folder is not synced after the rename.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files/whole_file.h"

namespace vyx::subtitles {

class SubtitleOutputFile {
public:
    static constexpr std::size_t kBlockBytes = 256 * 1024;

    // fmt: TextEncodingCode 0 to 3 (its mark starts the file unless `mark`
    // is false).
    SubtitleOutputFile(const std::string& path, std::int32_t fmt, std::size_t blockBytes = kBlockBytes,
                       bool mark = true);

    // Takes the finished part of `text` once it holds a block; what is left
    // (a character not yet complete) stays at its start.
    void Drain(std::string& text) {
        if (text.size() >= block_) Take(text);
    }
    // Whether any text came: taken already or still in `text`.
    bool HasText(const std::string& text) const { return taken_ > 0 || !text.empty(); }
    // Writes the rest of the text and puts the file in place; false (the old
    // file untouched) when it could not be written.
    bool Finish(std::string& text);
    // The system's error (errno) of the write that failed; 0 for none.
    int Error() const { return file_.Error(); }

private:
    void Take(std::string& text);
    bool WriteMark();

    platform::files::AtomicFileWriter file_;
    std::int32_t fmt_;
    bool mark_;
    std::size_t block_;
    std::size_t taken_ = 0;
    // The text held bytes that are not UTF-8: from there on it is kept and
    // encoded as a whole at the end, as the encoder replaces such bytes.
    bool whole_ = false;
};

}  // namespace vyx::subtitles

// Raw file access for the subtitle tests.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace vyx::subtitles::test {

// Binary mode keeps CR LF as stored; a file that cannot be opened reads as empty.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Replaces an existing file; the stream closes on return, before a following read.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vyx::subtitles::test

// Shared pieces of the script tests: access to the engine's private state,
// golden-file comparison and small files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ffmpegx.h"
#include "tests/support/engine_test_access.h"

namespace vyx::testing::avs {

// A file that cannot be opened reads as an empty string, the same as an empty file; use Exists to
// tell them apart. Binary mode keeps CR LF as written.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream is a temporary, so the file is flushed and closed before the function returns and the
// engine can read it at once.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// Empty pieces are kept: "a||b" split on "|" gives "a", "" and "b", and an empty text gives one
// empty piece. sep must not be empty, or start would never advance.
inline std::vector<std::string> SplitOn(std::string text, const std::string& sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = text.find(sep, start);
        if (p == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, p - start));
        start = p + sep.size();
    }
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. from must not be empty.
inline std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}

// The lines of a written file: every line ends in CR LF, the last one too.
inline std::vector<std::string> WrittenLines(const std::string& path) {
    std::string text = ReadBytes(path);
    // ASSERT macros need a void function, so the checks only record a failure and the size tests
    // guard the calls below on short files.
    EXPECT_GE(text.size(), 2u) << path;
    EXPECT_EQ(text.substr(text.size() >= 2 ? text.size() - 2 : 0), "\r\n") << path;
    if (text.size() >= 2) text.resize(text.size() - 2);
    std::vector<std::string> lines = SplitOn(text, "\r\n");
    for (const std::string& l : lines) EXPECT_EQ(l.find('\n'), std::string::npos) << "bare line feed in " << path;
    return lines;
}

// The lines of a golden file, "@FIXED@" standing for the fixed function
// section and "@DIR@" / "@BASE@" for the test's folders.
inline std::vector<std::string> GoldenLines(const std::string& name, const std::string& dir,
                                            const std::string& base = {}) {
    const std::string data = VYX_TEST_DATA;
    std::string text = ReadBytes(data + "/" + name);
    EXPECT_FALSE(text.empty()) << "missing golden " << name;
    std::string fixed = ReadBytes(data + "/fixed_functions.txt");
    // The marker's own line already ends in a line feed; a second one would add an empty line.
    if (!fixed.empty() && fixed.back() == '\n') fixed.pop_back();
    // The fixed section goes in first, so folder markers inside it are replaced too.
    text = ReplaceAll(text, "@FIXED@", fixed);
    text = ReplaceAll(text, "@DIR@", dir);
    text = ReplaceAll(text, "@BASE@", base);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return SplitOn(text, "\n");
}

inline void ExpectSameLines(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    const std::size_t n = std::max(expected.size(), actual.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string e = i < expected.size() ? expected[i] : "<none>";
        const std::string a = i < actual.size() ? actual[i] : "<none>";
        EXPECT_EQ(e, a) << "line " << i + 1;
    }
}

}  // namespace vyx::testing::avs

// Decodes a tool's console output that arrives in chunks (at most 256 bytes
// each): an incomplete UTF-8 sequence at the end of a chunk is kept and joined
// to the next chunk, so no character is cut. Invalid bytes become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace vyx::platform::text {

class ConsoleDecoder {
public:
    // Text of the chunk, less a trailing incomplete sequence (held back).
    std::string Feed(std::string_view chunk);
    // End of output: whatever is held back, decoded (U+FFFD per byte).
    std::string Flush();
    bool HasPending() const { return !pending_.empty(); }

private:
    std::string pending_;
};

}  // namespace vyx::platform::text

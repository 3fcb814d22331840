// The engine's parser of console output, on any chunk a tool may print.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/ffmpegx.h"
#include "fuzz/fuzz_support.h"

namespace vyx::engine {

// The fuzz target sets what the probe and the runner would set.
struct FFmpegXTestAccess {
    static void Parse(FFmpegX& e, float duration, float from, float to, std::string chunk) {
        e.s_.Duration = duration;
        e.s_.TimeStartPoint = from;
        e.s_.TimeEndPoint = to;
        e.consoleChunk_ = std::move(chunk);
        e.ParseConsoleOutput(e.consoleChunk_);
    }
};

}  // namespace vyx::engine

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first bytes give the job's duration and time range, the rest is the chunk.
    float numbers[3] = {0, 0, 0};
    const std::size_t head = size < sizeof numbers ? 0 : 3;
    for (std::size_t i = 0; i < head; ++i) numbers[i] = static_cast<float>(data[i]) * 1.5f;
    static vyx::engine::FFmpegX engine;
    vyx::engine::FFmpegXTestAccess::Parse(engine, numbers[0], numbers[1], numbers[2],
                                          std::string(vyx::fuzz::AsText(data + head, size - head)));
    return 0;
}

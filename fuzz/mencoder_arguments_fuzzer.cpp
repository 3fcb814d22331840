// The MEncoder argument translator on any argument vector (words split at
// line ends).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/tools/mencoder_arguments_translator.h"

// Splits the input at every line feed into an argument vector and drops the translator's result,
// so a run fails only when the call itself crashes or hangs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = vyx::fuzz::AsText(data, size);
    std::vector<std::string> args;
    std::size_t from = 0;
    // Empty input still gives one empty argument, and "a\n" gives "a" and an empty one.
    while (from <= text.size()) {
        const std::size_t at = text.find('\n', from);
        args.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    vyx::platform::tools::TranslateMencoderArguments(std::move(args));
    return 0;
}

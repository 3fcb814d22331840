/*
 * Rewrites option strings that follow -lavcopts by pulling the moved words out of the colon list
 * and gathering them into one mpv_flags entry at its end.
 */
#include "platform/tools/mencoder_arguments_translator.h"

#include <string_view>

namespace vyx::platform::tools {

namespace {

// Option words of -lavcopts that became flags of mpv_flags.
struct MovedFlag {
    std::string_view word;
    std::string_view flag;
};
constexpr MovedFlag kMovedFlags[] = {
    {"mv0", "mv0"},
    {"cbp", "cbp_rd"},
};

// Words match whole, so "mv0=1" stays as it is; "vcodec=mpeg4:mv0:cbp" becomes
// "vcodec=mpeg4:o=mpv_flags=+mv0+cbp_rd".
std::string TranslateLavcOptions(std::string_view options) {
    std::string kept, flags;
    while (true) {
        const auto colon = options.find(':');
        const std::string_view word = options.substr(0, colon);
        bool moved = false;
        for (const MovedFlag& m : kMovedFlags) {
            if (word == m.word) {
                flags += "+";
                flags += m.flag;
                moved = true;
                break;
            }
        }
        if (!moved && !word.empty()) {
            if (!kept.empty()) kept += ':';
            kept += word;
        }
        // Must come before remove_prefix: npos + 1 wraps to 0, so nothing would be removed and the
        // loop would not end.
        if (colon == std::string_view::npos) break;
        options.remove_prefix(colon + 1);
    }
    if (!flags.empty()) {
        if (!kept.empty()) kept += ':';
        kept += "o=mpv_flags=" + flags;
    }
    return kept;
}

}  // namespace

std::vector<std::string> TranslateMencoderArguments(std::vector<std::string> args) {
    // Starts past the program name; a trailing -lavcopts without a value is left alone.
    for (std::size_t i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "-lavcopts") {
            args[i + 1] = TranslateLavcOptions(args[i + 1]);
            ++i;
        }
    }
    return args;
}

}  // namespace vyx::platform::tools

// Turns the installed ffmpeg's console output back into the layout of the
// old generation that the engine parses: stream ids "#0.1", CR LF line ends,
// the banner's version followed by a comma, old error texts. Progress and
// duration lines already match and pass unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vyx::platform::tools {

// One console line without its line end.
std::string TranslateFfmpegConsoleLine(std::string_view line);

// Works chunk by chunk as the runner reads the pipe: whole lines come out
// translated, a partial line waits for the rest.
class FfmpegOutputTranslator {
public:
    std::string Feed(std::string_view chunk);
    std::string Flush();  // what is left when the tool has closed its output

private:
    std::string pending_;
    std::size_t lookedThrough_ = 0;     // bytes at pending_'s start known to hold no line end
    bool afterCarriageReturn_ = false;  // the last line handed out ended with CR alone
};

// True when a banner names a generation of ffmpeg that needs the translation
// (version 1 and later, or a development build).
bool IsModernFfmpegBanner(std::string_view banner);

}  // namespace vyx::platform::tools

// The "-formats" and "-codecs" listings of the installed ffmpeg in the
// layout of the old generation: CR LF line ends and, for codecs, one line
// per encoder name (libx264, libxvid, libmp3lame, ...) as the old tool listed them.
#pragma once

#include <string>
#include <string_view>

namespace vyx::platform::tools {

enum class FfmpegListingKind { Formats, Codecs };

std::string TranslateFfmpegListing(FfmpegListingKind kind, std::string_view text);

}  // namespace vyx::platform::tools

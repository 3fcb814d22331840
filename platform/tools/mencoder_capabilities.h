// What the installed MEncoder can encode, read from its "-oac help -ovc
// help" listing (the engine runs it once and keeps it with the tool's other
// answers), so a line needing a codec it was built without is refused
// before it runs.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::platform::tools {

struct MencoderCapabilities {
    bool known = false;  // false: nothing was read, every codec counts as present
    std::set<std::string> audio, video;  // "-oac" and "-ovc" codec names
};

// The argument vector of the listing for `toolPath`: the audio list first.
std::vector<std::string> MencoderEncoderListingCommand(const std::string& toolPath);

// The two "Available codecs:" lists of that listing, audio then video.
MencoderCapabilities ParseMencoderEncoderListing(std::string_view listing);

// The first "-oac" or "-ovc" codec a MEncoder argument vector names that the
// tool lacks; empty `name` when it has them all or its codecs are not known.
struct MissingMencoderCodec {
    std::string name;
    bool audio = false;
};
MissingMencoderCodec MissingMencoderEncoder(const std::vector<std::string>& args, const MencoderCapabilities& caps);

}  // namespace vyx::platform::tools

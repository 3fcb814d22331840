#include <random>

#include "app/path_routines.h"
#include "engine/commandline/avisynth_script_text.h"
#include "engine/commandline/karaoke_video_script.h"

namespace vyx::engine {

namespace {

std::int32_t ProgramTransition() {
    // Seeded once, on first use, like the program's generator.
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<std::int32_t>(1, 310)(generator);
}

}  // namespace

bool IsKaraokePicture(std::string_view path) {
    return modMain::MatchesFileFilter(path, "*.jpg; *.jpeg; *.gif; *.bmp; *.png; *.dib; *.tif; *.tiff; *.jpeg+thm");
}

std::string KaraokePictureList(const std::vector<std::string>& taskPaths,
                               const std::function<std::int32_t()>& transition) {
    std::string entries;
    std::int32_t count = 0;
    for (const std::string& path : taskPaths) {
        // A path with a line break would split its entry in two.
        if (!IsKaraokePicture(path) || path.find_first_of("\r\n") != std::string::npos) continue;
        const std::int32_t number = transition ? transition() : ProgramTransition();
        entries += avs::kLineBreak + path + avs::kLineBreak + std::to_string(number);
        ++count;
    }
    // The count is of the entries written, so the slideshow reads every one.
    return std::to_string(count) + entries;
}

}  // namespace vyx::engine

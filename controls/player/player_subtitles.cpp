// Subtitles beside the open media: the finder, the file's cues, and the time
// texts and text files they are read with.
#include "controls/player/ctl_ds_player.h"
#include "controls/player/metadata/beside_media.h"
#include "controls/player/metadata/subtitle_cues.h"
#include "engine/subtitles/subtitle_format.h"
#include "engine/subtitles/text_file.h"
#include "engine/subtitles/time_text.h"

namespace vyx::controls::player {

// Returns true when cues were found, false when there are none, and nothing when a newer open or
// the control's end overtook the load. An unknown format returns before the old cues are dropped;
// later failures leave the list emptied.
std::optional<bool> ctlDSPlayer::LoadCues(const std::string& src_SubFile, double s_TimeOffset) {
    const auto format = subtitles::InputFormatCode(src_SubFile);
    if (!format) return false;
    // One blank entry stands for an empty list, which is why success below asks for more than one.
    s_.SubtitleCues.assign(1, std::string());
    std::int32_t fmt = -1;
    const std::string text = subtitles::UEFLoadTextFile(src_SubFile, fmt);
    if (text.empty()) return false;
    // LetMessagesRun can start another open or destroy the control while the entries are read. The
    // copied flag outlives the control and is tested first, so openGeneration_ is read only while
    // the object exists.
    const std::uint64_t gen = openGeneration_;
    auto alive = alive_;
    auto entries = cues::ReadEntries(cues::SplitLines(text), *format, [&] {
        LetMessagesRun();
        return *alive && gen == openGeneration_;
    });
    if (!entries) return std::nullopt;  // the state is the newer call's
    s_.SubtitleCues = cues::BuildCues(std::move(*entries), s_TimeOffset);
    return s_.SubtitleCues.size() > 1;
}

// A load that was overtaken or that threw counts as not loaded for this caller.
bool ctlDSPlayer::LoadSubtitleFormFile(const std::string& src_SubFile, double s_TimeOffset) {
    try {
        return LoadCues(src_SubFile, s_TimeOffset).value_or(false);
    } catch (...) {
        return false;
    }
}

// Tries the suffixes in list order and stops at the first file that yields cues. A file without
// cues sets SubtitleLoaded to false and the search goes on; with no file found, the property keeps
// its value.
void ctlDSPlayer::LoadSubtitleToArray() {
    try {
        if (s_.Filename.empty()) return;
        const std::string base = beside::BaseName(s_.Filename);
        beside::Finder finder;
        for (const std::string& suffix : cues::SubtitleSearchList()) {
            auto found = finder.Find(base + suffix);
            if (!found) continue;
            const auto loaded = LoadCues(*found, 0);
            // The load was overtaken, so no member may be touched from here on.
            if (!loaded) return;
            s_.SubtitleLoaded = *loaded;
            if (*loaded) return;
        }
    } catch (...) {
    }
}

std::string ctlDSPlayer::UEFLoadTextFile(const std::string& Filename, std::int32_t& fmt) {
    return subtitles::UEFLoadTextFile(Filename, fmt);
}
std::string ctlDSPlayer::UEFLoadTextFile(const std::string& Filename) {
    std::int32_t fmt = -1;
    return subtitles::UEFLoadTextFile(Filename, fmt);
}

std::int32_t ctlDSPlayer::TimeToMSecs(const std::string& TimeString) const {
    return static_cast<std::int32_t>(subtitles::TimeToMSecs(TimeString, subtitles::TimeNotation::Player));
}
double ctlDSPlayer::TimeToSec(const std::string& TimeString, bool MSecUse) const {
    return subtitles::TimeToSec(TimeString, MSecUse, subtitles::TimeNotation::Player);
}
std::string ctlDSPlayer::MSecsToTime(double LngMSecs, std::int16_t TimeStyle) const {
    return subtitles::MSecsToTime(LngMSecs, TimeStyle);
}

}  // namespace vyx::controls::player

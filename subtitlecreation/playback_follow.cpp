/*
 * Reacts to the player's progress reports by moving the line selection along, looping the selected
 * line or restarting the media. OnPlayStatus reads the mode word afresh for each report and sends
 * it to LoopLine or Follow; loop-all also follows the lines before it checks for a restart. Player
 * calls made here can raise further reports, so depth_ and restarting_ keep such nested reports
 * from restarting again.
 */
#include "subtitlecreation/playback_follow.h"

#include <cmath>

#include "subtitlecreation/line_edits.h"

namespace vyx::subtitleedit {

PlayMode PlayModeFromWord(std::string_view word) {
    if (word == "单句循环") return PlayMode::LoopLine;
    if (word == "整体循环") return PlayMode::LoopAll;
    return PlayMode::PlayThrough;
}

std::int32_t FindCandidateLine(const std::vector<SubtitleLine>& lines, double position) {
    std::int32_t candidate = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& range = lines[i].TitleText;
        if (range == kUnsetRange) continue;
        const double start = PieceSeconds(StartPiece(range));
        const double end = PieceSeconds(EndPiece(range));
        if (start > 0 && start <= position + kLeadSeconds && end > position) {
            candidate = static_cast<std::int32_t>(i);
        } else if (end > 0 && end < position) {
            candidate = -1;
        }
    }
    return candidate;
}

bool LoopAllRestartDue(double duration, double position) {
    if (!std::isfinite(duration) || !std::isfinite(position)) return false;
    // Comparing whole seconds makes a 10.7 s clip due from position 10.0, so the restart does not
    // depend on a report arriving at the exact end.
    return std::trunc(duration) <= std::trunc(position);
}

void SetTagRangeFromLine(FollowPlayer& player, const SubtitleLine& line, bool seek) {
    const double start = PieceSeconds(StartPiece(line.TitleText));
    const double end = PieceSeconds(EndPiece(line.TitleText));
    player.SetRefresh(false);
    player.SetTagStart(start);
    player.SetTagEnd(end);
    if (seek) player.SetPosition(start);
    player.SetRefresh(true);
}

void PlaybackFollower::OnPlayStatus(double position, double duration) {
    // The destructor lowers the count on the early return and on exceptions too; a missed
    // decrement would keep depth_ above 1 and stop loop-all restarts for good.
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } depth(depth_);
    try {
        if (lines_.ListCount() <= 0) return;
        const PlayMode mode = PlayModeFromWord(lines_.PlayModeWord());
        if (mode == PlayMode::LoopLine) {
            LoopLine();
        } else {
            Follow(position);
        }
        // Only the outermost report restarts: the reports raised by this
        // report's own tag writes and seeks see the same end.
        if (mode == PlayMode::LoopAll && depth_ == 1 && LoopAllRestartDue(duration, position)) RestartMedia();
    } catch (...) {
    }
}

void PlaybackFollower::Follow(double position) {
    const std::vector<SubtitleLine> lines = lines_.Lines();
    const std::int32_t candidate = FindCandidateLine(lines, position);
    if (candidate < 0 || candidate >= static_cast<std::int32_t>(lines.size())) return;
    const SubtitleLine line = lines[static_cast<std::size_t>(candidate)];
    // A candidate found through the lead is not selected yet; the selection waits until the
    // position reaches its start.
    if (PieceSeconds(StartPiece(line.TitleText)) > position) return;
    // Tag range and bars are written only when the line changes, not on each report. Selecting
    // before the tag writes also lets a report nested in them stop here.
    if (lines_.ListIndex() == candidate) return;
    lines_.SetListIndex(candidate);
    SetTagRangeFromLine(player_, line, false);
    lines_.FillBars(line);
    lines_.PumpMessages();
}

void PlaybackFollower::LoopLine() {
    const std::int32_t index = lines_.ListIndex();
    if (index < 0 || index >= lines_.ListCount()) return;
    const SubtitleLine line = lines_.Line(index);
    const double end = PieceSeconds(EndPiece(line.TitleText));
    // The player's current position is used, not the reported one. For a line of 2-5 s, position
    // 5.02 seeks back to 2; the selection itself stays put.
    if (end <= player_.Position()) player_.SetPosition(PieceSeconds(StartPiece(line.TitleText)));
}

void PlaybackFollower::RestartMedia() {
    // Close, open and play report again; with a clip under one second each of
    // those reports is "due" too, so a restart never starts inside a restart.
    if (restarting_) return;
    restarting_ = true;
    try {
        player_.CloseFile();
        player_.SetPause(true);
        if (player_.OpenFile(lines_.MediaFile())) {
            player_.Play();
            player_.SetFocus();
        } else {
            lines_.DecoderMissing();
        }
    } catch (...) {
    }
    // Reached after a failed open or an exception as well, so a later report can try the restart
    // again.
    restarting_ = false;
}

}  // namespace vyx::subtitleedit

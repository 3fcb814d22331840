// Following the playback: which line the position is in, looping one line or
// the whole media. The window adapts its player and line list to the two
// small interfaces here, so the rules run the same on a scripted player.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "subtitlecreation/subtitle_lines.h"

namespace vyx::subtitleedit {

inline constexpr double kLeadSeconds = 0.2;

enum class PlayMode { PlayThrough, LoopLine, LoopAll };
PlayMode PlayModeFromWord(std::string_view word);  // other words play through

// The line the position is in (-1 for none): lines are taken in list order,
// unset lines skipped; a line that starts within the lead and has not ended
// becomes the candidate, a line that has ended clears it, later lines win.
std::int32_t FindCandidateLine(const std::vector<SubtitleLine>& lines, double position);

// Whether the loop-all restart is due: whole seconds of the duration not
// above those of the position (a closed file reports 0 and 0).
bool LoopAllRestartDue(double duration, double position);

// What the follower needs of the player.
class FollowPlayer {
public:
    virtual ~FollowPlayer() = default;
    virtual double Position() = 0;
    virtual void SetPosition(double seconds) = 0;
    virtual void SetTagStart(double seconds) = 0;
    virtual void SetTagEnd(double seconds) = 0;
    virtual void SetRefresh(bool on) = 0;
    virtual void CloseFile() = 0;
    virtual void SetPause(bool on) = 0;
    virtual bool OpenFile(const std::string& path) = 0;
    virtual void Play() = 0;
    virtual void SetFocus() = 0;
};

// What the follower needs of the line list and the bars.
class FollowLines {
public:
    virtual ~FollowLines() = default;
    virtual std::int32_t ListCount() = 0;
    virtual std::int32_t ListIndex() = 0;
    virtual void SetListIndex(std::int32_t index) = 0;
    virtual SubtitleLine Line(std::int32_t index) = 0;
    virtual std::vector<SubtitleLine> Lines() = 0;
    virtual void FillBars(const SubtitleLine& line) = 0;
    virtual std::string PlayModeWord() = 0;
    virtual std::string MediaFile() = 0;
    virtual void DecoderMissing() = 0;
    virtual void PumpMessages() = 0;
};

// Sets the player's tag range to the line (and seeks to its start), with one
// repaint.
void SetTagRangeFromLine(FollowPlayer& player, const SubtitleLine& line, bool seek);

class PlaybackFollower {
public:
    PlaybackFollower(FollowPlayer& player, FollowLines& lines) : player_(player), lines_(lines) {}
    // One progress report of the player. Reports raised inside a report
    // (tag writes, seeks, and the close, open and play of a restart) follow
    // the lines but never restart the media again.
    void OnPlayStatus(double position, double duration);
    bool Restarting() const { return restarting_; }

private:
    void Follow(double position);
    void LoopLine();
    void RestartMedia();

    FollowPlayer& player_;
    FollowLines& lines_;
    bool restarting_ = false;
    int depth_ = 0;
};

}  // namespace vyx::subtitleedit

// Following the playback: the candidate search and the two loop modes, on a
// scripted player that reports again from inside its own calls, as the real
// one does.
#include <gtest/gtest.h>

#include "subtitlecreation/playback_follow.h"

namespace se = vyx::subtitleedit;

namespace {

se::SubtitleLine L(const char* range) { return {range, "t"}; }

TEST(CandidateSearch, TableOfPositions) {
    using V = std::vector<se::SubtitleLine>;
    struct Case {
        V lines;
        double position;
        int candidate;
    } cases[] = {
        // the lead lets the second line become the candidate 0.2 s early
        {{L("00:00:01,000->00:00:03,000"), L("00:00:03,000->00:00:05,000")}, 2.9, 1},
        {{L("00:00:01,000->00:00:03,000"), L("00:00:03,000->00:00:05,000")}, 2.7, 0},
        // a later line wins; once it has ended it clears the candidate
        {{L("00:00:01,000->00:00:10,000"), L("00:00:02,000->00:00:04,000")}, 3, 1},
        {{L("00:00:01,000->00:00:10,000"), L("00:00:02,000->00:00:04,000")}, 5, -1},
        // out of order: the later line has ended at 5.5 s
        {{L("00:00:05,000->00:00:06,000"), L("00:00:01,000->00:00:02,000")}, 5.5, -1},
        // a start at zero and an unset line are never candidates
        {{L("00:00:00,000->00:00:05,000")}, 1, -1},
        {{L("00:00:00,000->00:00:00,000"), L("00:00:01,000->00:00:02,000")}, 1.5, 1},
        {{}, 1, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(se::FindCandidateLine(c.lines, c.position), c.candidate) << c.position;
}

TEST(LoopAll, RestartDueOnWholeSeconds) {
    EXPECT_TRUE(se::LoopAllRestartDue(125.7, 125.0));
    EXPECT_FALSE(se::LoopAllRestartDue(125.7, 124.99));
    EXPECT_TRUE(se::LoopAllRestartDue(0, 0));  // the report of a closed file
    EXPECT_TRUE(se::LoopAllRestartDue(0.8, 0.1));
}

// A player that raises a progress report from inside every call that makes
// the real player report.
class ReportingPlayer : public se::FollowPlayer {
public:
    std::function<void(double, double)> report;
    double position = 0, duration = 0, tagStart = -1, tagEnd = -1;
    bool open = true, opens = true;
    int closes = 0, openings = 0, plays = 0, depth = 0, maxDepth = 0;

    void Report() {
        if (!report) return;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (depth < 200) report(open ? position : 0, open ? duration : 0);
        --depth;
    }
    double Position() override { return open ? position : 0; }
    void SetPosition(double s) override {
        position = s;
        Report();
    }
    void SetTagStart(double s) override {
        tagStart = s;
        Report();
    }
    void SetTagEnd(double s) override {
        tagEnd = s;
        Report();
    }
    void SetRefresh(bool) override {}
    void CloseFile() override {
        if (!open) return;
        ++closes;
        open = false;
        Report();
    }
    void SetPause(bool) override {}
    bool OpenFile(const std::string&) override {
        ++openings;
        open = opens;
        position = 0;
        Report();
        return opens;
    }
    void Play() override {
        ++plays;
        Report();
    }
    void SetFocus() override {}
};

class ScriptedLines : public se::FollowLines {
public:
    std::vector<se::SubtitleLine> lines;
    int index = -1, fills = 0, decoderMissing = 0;
    std::string mode = "整体播放";
    std::int32_t ListCount() override { return static_cast<std::int32_t>(lines.size()); }
    std::int32_t ListIndex() override { return index; }
    void SetListIndex(std::int32_t i) override { index = i; }
    se::SubtitleLine Line(std::int32_t i) override { return lines.at(static_cast<std::size_t>(i)); }
    std::vector<se::SubtitleLine> Lines() override { return lines; }
    void FillBars(const se::SubtitleLine&) override { ++fills; }
    std::string PlayModeWord() override { return mode; }
    std::string MediaFile() override { return "/media/clip.mp4"; }
    void DecoderMissing() override { ++decoderMissing; }
    void PumpMessages() override {}
};

struct Rig {
    ReportingPlayer player;
    ScriptedLines lines;
    se::PlaybackFollower follower{player, lines};
    Rig() {
        player.report = [this](double p, double d) { follower.OnPlayStatus(p, d); };
    }
};

TEST(PlaybackFollowing, SelectsOnceAndSetsTagRange) {
    Rig r;
    r.lines.lines = {L("00:00:01,000->00:00:03,000"), L("00:00:03,000->00:00:05,000")};
    r.player.duration = 10;
    r.player.position = 2.9;
    r.follower.OnPlayStatus(2.9, 10);
    EXPECT_EQ(r.lines.index, -1);  // the second line is the candidate, but its start is still ahead
    r.player.position = 2.0;
    r.follower.OnPlayStatus(2.0, 10);
    EXPECT_EQ(r.lines.index, 0);
    EXPECT_EQ(r.player.tagStart, 1);
    EXPECT_EQ(r.player.tagEnd, 3);
    r.player.position = 3.0;
    r.follower.OnPlayStatus(3.0, 10);
    EXPECT_EQ(r.lines.index, 1);
    EXPECT_EQ(r.lines.fills, 2);  // nested reports from the tag writes changed nothing more
    r.follower.OnPlayStatus(5.5, 10);
    EXPECT_EQ(r.lines.index, 1);  // nothing found: the selection stays
}

TEST(PlaybackFollowing, EmptyListDoesNothingEvenInLoopAll) {
    Rig r;
    r.lines.mode = "整体循环";
    r.follower.OnPlayStatus(0, 0);
    EXPECT_EQ(r.player.closes, 0);
    EXPECT_EQ(r.player.openings, 0);
}

TEST(LoopLine, SendsBackToTheSelectedLineStart) {
    Rig r;
    r.lines.mode = "单句循环";
    r.lines.lines = {L("00:00:01,000->00:00:02,000"), L("00:00:04,000->00:00:00,000")};
    r.player.position = 2.5;
    r.follower.OnPlayStatus(2.5, 10);  // nothing selected: nothing happens
    EXPECT_EQ(r.player.position, 2.5);
    r.lines.index = 0;
    r.follower.OnPlayStatus(2.5, 10);
    EXPECT_EQ(r.player.position, 1);
    EXPECT_EQ(r.lines.index, 0);  // the selection does not follow in this mode
    r.lines.index = 1;            // an unset end sends back at every report
    r.player.position = 4.1;
    r.follower.OnPlayStatus(4.1, 10);
    EXPECT_EQ(r.player.position, 4);
}

TEST(LoopAll, SubSecondClipRestartsWithoutRecursion) {
    Rig r;
    r.lines.mode = "整体循环";
    r.lines.lines = {L("00:00:00,100->00:00:00,500")};
    r.player.duration = 0.8;
    r.player.position = 0.3;
    r.follower.OnPlayStatus(0.3, 0.8);
    EXPECT_EQ(r.player.closes, 1);
    EXPECT_EQ(r.player.openings, 1);
    EXPECT_EQ(r.player.plays, 1);
    EXPECT_LT(r.player.maxDepth, 10);
    EXPECT_FALSE(r.follower.Restarting());
    // The next report restarts again, once.
    r.follower.OnPlayStatus(0.4, 0.8);
    EXPECT_EQ(r.player.openings, 2);
}

TEST(LoopAll, MediaThatNoLongerOpensReportsOnce) {
    Rig r;
    r.lines.mode = "整体循环";
    r.lines.lines = {L("00:00:01,000->00:00:02,000")};
    r.player.duration = 5;
    r.player.position = 5;
    r.player.opens = false;
    r.follower.OnPlayStatus(5, 5);
    EXPECT_EQ(r.player.openings, 1);
    EXPECT_EQ(r.lines.decoderMissing, 1);
    EXPECT_EQ(r.player.plays, 0);
}

}  // namespace

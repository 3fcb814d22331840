// The probe of a source that has not changed is the stored one: setting the
// Filename and building the command line probe once; a rewritten file or a
// changed tool is probed again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/ffmpegx.h"
#include "engine/probe_cache.h"
#include "tests/support/test_media.h"

using namespace vyx::engine;
using vyx::testing::TempDir;

namespace {

// A stand-in ffmpeg that counts its runs and describes any input as a clip
// of 12.5 seconds.
std::string CountingTool(const TempDir& dir) {
    const std::string path = dir.file("ffmpeg");
    std::ofstream(path) << "#!/bin/sh\n"
                        << "echo run >> '" << dir.file("runs") << "'\n"
                        << "echo '  Duration: 00:00:12.50, start: 0.000000, bitrate: 100 kb/s' >&2\n"
                        << "echo '    Stream #0:0: Video: mpeg4, yuv420p, 320x240, 25 fps' >&2\n"
                        << "exit 1\n";
    ::chmod(path.c_str(), 0755);
    return path;
}

int Runs(const TempDir& dir) {
    std::ifstream f(dir.file("runs"));
    int n = 0;
    for (std::string line; std::getline(f, line);) ++n;
    return n;
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace

// An engine on the counting tool and a clip of its own.
class ProbeCacheRun : public ::testing::Test {
protected:
    TempDir dir;
    const std::string tool = CountingTool(dir);
    const std::string clip = dir.file("clip.avi");
    FFmpegX e;
    // The clip written with `bytes`, then the tool set.
    void Start(const std::string& bytes) {
        Write(clip, bytes);
        e.SetCore(tool);
    }
};

TEST_F(ProbeCacheRun, AnUnchangedFileIsProbedOnceARewrittenOneAgain) {
    Start("not really a clip");
    const int before = Runs(dir);  // what setting the tool ran of its own
    e.SetFilename(clip);
    EXPECT_EQ(Runs(dir), before + 1);
    EXPECT_FLOAT_EQ(e.Duration(), 12.5f);
    EXPECT_EQ(e.VideoWidth(), 320);

    e.SetFilename(clip);
    e.SetFilename(clip);
    EXPECT_EQ(Runs(dir), before + 1) << "an unchanged file is described from the store";
    EXPECT_FLOAT_EQ(e.Duration(), 12.5f) << "the stored description sets the same values";
    EXPECT_EQ(e.VideoHeight(), 240);

    Write(clip, "a longer rewritten clip, other size");
    e.SetFilename(clip);
    EXPECT_EQ(Runs(dir), before + 2) << "a rewritten file is probed again";

    // Same size, another modification time.
    Write(clip, "a longer rewritten clip, same size!");
    struct utimbuf later {1000000000, 1000000000};
    ::utime(clip.c_str(), &later);
    e.SetFilename(clip);
    EXPECT_EQ(Runs(dir), before + 3);
}

TEST_F(ProbeCacheRun, TheKeptReadingFollowsTheSegmentAndTheFilesSize) {
    Start("short");
    e.SetFilename(clip);
    const std::string stream = e.DefaultVideoStream();
    EXPECT_FALSE(stream.empty());
    EXPECT_FLOAT_EQ(e.Max(), 12.5f);

    // The same description of the same file: read once, but the segment
    // asked for now still sets the length of the run.
    e.SetTimeStartPoint(2);
    e.SetTimeEndPoint(5);
    e.SetFilename(clip);
    EXPECT_FLOAT_EQ(e.Max(), 3.0f);
    EXPECT_FLOAT_EQ(e.Duration(), 12.5f);
    EXPECT_EQ(e.DefaultVideoStream(), stream) << "the first stream is the default again after the setter cleared it";

    // The tool describes the rewritten file in the same words; its size is new.
    const std::string before = e.FileInfo();
    Write(clip, std::string(5000, 'x'));
    e.SetFilename(clip);
    EXPECT_NE(e.FileInfo(), before) << "the size in the file's information is the rewritten file's";
}

TEST(ProbeCache, KeepsNothingForMissingFilesAndForgetsTheOldest) {
    TempDir dir;
    const std::string tool = CountingTool(dir);
    ProbeCache cache;
    cache.Store(tool, dir.file("missing"), "text");
    EXPECT_FALSE(cache.Find(tool, dir.file("missing")));

    for (int i = 0; i < 9; ++i) {
        Write(dir.file("f" + std::to_string(i)), "x");
        cache.Store(tool, dir.file("f" + std::to_string(i)), "d" + std::to_string(i));
    }
    EXPECT_FALSE(cache.Find(tool, dir.file("f0"))) << "the oldest of nine is gone";
    EXPECT_EQ(cache.Find(tool, dir.file("f8")).value_or(""), "d8");
    EXPECT_FALSE(cache.Find(dir.file("other-tool"), dir.file("f8"))) << "another tool's description is not this one";
}

// Exact, deterministic frames of real clips.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/media/frame_grabber.h"
#include "tests/pictures/colour_clip.h"
#include "tests/support/test_media.h"

using vyx::platform::media::FrameGrabber;
using vyx::testing::TempDir;
using namespace vyx::testing::pictures;

namespace {

// Makes short clips of known colours and lengths, opens them with FrameGrabber::Open and checks
// what Seek followed by Grab returns. Seek sets the time and Grab delivers the picture showing
// then, so a test can reach one time by different routes and expect the same picture. Open yields
// a false value for input it refuses. Later tests hand one grabber's Model() to another, or read
// the Probes() counter to see how often a file was examined. Clips live in a TempDir local to the
// test.
class FrameGrabberCodecs : public ::testing::TestWithParam<std::vector<std::string>> {};

// One grabber serves all the steps, so each seek starts from where the last one left the decoder.
// Each colour lasts a second: 0.95 still shows red, and 1.0 already shows green because a frame
// counts from its own start time.
TEST_P(FrameGrabberCodecs, FrameShowingAtEachTime) {
    TempDir dir;
    const std::string clip = dir.file("colours.mp4");
    ASSERT_TRUE(MakeColourClip(clip, {"red", "lime", "blue"}, GetParam()));
    auto g = FrameGrabber::Open(clip);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Width(), 64);
    EXPECT_EQ(g->Height(), 48);
    // The length may be off by up to 0.15 s, so the test does not depend on how a container rounds
    // the last frame's end.
    EXPECT_NEAR(g->Duration(), 3.0, 0.15);
    // Forward, backward, on a frame boundary, and past the end.
    const struct {
        double t;
        char colour;
    } steps[] = {{0.5, 'r'}, {1.5, 'g'}, {2.5, 'b'}, {0.2, 'r'}, {0.95, 'r'}, {1.0, 'g'},
                 {2.05, 'b'}, {1.95, 'g'}, {99, 'b'}, {0, 'r'}, {-4, 'r'}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.t);
        g->Seek(s.t);
        auto frame = g->Grab();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->Width(), 64);
        EXPECT_EQ(frame->Height(), 48);
        // (32, 24) is the centre of the 64x48 frame. Only the dominant colour is compared, as
        // these codecs are lossy and do not return the exact source value.
        EXPECT_EQ(Dominant(frame->PixelAt(32, 24)), s.colour);
    }
    // Position() reports the clamped time, not the requested one: 99 becomes the duration and -4
    // becomes 0.
    g->Seek(99);
    EXPECT_DOUBLE_EQ(g->Position(), g->Duration());
    g->Seek(-4);
    EXPECT_EQ(g->Position(), 0);
}

// The strings are encoder arguments. The first two sets put key frames up to 7 or 12 frames apart,
// so a seek has to decode forward from an earlier one. B-frames in the second also make decoding
// order differ from display order. In mjpeg each frame stands alone.
INSTANTIATE_TEST_SUITE_P(Codecs, FrameGrabberCodecs,
                         ::testing::Values(std::vector<std::string>{"-c:v", "mpeg4", "-q:v", "2", "-g", "7"},
                                           std::vector<std::string>{"-c:v", "libx264", "-bf", "3", "-g", "12"},
                                           std::vector<std::string>{"-c:v", "mjpeg", "-q:v", "2"}));

TEST(FrameGrabber, SameTimeSamePixelsAndScaling) {
    TempDir dir;
    const std::string clip = dir.file("test.mkv");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, {.seconds = 3, .width = 160, .height = 120}));
    auto a = FrameGrabber::Open(clip);
    auto b = FrameGrabber::Open(clip);
    ASSERT_TRUE(a && b);
    a->Seek(2.0);
    auto fa = a->Grab();
    // Grabbing at 0.3 leaves b's decoder early in the clip, so the two grabbers come to 2.0 by
    // different routes.
    b->Seek(0.3);
    ASSERT_TRUE(b->Grab());
    b->Seek(2.0);  // reached by decoding on rather than by a seek
    auto fb = b->Grab();
    ASSERT_TRUE(fa && fb);
    EXPECT_EQ(std::memcmp(fa->Bits(), fb->Bits(), fa->ByteSize()), 0);
    // No new Seek is needed: the grabber still stands at 2.0, and Grab with a size scales that
    // picture, here to a quarter of 160x120 on each side.
    auto small = a->Grab(40, 30);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->Width(), 40);
    EXPECT_EQ(small->Height(), 30);
}

TEST(FrameGrabber, NoVideoNoFrames) {
    TempDir dir;
    const std::string audio = dir.file("tone.wav");
    ASSERT_TRUE(vyx::testing::MakeClip(audio, {.seconds = 1, .video = false}));
    EXPECT_FALSE(FrameGrabber::Open(audio));
    EXPECT_FALSE(FrameGrabber::Open(dir.file("missing.mp4")));
    EXPECT_FALSE(FrameGrabber::Open(dir.path()));
    EXPECT_FALSE(FrameGrabber::Open(""));
    {
        // The stream has its own block so that its destructor flushes and closes the file before
        // Open reads it.
        std::ofstream junk(dir.file("junk.mp4"), std::ios::binary);
        // The bytes are the same on each run (0, 239, 222, ...), so a failure can be repeated.
        for (int i = 0; i < 5000; ++i) junk.put(static_cast<char>((i * 7919) & 0xFF));
    }
    EXPECT_FALSE(FrameGrabber::Open(dir.file("junk.mp4")));
}

// A grabber that takes over another's probe gives that grabber's size,
// duration and frames, in containers with and without an index; a model
// the file does not fit is ignored.
TEST(FrameGrabber, ModelledGrabberSkipsTheProbeAndGivesTheSameFrames) {
    TempDir dir;
    const struct {
        const char* name;
        std::vector<std::string> codec;
    } clips[] = {{"a.mp4", {"-c:v", "libx264", "-bf", "3", "-g", "12"}},
                 {"a.mkv", {"-c:v", "libx264", "-bf", "2", "-g", "9"}},
                 {"a.ts", {"-c:v", "mpeg2video", "-q:v", "3", "-g", "6"}},
                 {"a.avi", {"-c:v", "mpeg4", "-q:v", "3", "-g", "7"}}};
    for (const auto& c : clips) {
        SCOPED_TRACE(c.name);
        const std::string clip = dir.file(c.name);
        ASSERT_TRUE(MakeColourClip(clip, {"red", "lime", "blue"}, c.codec, 96, 64));
        auto probed = FrameGrabber::Open(clip, 1);
        ASSERT_TRUE(probed);
        // The third argument passes on what the first grabber found out about the file.
        auto modelled = FrameGrabber::Open(clip, 1, probed->Model());
        ASSERT_TRUE(modelled);
        EXPECT_EQ(modelled->Width(), probed->Width());
        EXPECT_EQ(modelled->Height(), probed->Height());
        EXPECT_DOUBLE_EQ(modelled->Duration(), probed->Duration());
        // The times jump back and forth and end past the clip, so agreement is checked after
        // backward seeks and at the clamped end too.
        for (double t : {2.45, 0.0, 1.05, 0.55, 2.95, 99.0}) {
            SCOPED_TRACE(t);
            probed->Seek(t);
            modelled->Seek(t);
            auto a = probed->Grab(), b = modelled->Grab();
            ASSERT_TRUE(a && b);
            EXPECT_DOUBLE_EQ(modelled->Position(), probed->Position());
            // Both grabbers decode the same stream, so the pictures must match byte for byte, not
            // just in colour.
            EXPECT_EQ(std::memcmp(a->Bits(), b->Bits(), a->ByteSize()), 0);
        }
    }
    auto video = FrameGrabber::Open(dir.file("a.mp4"));
    const std::string audio = dir.file("tone.wav");
    ASSERT_TRUE(vyx::testing::MakeClip(audio, {.seconds = 1, .video = false}));
    // A model from a clip with video does not make an audio file acceptable.
    EXPECT_FALSE(FrameGrabber::Open(audio, 1, video->Model()));
    // The model describes an H.264 stream in MP4, while this file is MPEG-4 in AVI. Both clips are
    // 96 wide, so the green at 1.5 s is the stronger sign that the file was decoded by its own
    // properties.
    auto other = FrameGrabber::Open(dir.file("a.avi"), 1, video->Model());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Width(), 96);
    other->Seek(1.5);
    auto frame = other->Grab();
    ASSERT_TRUE(frame);
    EXPECT_EQ(Dominant(frame->PixelAt(48, 32)), 'g');
}

// A file is probed once while it stays as it was; put another in its place
// and the next grabber probes that one.
TEST(FrameGrabber, AnUnchangedFileIsProbedOnceAndAReplacedOneAgain) {
    TempDir dir;
    const std::string clip = dir.file("clip.mp4");
    ASSERT_TRUE(MakeColourClip(clip, {"red", "lime", "blue"}, {"-c:v", "libx264", "-bf", "3", "-g", "12"}));
    // The counter is static and other tests raise it as well, so only the difference from here on
    // counts.
    const std::size_t before = FrameGrabber::Probes();
    auto first = FrameGrabber::Open(clip);
    auto second = FrameGrabber::Open(clip);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(FrameGrabber::Probes(), before + 1);
    EXPECT_EQ(second->Width(), first->Width());
    EXPECT_DOUBLE_EQ(second->Duration(), first->Duration());
    for (double t : {1.5, 0.2, 2.9}) {
        SCOPED_TRACE(t);
        first->Seek(t);
        second->Seek(t);
        auto a = first->Grab(), b = second->Grab();
        ASSERT_TRUE(a && b);
        EXPECT_EQ(std::memcmp(a->Bits(), b->Bits(), a->ByteSize()), 0);
    }

    const std::string other = dir.file("other.mkv");
    ASSERT_TRUE(MakeColourClip(other, {"blue", "red"}, {"-c:v", "mpeg4", "-q:v", "2"}, 96, 64));
    // The path stays the same while the file behind it changes to one with another width, length
    // and order of colours. An answer remembered by path alone would show up in the checks below.
    ASSERT_EQ(std::rename(other.c_str(), clip.c_str()), 0);
    auto replaced = FrameGrabber::Open(clip);
    ASSERT_TRUE(replaced);
    // One probe for the first file and one for its replacement; the second Open above added none.
    EXPECT_EQ(FrameGrabber::Probes(), before + 2);
    EXPECT_EQ(replaced->Width(), 96);
    EXPECT_NEAR(replaced->Duration(), 2.0, 0.15);
    replaced->Seek(1.5);
    auto frame = replaced->Grab();
    ASSERT_TRUE(frame);
    // At 1.5 s the old clip was green and the new one is red.
    EXPECT_EQ(Dominant(frame->PixelAt(48, 32)), 'r');
    EXPECT_FALSE(FrameGrabber::Open(dir.file("gone.mp4")));
}

TEST(FrameGrabber, TruncatedClipNeverCrashes) {
    TempDir dir;
    const std::string clip = dir.file("whole.avi");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, {.seconds = 4, .width = 160, .height = 120}));
    std::ifstream in(clip, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cut = dir.file("cut.avi");
    // The temporary stream closes at the end of this statement, so the cut file is complete on
    // disk before Open. AVI normally keeps its index after the frames, so the first half lacks it.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    auto g = FrameGrabber::Open(cut);
    if (!g) return;  // refusing the file is as good as a frame
    for (double t : {0.0, 1.0, 3.5, 10.0}) {
        g->Seek(t);
        // No frame is an accepted result, since the later times lie in the part cut off. A frame
        // that does come must have the full width.
        if (auto f = g->Grab()) {
            EXPECT_EQ(f->Width(), 160);
        }
    }
}

}  // namespace

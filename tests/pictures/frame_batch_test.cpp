// Frames decoded side by side, and with non-reference frames skipped, are the
// frames an every-frame grabber gives at the same times: on a clip whose
// keyframes are ten seconds apart, with B-frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/ffmpegx.h"
#include "engine/pictures/thumbnail_layout.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/media/frame_batch.h"
#include "platform/media/frame_grabber.h"
#include "tests/support/test_media.h"

using vyx::platform::media::FrameBatch;
using vyx::platform::media::FrameGrabber;
using vyx::testing::TempDir;

namespace {

// testsrc carries a moving counter, so frames a few apart differ.
bool MakeLongGopClip(const std::string& path) {
    // At 25 frames a second, 250 frames between keyframes are ten seconds, which puts them at 0,
    // 10 and 20. The minimum distance and the disabled scene detection keep the encoder from
    // adding others; the keyframe table below depends on that.
    return vyx::testing::RunQuiet({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                   "testsrc=size=160x120:rate=25:duration=24", "-c:v", "libx264", "-preset",
                                   "veryfast", "-g", "250", "-keyint_min", "250", "-sc_threshold", "0", "-bf", "3",
                                   "-pix_fmt", "yuv420p", path}) == 0;
}

// The sizes are compared first, so the loops read no pixel outside either picture.
bool SamePixels(const vyx::platform::draw::Dib& a, const vyx::platform::draw::Dib& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.PixelAt(x, y) != b.PixelAt(x, y)) return false;
    return true;
}

// Jumps forward and back across keyframes, then every frame of two seconds
// of two stretches in turn, so that each is reached by a seek (some of them
// are frames that nothing refers to).
std::vector<double> Times() {
    // A frame lasts 0.04 seconds, and the loop's times lie 0.01 past a frame's start, clear of
    // rounding: 12.01 falls in frame 300, which begins at 12.00. Alternating between 12 and 1
    // seconds makes each step cross the keyframe at 10.
    std::vector<double> t = {0.0, 1.3, 4.52, 9.96, 10.0, 10.04, 13.7, 19.99, 23.9, 2.2, 18.0};
    for (int k = 0; k < 50; ++k) {
        t.push_back(12.01 + 0.04 * k);
        t.push_back(1.01 + 0.04 * k);
    }
    return t;
}
// The batch and the comparison loop use this one list, so index i means the same time in both.
const std::vector<double> kTimes = Times();

}  // namespace

TEST(FrameBatch, GivesTheFramesOfAnEveryFrameGrabber) {
    TempDir dir;
    const std::string clip = dir.file("gop.mp4");
    ASSERT_TRUE(MakeLongGopClip(clip));
    auto reference = FrameGrabber::Open(clip);
    auto skipping = FrameGrabber::Open(clip);
    // Every frame counts as costly: each far target is decoded a second time
    // from its keyframe, on three threads.
    auto threaded = FrameGrabber::Open(clip, 3);
    ASSERT_TRUE(reference && skipping && threaded);
    // The reference decodes every frame, and the huge cost limit below means no frame counts as
    // costly, so nothing is handed to threads. The others differ from it in skipping or in
    // threading and are measured against it.
    reference->SetSkipNonReference(false);
    reference->SetCostlyFrameSeconds(1e9);
    threaded->SetCostlyFrameSeconds(0);

    // The size must equal the one passed to Grab below, since pictures of different sizes never
    // compare as equal.
    FrameBatch batch(clip, kTimes, 80, 60, 3);
    ASSERT_EQ(batch.Count(), kTimes.size());
    for (std::size_t i = 0; i < kTimes.size(); ++i) {
        SCOPED_TRACE(kTimes[i]);
        // All three grabbers get the same seeks in the same order, because how a target is reached
        // depends on where the grabber stood before.
        reference->Seek(kTimes[i]);
        auto expected = reference->Grab(80, 60);
        skipping->Seek(kTimes[i]);
        auto skipped = skipping->Grab(80, 60);
        threaded->Seek(kTimes[i]);
        auto moved = threaded->Grab(80, 60);
        std::optional<FrameBatch::Frame> f;
        // An empty optional means that the frame is not ready yet, so the loop asks again. A frame
        // that could not be decoded does arrive, but with an empty picture, which the ASSERT below
        // tells apart.
        while (!(f = batch.Take(i, std::chrono::milliseconds(1000)))) {
        }
        ASSERT_TRUE(expected && skipped && moved && f->picture);
        EXPECT_TRUE(SamePixels(*expected, *moved)) << "moving the decoding to threads changed the picture";
        EXPECT_DOUBLE_EQ(f->position, reference->Position());
        EXPECT_TRUE(SamePixels(*expected, *skipped)) << "skipping non-reference frames changed the picture";
        EXPECT_TRUE(SamePixels(*expected, *f->picture)) << "the batch gave another frame";
    }
    EXPECT_FALSE(batch.Take(kTimes.size(), std::chrono::milliseconds(0))) << "no frame past the last time";
}

// Frames of a variable rate: three stretches are cut out, so a frame nothing
// refers to shows on for up to 1.5 seconds after itself, and targets within a
// gap are reached both by seeks and by decoding on.
TEST(FrameBatch, SkippingHoldsAcrossTheGapsOfAVariableRate) {
    TempDir dir;
    const std::string clip = dir.file("vfr.mp4");
    // The filter drops frames 40 to 52, 101 to 103 and 150 to 187. Frame 39, at 1.56 seconds,
    // therefore shows until frame 53 at 2.12, and frame 149, at 5.96, until frame 188 at 7.52. The
    // vfr setting keeps these gaps instead of filling them with repeats.
    ASSERT_TRUE(vyx::testing::RunQuiet(
        {"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
         "testsrc=size=160x120:rate=25:duration=8", "-vf",
         "select='not(between(n\\,40\\,52))*not(between(n\\,101\\,103))*not(between(n\\,150\\,187))'", "-vsync",
         "vfr", "-c:v", "libx264", "-preset", "veryfast", "-g", "250", "-x264-params", "b-adapt=0:bframes=3",
         "-pix_fmt", "yuv420p", clip}) == 0);
    // One thread for both, so skipping is the only difference between the two grabbers.
    auto reference = FrameGrabber::Open(clip, 1);
    auto skipping = FrameGrabber::Open(clip, 1);
    ASSERT_TRUE(reference && skipping);
    reference->SetSkipNonReference(false);
    std::vector<double> times = {1.9, 1.56, 2.11, 7.3, 6.01, 4.1, 1.6, 5.99, 7.47, 7.49};
    // Steps of 0.03 are shorter than a frame, so these runs move slowly forward through the first
    // and last gaps and ask for some frames more than once. The list before them jumps about and
    // forces seeks.
    for (int k = 0; k < 45; ++k) times.push_back(1.3 + 0.03 * k);
    for (int k = 0; k < 60; ++k) times.push_back(5.8 + 0.03 * k);
    for (double t : times) {
        SCOPED_TRACE(t);
        reference->Seek(t);
        skipping->Seek(t);
        auto expected = reference->Grab(80, 60), got = skipping->Grab(80, 60);
        ASSERT_TRUE(expected && got);
        EXPECT_TRUE(SamePixels(*expected, *got)) << "skipping non-reference frames changed the picture";
    }
}

TEST(FrameBatch, KeyframesBeforeTimesFromTheIndex) {
    TempDir dir;
    const std::string clip = dir.file("gop.mp4");
    ASSERT_TRUE(MakeLongGopClip(clip));
    auto grabber = FrameGrabber::Open(clip);
    ASSERT_TRUE(grabber);
    // A time on a keyframe gives that keyframe: 10.0 gives 10, but 9.96, one frame earlier, gives
    // 0. Times past the end give the last keyframe and negative ones the first. The tolerance of
    // 0.02 is half a frame.
    const struct { double at, keyframe; } table[] = {
        {0, 0}, {4.52, 0}, {9.96, 0}, {10.0, 10}, {13.7, 10}, {23.9, 20}, {99, 20}, {-3, 0}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.at);
        const std::optional<double> k = grabber->KeyframeBefore(row.at);
        ASSERT_TRUE(k);
        EXPECT_NEAR(*k, row.keyframe, 0.02);
    }
    // A time that is not a number has no keyframe, not the first or the last one.
    EXPECT_FALSE(grabber->KeyframeBefore(std::nan("")));
}

TEST(FrameBatch, StopsEarlyAndMissingFilesGiveEmptyFrames) {
    TempDir dir;
    {
        // Constructing a batch on a file that does not exist does not fail. Each index still
        // delivers a frame, so a caller waiting in such a loop gets an answer.
        FrameBatch missing(dir.file("missing.mp4"), {1.0, 2.0}, 32, 24);
        for (std::size_t i = 0; i < 2; ++i) {
            std::optional<FrameBatch::Frame> f;
            while (!(f = missing.Take(i, std::chrono::milliseconds(1000)))) {
            }
            EXPECT_FALSE(f->picture);
        }
    }
    const std::string clip = dir.file("gop.mp4");
    ASSERT_TRUE(MakeLongGopClip(clip));
    // Each of the forty targets lies almost ten seconds after its keyframe, so finishing them all
    // would take noticeable decoding.
    FrameBatch batch(clip, std::vector<double>(40, 9.9), 32, 24, 2);
    batch.Stop();  // the destructor then waits for two short workers, not forty frames
}

TEST(FrameBatch, SheetCellsAreTheGrabbersFrames) {
    TempDir dir;
    const std::string clip = dir.file("gop.mp4");
    ASSERT_TRUE(MakeLongGopClip(clip));
    vyx::engine::FFmpegX engine;
    std::string out = dir.file("sheet.png");
    const int columns = 3, rows = 2, spacing = 8, maxWidth = 0;
    ASSERT_TRUE(engine.Screenshot(out, clip, 5, "png", 90, columns, rows, spacing, maxWidth, 0, 0, 0xFFFFFF, 0x202020,
                                  "", false));

    namespace gdip = vyx::platform::draw::gdip;
    auto sheet = gdip::Bitmap::FromFile(out);
    ASSERT_TRUE(sheet);
    auto reference = FrameGrabber::Open(clip);
    ASSERT_TRUE(reference);
    reference->SetSkipNonReference(false);
    // The cell positions and times come from the engine's own layout functions, fed with the
    // values given to Screenshot. The two sets of arguments must stay in step, or the cells are
    // compared with the wrong frames.
    const auto layout = vyx::engine::pictures::ComputeSheetLayout(columns, rows, spacing, maxWidth, 0, 0,
                                                                  reference->Width(), reference->Height(), false);
    const std::vector<double> times = vyx::engine::pictures::SheetFrameTimes(columns * rows, 5, 0, 0,
                                                                             reference->Duration());
    const int cw = static_cast<int>(layout.cellWidth), ch = static_cast<int>(layout.cellHeight);
    for (int i = 0; i < columns * rows; ++i) {
        SCOPED_TRACE(i);
        reference->Seek(times[static_cast<std::size_t>(i)]);
        auto frame = reference->Grab(cw, ch);
        ASSERT_TRUE(frame);
        // Cells are filled row by row: with three columns, cell 4 is column 1 of row 1.
        const int x0 = static_cast<int>(layout.CellLeft(i % columns)), y0 = static_cast<int>(layout.CellTop(i / columns));
        int differing = 0;
        // Every third pixel in both directions is enough to tell frames apart. PNG loses nothing,
        // so the colours must match exactly; the mask drops the top byte, which is not colour.
        for (int y = 0; y < ch; y += 3)
            for (int x = 0; x < cw; x += 3)
                if ((sheet->GetPixel(x0 + x, y0 + y) & 0xFFFFFF) != (frame->PixelAt(x, y) & 0xFFFFFF)) ++differing;
        EXPECT_EQ(differing, 0);
    }
}

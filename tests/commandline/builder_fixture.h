// An engine with a known probe result and a known set of settings, and the
// pieces of the line those give, for the command-line builder's tests.
#pragma once

#include <string>

#include "engine/engine_settings.h"
#include "engine/ffmpegx.h"
#include "tests/support/engine_test_access.h"
#include "tests/support/test_media.h"

namespace vyx::engine {

namespace testing {

inline constexpr const char* kCore = "/t/ffmpeg.exe";

class BuilderFixture {
public:
    // A 640x480, 60 s AVI at 25 fps with 44100 Hz stereo sound; output 320x240
    // at 800K video, 128K audio, two threads, cut from 10 s to 70 s.
    BuilderFixture() {
        engine.SetFilename(source);
        s().Core = kCore;
        s().CoreStatus = 1;
        s().VideoWidth = 640;
        s().VideoHeight = 480;
        s().Duration = 60;
        s().SourceFormat = "avi";
        src().FrameRate = 25;
        src().AudioSampleRate = 44100;
        src().AudioChannels = 2;
        s().OutputDir = dir.path() + "/";
        s().UcaseNameSuffix = false;
        s().VideoSize = "320x240";
        s().VideoBitRate = 800;
        s().FrameRate = 25;
        s().AudioBitRate = 128;
        s().AudioSampleRate = 44100;
        s().AudioChannels = 2;
        s().MaxThreads = 2;
        s().TimeStartPoint = 10;
        s().TimeEndPoint = 70;
    }
    EngineSettings& s() { return FFmpegXTestAccess::Settings(engine); }
    SourceValues& src() { return FFmpegXTestAccess::Source(engine); }
    std::string Build(int pass = 0) { return engine.BuildCommandLine(pass); }
    std::string Out(const std::string& leaf) const { return dir.path() + "/" + leaf; }
    // The head of every line of the fixture's source.
    static std::string Head() { return std::string("\"") + kCore + "\" -v 1 -y -i \"/v/a.avi\" -ss 10 -t 60"; }

    vyx::testing::TempDir dir;
    std::string source = "/v/a.avi";
    FFmpegX engine;
};

}  // namespace testing
}  // namespace vyx::engine

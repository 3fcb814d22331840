// An engine set up for MEncoder lines: a tool path that is never started, a
// source in a temp folder, and the output in a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ffmpegx.h"
#include "tests/support/engine_test_access.h"
#include "tests/support/test_media.h"

namespace vyx::engine::testing {

inline constexpr const char* kCore = "/opt/vyx-tools/mencoder.exe";

inline void Touch(const std::string& path) { std::ofstream(path) << "x"; }

class MencoderLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        out = dir.path() + "/out";
        std::filesystem::create_directories(out);
        source = dir.file("clip.MKV");
        UseEngine(engine);
    }

    void UseEngine(FFmpegX& e) {
        FFmpegXTestAccess::Settings(e).Core = kCore;
        FFmpegXTestAccess::Settings(e).CoreStatus = 2;
        e.SetFilename(source);
        e.SetOutputDir(out);
        e.SetUcaseNameSuffix(false);
    }

    // The standard settings the table's rows are written for.
    void StandardSettings(FFmpegX& e) {
        e.SetVideoBitRate(800);
        e.SetVideoVBR(0);
        e.SetMaxThreads(2);
        e.SetVideoSize("640x480");
        e.SetFrameRate(30);
        e.SetAudioBitRate(160);
        e.SetAudioChannels(2);
        e.SetAudioSampleRate(44100);
    }

    std::string Head() const { return std::string("\"") + kCore + "\""; }
    std::string Tail(const std::string& extension) const {
        return " \"" + source + "\" -o \"" + out + "/clip." + extension + "\"";
    }

    vyx::testing::TempDir dir;
    std::string out;
    std::string source;
    FFmpegX engine;
};

}  // namespace vyx::engine::testing

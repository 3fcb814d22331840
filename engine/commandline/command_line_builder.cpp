// The builder's frame.
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/commandline/command_line_build.h"
#include "engine/commandline/option_sets.h"
#include "engine/commandline/output_frame.h"
#include "engine/commandline/user_command_line.h"
#include "engine/engine_file_services.h"
#include "platform/runtime/vb.h"
#include "engine/commandline/script_writers.h"
#include "platform/runtime/guarded_step.h"

namespace vyx::engine {

namespace {

// The CoreStatus value that selects MEncoder; with any other value the FFmpeg option set builds
// the line.
constexpr std::int32_t kMEncoderCore = 2;

void DeleteIfExists(const std::string& path) {
    if (!path.empty() && engine::FileExists(path)) ::unlink(path.c_str());
}

}  // namespace

// An empty base must give an empty stem: ".2pass" alone would be a prefix that belongs to no job,
// and DeletePassLogFiles relies on the empty result to stop.
std::string PassLogStem(const std::string& tempBase) {
    return tempBase.empty() ? std::string() : tempBase + ".2pass";
}

void DeletePassLogFiles(const std::string& tempBase) {
    const std::string stem = PassLogStem(tempBase);
    if (stem.empty()) return;
    try {
        // For the base "/tmp/job7" the folder is "/tmp" and the leaf "job7.2pass". That matches
        // "job7.2pass-0.log" and its ".mbtree" file, but not "job71.2pass".
        const std::filesystem::path folder = std::filesystem::path(stem).parent_path();
        const std::string leaf = std::filesystem::path(stem).filename().string();
        // With the error code, a folder that cannot be opened yields an empty loop, and one file
        // that cannot be removed does not stop the others.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.compare(0, leaf.size(), leaf) == 0) std::filesystem::remove(entry.path(), ec);
        }
    } catch (...) {
    }
}

// The steps hand values on through `b`, so their order matters: the script needs the frame size,
// the probe needs the tool input, and the option set needs the probed source and the statistics
// stem. The user command line comes last because it replaces the line the option set made.
void BuildCommandLine(EngineSettings& s, SourceValues& src, ScriptFiles& files, const ScriptServices& services,
                      const std::function<void(const std::string& toolInput)>& probe, CommandLineBuild& b) {
    GuardedStep([&] {
        if (b.pass == 2) s.Processing = true;
        // Both passes of one job read and write the same statistics.
        if (b.pass > 0) b.passLogStem = PassLogStem(files.tempBase);
    });
    GuardedStep([&] {
        const OutputFrame f =
            OutputFrameSize(s.VideoSize, s.VideoWidth, s.VideoHeight, s.AVSEnabled, s.AVSVideoRotate);
        b.outputWidth = f.width;
        b.outputHeight = f.height;
        b.sizeOption = f.sizeOption;
    });
    GuardedStep([&] {
        // For "a.avi|b.avi" the first source is "a.avi"; the script writer below still receives
        // the whole list.
        const auto bar = s.Filename.find('|');
        b.firstSource = bar == std::string::npos ? s.Filename : s.Filename.substr(0, bar);
    });
    GuardedStep([&] {
        if (s.AVSEnabled) {
            // These names still point at the files of an earlier build, so they have to be deleted
            // before files.script takes its new value.
            for (const std::string* f : {&files.script, &files.subtitle, &files.overallSubtitle, &files.caption})
                DeleteIfExists(*f);
            files.script = files.tempBase + ".avs";
            // Set before the script is written, so the tool input names the script even when the
            // writing step fails.
            b.toolInput = files.script;
            GuardedStep([&] {
                WriteAviSynthScript(s, files, services, s.Filename, files.script, b.outputWidth, b.outputHeight);
            });
        } else {
            b.toolInput = b.firstSource;
        }
    });
    // What the option sets read of the source now describes the tool's input.
    GuardedStep([&] {
        if (probe) probe(b.toolInput);
    });

    GuardedStep([&] {
        if (s.CoreStatus == kMEncoderCore) engine::BuildMEncoderOptions(s, src, b);
        else engine::BuildFFmpegOptions(s, src, b);
    });

    GuardedStep([&] {
        // Without a user command line, the line from the option set stands.
        if (s.CommandLine.empty()) return;
        const bool given = !b.givenCommand.Empty() && b.givenCommand.Text() == s.CommandLine;
        // Every name begins with '#': a line without one has nothing to fill.
        const auto hasName = [](std::string_view text) { return text.find('#') != std::string_view::npos; };
        const bool names = hasName(s.CommandLine) || (given && std::ranges::any_of(b.givenCommand.Arguments(), hasName));
        PlaceholderValues values;
        // The values are read after the option set has run, so they reflect what it changed in the
        // settings. With a PadBorder above 0 the height is passed as "-3" in place of the computed
        // number.
        if (names) values = {
            {"#VideoWidth#", vb::CStr(b.outputWidth)},
            {"#VideoHeight#", s.PadBorder > 0 ? std::string("-3") : vb::CStr(b.outputHeight)},
            {"#VideoBitRate#", vb::CStr(s.VideoBitRate)},
            {"#VideoVBR#", vb::CStr(s.VideoVBR)},
            {"#VideoFrameRate#", vb::CStr(s.FrameRate)},
            {"#AudioBitRate#", vb::CStr(s.AudioBitRate)},
            {"#AudioQuality#", vb::CStr(s.AudioQuality)},
            {"#AudioSampleRate#", vb::CStr(s.AudioSampleRate)},
            {"#AudioChannels#", vb::CStr(s.AudioChannels)},
            {"#InputFileName#", b.toolInput},
            {"#OutputFileName#", s.OutputFileName},
        };
        if (given) {
            // Each argument is filled on its own, so a path with spaces put in for
            // "#OutputFileName#" stays inside its one argument.
            std::vector<std::string> args = b.givenCommand.Arguments();
            for (std::string& a : args) a = FillPlaceholders(a, values);
            b.line = ToolCommand(FillPlaceholders(s.CommandLine, values), std::move(args));
        } else {
            b.line = FillUserCommandLine(s.CommandLine, values);
        }
    });
}

}  // namespace vyx::engine

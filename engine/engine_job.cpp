// One job: the checks, the choice of job kind and the tool passes.
#include <unistd.h>

#include "app/time_routines.h"
#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"
#include "engine/tool_io.h"
#include "engine/commandline/command_line_build.h"
#include "engine/commandline/disc_source.h"
#include "platform/files/file_info.h"

namespace vyx::engine {

bool FFmpegX::IsPictureFormat() const {
    const std::string& f = s_.ForceFormat;
    return f == "jpg" || f == "jpeg" || f == "png" || f == "tif" || f == "tiff" || f == "bmp";
}

std::string FFmpegX::PictureOutputName() const {
    if (!s_.ForceOutputFileName.empty()) return RenameExists(s_.ForceOutputFileName);
    std::string folder = s_.OutputDir.empty() ? engine::cPath(engine::GetFileString(sourceFile_, "/", 0))
                                              : engine::cPath(s_.OutputDir);
    const std::string base =
        s_.CustomFileName.empty() ? engine::GetFileString(sourceFile_, ".", 0) : s_.CustomFileName;
    // The base name is one file name: a separator in it would leave the folder.
    std::string safeBase = s_.FileNameAddStringBefore + base + s_.FileNameAddStringAfter;
    std::erase(safeBase, '/');
    return RenameExists(folder + safeBase + "." + s_.ForceFormat);
}

void FFmpegX::StartProcess() {
    if (s_.Processing) {
        RaiseMessage(Error, EngineMessage::AlreadyRunning);
        return;
    }
    s_.StartTime = modMain::ClockText();
    s_.EndTime.clear();

    if (s_.CommandLine.empty()) {
        if (s_.Filename.empty()) {
            RaiseMessage(Error, EngineMessage::NoSource);
            return;
        }
        const bool drive = IsDiscSource(sourceFile_);
        // Asked with a bounded wait: a share that stopped answering holds
        // up no window.
        const platform::files::SourceKind kind =
            drive ? platform::files::SourceKind::Regular : platform::files::SourceKindOf(sourceFile_);
        if (kind == platform::files::SourceKind::Missing) {
            RaiseMessage(Error, EngineMessage::SourceMissing);
            return;
        }
        // A tool would wait for a pipe's writer for ever.
        if (kind != platform::files::SourceKind::Regular) {
            RaiseMessage(Error, kind == platform::files::SourceKind::NotRegular ? EngineMessage::SourceNotRegular
                                                                                : EngineMessage::SourceNoAnswer);
            return;
        }
        if (!s_.OutputDir.empty()) {
            if (!engine::DirectoryExists(s_.OutputDir)) {
                RaiseMessage(Error, EngineMessage::OutputDirMissing);
                return;
            }
        } else {
            RaiseMessage(InfoString, EngineMessage::NoOutputDir);
        }
    }

    s_.Processing = true;

    const bool picture = IsPictureFormat();
    if (picture && IsFileOfKind(sourceFile_, ImageFile)) {
        s_.OutputFileName = PictureOutputName();
        try {
            ConvertImage(sourceFile_, s_.OutputFileName, s_.ForceFormat, s_.ImageSize, s_.ImageQuality, 24, 6, 0, 0,
                         true, false);
        } catch (...) {
        }
        if (!engine::FileExists(s_.OutputFileName)) RaiseMessage(Error, EngineMessage::OutputNotCreated);
        else if (GetFileSizeBytes(s_.OutputFileName) >= 1) Raise(Complete, s_.OutputFileName);
        else RaiseMessage(Error, EngineMessage::OutputTooSmall);
        s_.Processing = false;
        return;
    }

    if (s_.CommandLine.empty() && !engine::FileExists(s_.Core)) {
        RaiseMessage(Error, EngineMessage::NoCore);
        s_.Processing = false;
        return;
    }
    // A tool that did not answer its recognition is not run with a guessed
    // dialect: the job says so instead of failing on a wrong command line.
    if (!s_.OnlyUseExtCommandLine && coreTimedOut_ && s_.CoreStatus == 0) {
        Raise(Error, CoreNoAnswerText(s_.Core, toolAnswerLimit_));
        s_.Processing = false;
        return;
    }

    if (s_.AVSEnabled) {
        if (!engine::FileExists(WindowsSystemDirectory() + "avisynth.dll")) {
            RaiseMessage(Error, EngineMessage::NoAviSynth);
            s_.Processing = false;
            return;
        }
        const bool needsFilter = (s_.AVSSubtitleEnableLogo && !s_.AVSSubtitleStringLogo.empty()) ||
                                 s_.AVSEnableSubtitle ||
                                 (s_.AVSSubtitleEnableBanner && !s_.AVSSubtitleStringBanner.empty());
        if (needsFilter && !engine::FileExists(s_.AVSVSFilterPath)) {
            RaiseMessage(Error, EngineMessage::NoVSFilter);
            s_.Processing = false;
            return;
        }
    }

    if (picture && s_.VideoWidth >= 1 && s_.VideoHeight >= 1) {
        cancelRequested_ = false;
        s_.OutputFileName = PictureOutputName();
        try {
            std::string out = s_.OutputFileName;
            VistrelScreenshot(out, sourceFile_, s_.TimeStartPoint, s_.ForceFormat, s_.ImageQuality);
        } catch (...) {
        }
        s_.Processing = false;
        return;
    }

    cancelRequested_ = false;
    if (s_.OnlyUseExtCommandLine) {
        // The user's line runs as written: its own words, no placeholders filled.
        RunConsoleProcess(ToolArguments(s_.CommandLine));
        return;
    }

    // A failing build leaves the line as far as it got; the run reports.
    auto runPass = [this](std::int32_t pass) {
        try {
            BuildCommandLine(pass, 0, "");
        } catch (...) {
        }
        const std::vector<std::string> args = CommandLineArguments();
        if (const std::string gap = KnownToolGap(args); !gap.empty()) {
            toolFailed_ = true;
            Raise(Error, gap);
            return;
        }
        RunConsoleProcess(args);
    };
    if (!s_.Twopass) {
        runPass(0);
    } else {
        runPass(1);
        if (engine::FileExists(s_.OutputFileName)) ::unlink(s_.OutputFileName.c_str());
        DoEvents();
        // A first pass that failed leaves nothing a second could build on.
        if (!cancelRequested_ && !toolFailed_) runPass(2);
        engine::DeletePassLogFiles(tempFileBase_);
    }

    // A failed or stopped run has no video to take the picture from.
    if (s_.ForceFormat == "psp" && s_.CoreStatus == 1 && !toolFailed_ && !cancelRequested_ &&
        engine::FileExists(s_.OutputFileName)) {
        // The portable player shows this picture beside the video.
        try {
            std::string thumb = GetFileString(s_.OutputFileName, ".", 2) + ".thm";
            Screenshot(thumb, s_.OutputFileName, 5, "jpg", 100, 1, 1, 0, 0, 160, 120, 0, 0xFFFFFF, "", false);
        } catch (...) {
        }
    }
    s_.Processing = false;
}

}  // namespace vyx::engine

// Runs one tool command line as a child process and reports its console text.
#include "engine/ffmpegx.h"

namespace vyx::engine {

void FFmpegX::RunConsoleProcess(const std::string&) {
    Raise(Starting, sourceFile_);
    Raise(EngineStatus::Processing, sourceFile_);
    RaiseMessage(Error, EngineMessage::ProcessFailed);
    s_.Processing = false;
}

void FFmpegX::CancelProcess() {
    if (!s_.Processing) {
        RaiseMessage(Error, EngineMessage::NotRunning);
        return;
    }
    SendKeyToDos("q");
    DoEvents();
    cancelRequested_ = true;
}

std::int32_t FFmpegX::SendKeyToDos(std::string_view) { return 0; }

void FFmpegX::ParseConsoleOutput(std::string& chunk) { chunk.clear(); }

}  // namespace vyx::engine

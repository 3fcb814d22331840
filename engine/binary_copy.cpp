// The binary copy of a line "Copy /b a+b out": the engine concatenates the
// inputs itself, with the events of a tool run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"
#include "engine/tool_failure.h"
#include "platform/files/temp_files.h"

namespace vyx::engine {

namespace {

constexpr std::size_t kBlock = 1 << 20;

// A write may take fewer bytes than asked, so the rest is offered again until n reaches 0. An
// interrupted call is repeated. On false, errno still holds the cause, and callers must read it
// before any other call.
bool WriteAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return false;
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

bool FFmpegX::IsBinaryCopyLine(const std::vector<std::string>& a) {
    return a.size() >= 2 && vb::LCase(a[0]) == "copy" && vb::LCase(a[1]) == "/b";
}

// The result tells whether the line was taken as a copy, not whether the copy worked: a failure or
// a cancel also returns true, and a failure leaves its cause in copyFailure_.
bool FFmpegX::RunBinaryCopy(const std::vector<std::string>& a) {
    // Inputs joined by "+" (as their own words or inside one), the output last.
    std::vector<std::string> inputs;
    // The last word is the output and is left out, so "copy /b a + b out" gives the inputs a and
    // b.
    for (std::size_t i = 2; i + 1 < a.size(); ++i)
        if (a[i] != "+") inputs.push_back(a[i]);
    if (inputs.empty() || a.size() < 4) return false;
    const std::string output = a.back();

    std::uint64_t total = 0, done = 0;
    for (const auto& f : inputs) total += static_cast<std::uint64_t>(GetFileSizeBytes(f));
    const std::string folder = GetFileString(output, "/", 0);
    copyFailure_ = ToolFailure::None;
    // What failed first names the cause; a cancel is none.
    auto failed = [this](ToolFailure cause) {
        if (copyFailure_ == ToolFailure::None) copyFailure_ = cause;
        return false;
    };
    // rename cannot cross file systems, so the temporary file is made in the folder taken from the
    // output path. The output name changes only once the copy is complete.
    const auto temp = platform::files::CreateUniqueFile(cPath(folder), ".vyxcopy", ".part");
    if (!temp) return failed(WriteErrorCause(errno));

    bool ok = true;
    const int out = ::open(temp->c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ok = out >= 0 || failed(WriteErrorCause(errno));
    if (ok) ::fchmod(out, 0644);
    std::vector<char> buf(kBlock);
    for (std::size_t k = 0; ok && k < inputs.size(); ++k) {
        PipeChange("Copy " + inputs[k] + "\r\n");
        const int in = ::open(inputs[k].c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) {
            ok = failed(ToolFailure::SourceUnreadable);
            break;
        }
        for (;;) {
            const ssize_t r = ::read(in, buf.data(), buf.size());
            if (r < 0) ok = failed(ToolFailure::SourceUnreadable);
            // A read of 0 bytes is the end of this input; an error leaves the loop here too, with
            // its cause already stored.
            if (r <= 0) break;
            if (!WriteAll(out, buf.data(), static_cast<std::size_t>(r))) {
                ok = failed(WriteErrorCause(errno));
                break;
            }
            done += static_cast<std::uint64_t>(r);
            // Progress counts in units of 1024 bytes to fit 32 bits: 3221225472 bytes become
            // 3145728.
            ProgressChange(static_cast<std::int32_t>(done >> 10), static_cast<std::int32_t>(total >> 10), 0, "", "",
                           false);
            if (s_.Refresh) DoEvents();
            if (cancelRequested_) {
                ok = false;
                break;
            }
        }
        ::close(in);
    }
    // A delayed write error can first show at close. Testing ok last closes the file after a
    // failure too, without naming a second cause.
    if (out >= 0 && ::close(out) != 0 && ok) ok = failed(WriteErrorCause(errno));
    if (ok && std::rename(temp->c_str(), output.c_str()) != 0) ok = failed(WriteErrorCause(errno));
    if (!ok) ::unlink(temp->c_str());
    if (cancelRequested_) Raise(Canceled, sourceFile_);
    return true;
}

}  // namespace vyx::engine

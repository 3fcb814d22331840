/*
 * Runs one tool from start to reaped exit status. The input is written and closed first, then
 * output is gathered in short reads until it closes, fails or the deadline passes. The same
 * deadline, counted from after the input is written, also limits the final wait for the exit.
 */
#include "platform/process/capture.h"

#include <algorithm>

namespace vyx::platform::process {

CaptureResult CaptureOutput(const std::vector<std::string>& args, const CaptureOptions& options) {
    CaptureResult result;
    ChildProcess child;
    if (!child.Start(args, options.spawn)) return result;
    result.started = true;
    if (!options.input.empty()) child.WriteInput(options.input);
    child.CloseInput();

    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    const std::size_t chunk = options.chunkSize == 0 ? 256 : options.chunkSize;
    while (true) {
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            result.timedOut = true;
            child.Kill();
            break;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        // Short waits keep the idle callback coming about every 20 ms; with 7 ms left before the
        // deadline the wait is 7.
        auto wait = std::min(left, std::chrono::milliseconds(options.idle ? 20 : 200));
        ReadResult r = child.Read(chunk, wait);
        if (r.state == ReadState::Data) {
            // Reading goes on past the limit so that a full pipe does not block the tool. With a
            // limit of 100 and 90 bytes held, a read of 30 adds 10.
            if (result.output.size() < options.maxOutput)
                result.output.append(r.bytes, 0, std::min(r.bytes.size(), options.maxOutput - result.output.size()));
        } else if (r.state == ReadState::EndOfOutput || r.state == ReadState::Error) {
            break;
        }
        if (options.idle) options.idle();
    }
    // Output closed: the tool normally ends at once; one that keeps running
    // with its output closed gets the rest of the time-out.
    auto now = std::chrono::steady_clock::now();
    auto left = now < deadline ? std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now)
                               : std::chrono::milliseconds(0);
    auto st = child.Wait(left);
    if (!st) {
        result.timedOut = true;
        child.Kill();
        // No limit is needed here, as SIGKILL cannot be caught or ignored.
        st = child.Wait();
    }
    if (st) result.status = *st;
    return result;
}

}  // namespace vyx::platform::process

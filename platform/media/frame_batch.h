#pragma once
// The frames of one video at several times, decoded side by side on the
// machine's cores (each worker with a grabber and a decoder of its own, on
// threads of the process's WorkerPool) and taken in order by the caller, who
// keeps its windows alive meanwhile.
// Every frame is the one FrameGrabber gives at that time.
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw/dib.h"

namespace vyx::platform::media {

class FrameGrabber;

class FrameBatch {
public:
    struct Frame {
        draw::DibPtr picture;  // nullptr: no frame could be decoded at that time
        double position = 0;   // the time settled on (kept within the duration)
    };

    // Starts decoding at once; width x height as FrameGrabber::Grab takes it.
    // Times that decode from one keyframe are one worker's task, taken in
    // time order; the longest tasks go first. At most `workers` threads (0:
    // one per core), never more than tasks; cores no task needs go to the
    // tasks' decoders when their frames are costly. `plan` (a grabber of the
    // same file, used only here) saves opening one to read the keyframes,
    // and the workers take over its probe of the file.
    FrameBatch(const std::string& path, std::vector<double> times, int width, int height, unsigned workers = 0,
               const FrameGrabber* plan = nullptr);
    // The same, the plan's grabber (not used for a grab yet) taken over by
    // the worker of the longest task, which then starts without opening
    // the file again.
    FrameBatch(const std::string& path, std::vector<double> times, int width, int height, unsigned workers,
               std::unique_ptr<FrameGrabber> plan);
    // Stops the workers and waits until each has finished.
    ~FrameBatch();
    FrameBatch(const FrameBatch&) = delete;
    FrameBatch& operator=(const FrameBatch&) = delete;

    std::size_t Count() const;
    // Frame i (0-based) once it is decoded, waiting at most `wait`; nothing
    // yet when it is not ready. Each frame is handed over once.
    std::optional<Frame> Take(std::size_t i, std::chrono::milliseconds wait);
    // How many frames are decoded so far (taken or not).
    std::size_t Decoded() const;
    // Waits at most `wait` until more than `decoded` frames are decoded;
    // whether they are.
    bool WaitForMore(std::size_t decoded, std::chrono::milliseconds wait);
    // Workers finish the frame they are on and stop.
    void Stop();

private:
    void Start(const std::string& path, std::vector<double> times, int width, int height, unsigned workers,
               const FrameGrabber* plan);
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace vyx::platform::media

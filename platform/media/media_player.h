#pragma once
// Playback of one media file at a time, in the shape the preview player
// drives it: a synchronous open that loads the file paused, run, pause, seek,
// rate, an integer volume in hundredths of a decibel (0 full, negative
// quieter) and a balance of -10000..10000, the source facts, and a video
// window that is a child of the owner's window. Every call is made on the
// window thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/types.h"

namespace vyx::platform::media {

struct OpenRequest {
    std::string path;           // a local path, or a text holding "://" (a stream)
    std::string containerHint;  // a demuxer name such as "matroska"; empty: by content
};

enum class OpenOutcome {
    Loaded,      // the file is loaded and paused at its start
    Failed,      // the file could not be played
    TimedOut,    // no answer within the open's time limit
    Abandoned,   // the caller's pump asked to stop waiting
};

// Called while an open waits; returning false abandons the wait.
using PumpFunction = std::function<bool()>;

class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;

    // Stops what was loaded, clears every media fact, loads the file paused
    // and waits (running `pump`) for the answer.
    virtual OpenOutcome Open(const OpenRequest& request, const PumpFunction& pump) = 0;
    // Unloads the file; the facts read as nothing loaded.
    virtual void Stop() = 0;
    virtual bool Loaded() const = 0;

    virtual void Run() = 0;
    virtual void Pause() = 0;
    virtual bool Running() const = 0;

    // Seconds; 0 when unknown. At the end of the file the position is the duration.
    virtual double Duration() = 0;
    virtual double Position() = 0;
    virtual bool Seek(double seconds) = 0;  // exact
    virtual bool SetRate(double rate) = 0;

    virtual std::int32_t Volume() const = 0;
    virtual bool SetVolume(std::int32_t hundredthsDb) = 0;
    virtual std::int32_t Balance() const = 0;
    virtual bool SetBalance(std::int32_t balance) = 0;

    // Source video size (0, 0 without video) and the average frame time in
    // seconds (0 when none is known).
    virtual int VideoWidth() const = 0;
    virtual int VideoHeight() const = 0;
    virtual double AverageTimePerFrame() const = 0;
    // The width of one source pixel over its height (the sample aspect
    // ratio); 1 when the source states none or has no video.
    virtual double PixelAspect() const = 0;

    // The video window: a child of `owner`; mouse and key messages over it
    // reach `drain` in `drain`'s client coordinates. No window without video.
    virtual void SetVideoOwner(ui::Hwnd owner, ui::Hwnd drain) = 0;
    virtual bool SetVideoPosition(int left, int top, int width, int height) = 0;
    virtual ui::Hwnd VideoWindow() const = 0;
    virtual bool FullScreen() const = 0;
    virtual bool SetFullScreen(bool on) = 0;

    // Frames drawn into the video window since construction.
    virtual std::uint64_t FramesDrawn() const { return 0; }
};

// The sound output a real player uses: "pulse" when a server answers, else "null".
std::string DefaultAudioOutput();

struct MpvOptions {
    std::string audioOutput;   // empty: DefaultAudioOutput()
    bool untimed = false;      // benchmarks: decode and draw as fast as possible, no sound
    int openTimeoutMs = 10000;
};

// The libmpv player: one handle from construction to destruction, video
// drawn by the software renderer into the video window's surface.
std::unique_ptr<MediaPlayer> CreateMpvPlayer(const MpvOptions& options = {});

// Decides how the real player turns a path into what libmpv loads: local
// paths absolute (so no name acts as a protocol or an option), "://" texts
// as they are.
std::string MpvLoadTarget(const std::string& path);

}  // namespace vyx::platform::media

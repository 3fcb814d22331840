#pragma once
// Frames of a sheet decoded ahead: a few workers, each with a grabber of its
// own, seek and grab the cells' frames while the sheet loop draws them and
// raises its events in its own order. Taking a frame waits for it; the
// workers stop when the object goes.
#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/draw/dib.h"

namespace vyx::controls::player {

struct GrabbedFrame {
    platform::draw::DibPtr dib;  // null when the frame could not be decoded
    double position = 0;         // where the grabber stood for it
};

class FramesAhead {
public:
    FramesAhead(std::string path, std::vector<double> times, int width, int height, int workers);
    ~FramesAhead();
    FramesAhead(const FramesAhead&) = delete;
    FramesAhead& operator=(const FramesAhead&) = delete;

    // The frame of cell i (0-based), once.
    GrabbedFrame Take(std::size_t i);

private:
    void Work(std::size_t first, std::size_t step);

    std::string path_;
    std::vector<double> times_;
    int width_, height_;
    std::vector<std::promise<GrabbedFrame>> promises_;
    std::vector<std::future<GrabbedFrame>> futures_;
    std::atomic<bool> stop_{false};
    std::vector<std::thread> workers_;
};

}  // namespace vyx::controls::player

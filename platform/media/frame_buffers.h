#pragma once
// Picture buffers for a video decoder laid out as libavcodec's own, but not
// zeroed when new: the decoder writes every pixel of a frame it gives, and
// zeroing each new decoder's buffers cost a fifth of a thumbnail sheet.
#include <mutex>

#include "platform/media/picture_arena.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace vyx::platform::media {

class FrameBuffers {
public:
    FrameBuffers() = default;
    ~FrameBuffers();
    FrameBuffers(const FrameBuffers&) = delete;
    FrameBuffers& operator=(const FrameBuffers&) = delete;

    // Makes `dec` (not opened yet) take its picture buffers from here; this
    // object must outlive the decoder. Frames may outlive both.
    void Serve(AVCodecContext* dec);

private:
    static int GetBuffer(AVCodecContext* dec, AVFrame* frame, int flags);
    int Fill(AVCodecContext* dec, AVFrame* frame);
    void Reset();

    std::mutex lock_;
    PictureArena arena_;  // the pools are freed in the destructor body, before it
    AVBufferPool* pools_[4] = {};
    int width_ = 0, height_ = 0, format_ = -1;
    int linesize_[4] = {};
    std::size_t planeBytes_[4] = {};
};

}  // namespace vyx::platform::media

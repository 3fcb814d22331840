#include "platform/media/frame_buffers.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace vyx::platform::media {
namespace {
// The widest SIMD a decoder may use on a line (AVX-512); the extra bytes at
// a plane's end are what libavcodec's own buffers leave for reads past it.
constexpr int kStrideAlign = 64;
constexpr std::size_t kPlanePadding = 16 + kStrideAlign - 1;
}  // namespace

FrameBuffers::~FrameBuffers() { Reset(); }

void FrameBuffers::Reset() {
    // Buffers still held by frames are freed when those frames let go.
    for (AVBufferPool*& p : pools_) av_buffer_pool_uninit(&p);
    width_ = height_ = 0;
    format_ = -1;
}

void FrameBuffers::Serve(AVCodecContext* dec) {
    dec->opaque = this;
    dec->get_buffer2 = &FrameBuffers::GetBuffer;
}

int FrameBuffers::GetBuffer(AVCodecContext* dec, AVFrame* frame, int flags) {
    auto* self = static_cast<FrameBuffers*>(dec->opaque);
    // Audio, hardware frames and decoders that place their own pictures keep
    // libavcodec's buffers.
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    if (!self || dec->codec_type != AVMEDIA_TYPE_VIDEO || !(dec->codec->capabilities & AV_CODEC_CAP_DR1) || !desc ||
        (desc->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_PAL)) || dec->hw_frames_ctx)
        return avcodec_default_get_buffer2(dec, frame, flags);
    const int r = self->Fill(dec, frame);
    return r == 0 ? 0 : avcodec_default_get_buffer2(dec, frame, flags);
}

int FrameBuffers::Fill(AVCodecContext* dec, AVFrame* frame) {
    std::lock_guard<std::mutex> hold(lock_);  // frame threads ask at once
    if (frame->width != width_ || frame->height != height_ || frame->format != format_) {
        Reset();
        int w = frame->width, h = frame->height;
        int align[AV_NUM_DATA_POINTERS];
        avcodec_align_dimensions2(dec, &w, &h, align);
        const auto fmt = static_cast<AVPixelFormat>(frame->format);
        // Widen until every line starts aligned, as libavcodec does.
        int linesize[4] = {};
        for (bool aligned = false; !aligned; w += w & ~(w - 1)) {
            if (av_image_fill_linesizes(linesize, fmt, w) < 0) return -1;
            aligned = true;
            for (int ls : linesize) aligned = aligned && ls % kStrideAlign == 0;
        }
        ptrdiff_t strides[4];
        for (int i = 0; i < 4; ++i) strides[i] = linesize[i];
        std::size_t sizes[4] = {};
        if (av_image_fill_plane_sizes(sizes, fmt, h, strides) < 0) return -1;
        for (int i = 0; i < 4; ++i) {
            linesize_[i] = linesize[i];
            planeBytes_[i] = sizes[i];
            if (sizes[i] > 0) {
                pools_[i] = av_buffer_pool_init2(sizes[i] + kPlanePadding, &arena_, &PictureArena::PoolAlloc, nullptr);
                if (!pools_[i]) {
                    Reset();
                    return -1;
                }
            }
        }
        width_ = frame->width;
        height_ = frame->height;
        format_ = frame->format;
    }
    for (int i = 0; i < 4 && pools_[i]; ++i) {
        frame->buf[i] = av_buffer_pool_get(pools_[i]);
        if (!frame->buf[i]) {
            for (int k = 0; k < i; ++k) av_buffer_unref(&frame->buf[k]);
            return -1;
        }
        frame->data[i] = frame->buf[i]->data;
        frame->linesize[i] = linesize_[i];
    }
    frame->extended_data = frame->data;
    return 0;
}

}  // namespace vyx::platform::media

// Single frames of a video as picture objects, and pictures copied from a
// drawing surface.
#include <random>

#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"
#include "engine/pictures/thumbnail_layout.h"
#include "platform/draw/device_context.h"
#include "platform/draw/picture.h"
#include "platform/media/frame_grabber.h"

namespace vyx::engine {

namespace draw = platform::draw;

namespace {

double RandomTime(double duration) {
    // Seeded once and kept between calls, so successive calls go on through one sequence.
    static std::mt19937_64 generator{std::random_device{}()};
    // Written as a negation so that a NaN duration also gives 0, the start of the video.
    if (!(duration > 0)) return 0;
    return std::uniform_real_distribution<double>(0.0, duration)(generator);
}

}  // namespace

// Opens the file anew for each frame. A missing file or one that cannot be opened gives nullptr
// with no event; once the file is open, failing to get a picture also sends an Error status
// change.
std::shared_ptr<draw::Picture> FFmpegX::GetVideoFrame(const std::string& src_FileName, double cur_Position,
                                                      std::int32_t ImageMaxWidth) {
    try {
        if (!engine::FileExists(src_FileName)) return nullptr;
        auto grabber = platform::media::FrameGrabber::Open(src_FileName);
        if (!grabber) return nullptr;
        int w = 0, h = 0;
        pictures::FramePictureSize(grabber->Width(), grabber->Height(), ImageMaxWidth, w, h);
        // Exactly -1 asks for a random time within the duration; any other value goes to Seek as
        // it is.
        grabber->Seek(cur_Position == -1 ? RandomTime(grabber->Duration()) : cur_Position);
        draw::PicturePtr picture;
        // A side below 1 skips the grab and ends in the same GrabFailed event as a frame that
        // could not be read.
        if (w >= 1 && h >= 1) {
            if (auto frame = grabber->Grab(w, h)) picture = draw::Picture::FromDib(frame);
        }
        // The status member stays as it is; only the event tells.
        if (!picture) StatusChange(Error, MessageText(EngineMessage::GrabFailed));
        return picture;
    } catch (...) {
        return nullptr;
    }
}

// The area is copied into a bitmap of its own, so later drawing on hdcSrc does not change the
// picture. WidthSrc and HeightSrc are both the size of the area and the size of the result, so
// nothing is scaled.
std::shared_ptr<draw::Picture> FFmpegX::hDCToPicture(draw::DeviceContext& hdcSrc, std::int32_t LeftSrc,
                                                     std::int32_t TopSrc, std::int32_t WidthSrc,
                                                     std::int32_t HeightSrc) {
    try {
        auto bitmap = draw::DeviceContext::CreateCompatibleBitmap(WidthSrc, HeightSrc);
        if (!bitmap) return nullptr;
        draw::DeviceContext memory(bitmap);
        memory.BitBlt(0, 0, WidthSrc, HeightSrc, &hdcSrc, LeftSrc, TopSrc, draw::rop::SrcCopy);
        return draw::Picture::FromDib(bitmap);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace vyx::engine

#pragma once
// Memory for one decoder's pictures, cut from large stretches of address
// space that the kernel is asked to back with huge pages: each fresh small
// page costs a fault of its own (tens of microseconds on a virtual machine),
// and a decoder's pictures are megabytes, all written soon after they are
// given out.
#include <cstddef>
#include <mutex>

extern "C" {
#include <libavutil/buffer.h>
}

namespace vyx::platform::media {

class PictureArena {
public:
    PictureArena() = default;
    // Blocks still held live on; their stretch goes when the last one does.
    ~PictureArena();
    PictureArena(const PictureArena&) = delete;
    PictureArena& operator=(const PictureArena&) = delete;

    // A buffer of `size` bytes (64-byte aligned, contents undefined), or
    // nullptr. Usable from any thread; the buffer may outlive the arena.
    AVBufferRef* Get(std::size_t size);

    // For av_buffer_pool_init2: `opaque` is a PictureArena.
    static AVBufferRef* PoolAlloc(void* opaque, std::size_t size);

    struct Region;

private:
    std::mutex lock_;
    Region* current_ = nullptr;
};

}  // namespace vyx::platform::media

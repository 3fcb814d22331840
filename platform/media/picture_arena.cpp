/*
 * Hands out picture buffers by moving a mark forward through a large mapped region. Freed space is
 * not handed out again: a region counts its live blocks and is unmapped as a whole once it is
 * retired and the count is 0. Get takes the arena's lock and then the region's, while a free takes
 * only the region's, so buffers can be released from other threads and after the arena is gone.
 */
#include "platform/media/picture_arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace vyx::platform::media {
namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Address space reserved at a time; only what is written is ever backed.
constexpr std::size_t kRegionBytes = std::size_t{64} << 20;
constexpr std::size_t kAlign = 64;

// 100 rounded up to 64 gives 163 / 64 * 64 = 128; a multiple stays as it is.
std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }
}  // namespace

// One reserved stretch, unmapped once it is retired (full, or its arena
// gone) and its last block is freed.
struct PictureArena::Region {
    std::mutex lock;
    void* mapping = nullptr;
    std::size_t mappingBytes = 0;
    std::uint8_t* base = nullptr;  // huge-page aligned
    std::size_t bytes = 0, used = 0, live = 0;
    bool retired = false;

    static Region* Make(std::size_t atLeast) {
        const std::size_t bytes = RoundUp(std::max(atLeast, kRegionBytes), kHugePage);
        // One huge page extra leaves room to move the base up to a boundary: a mapping at 0x201000
        // gets its base at 0x400000, and all of `bytes` still fits behind it.
        const std::size_t mappingBytes = bytes + kHugePage;
        void* m = ::mmap(nullptr, mappingBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                         -1, 0);
        if (m == MAP_FAILED) return nullptr;
        auto* r = new (std::nothrow) Region();
        if (!r) {
            ::munmap(m, mappingBytes);
            return nullptr;
        }
        r->mapping = m;
        r->mappingBytes = mappingBytes;
        r->base = reinterpret_cast<std::uint8_t*>(RoundUp(reinterpret_cast<std::uintptr_t>(m), kHugePage));
        r->bytes = bytes;
        // Only a hint: without huge pages the stretch is ordinary memory.
        ::madvise(r->base, bytes, MADV_HUGEPAGE);
        return r;
    }
    // With the lock held; whether the region is to go.
    bool Done() const { return retired && live == 0; }
    void Unmap() {
        ::munmap(mapping, mappingBytes);
        delete this;
    }
    static void FreeBlock(void* opaque, std::uint8_t*) {
        auto* r = static_cast<Region*>(opaque);
        bool done = false;
        {
            std::lock_guard<std::mutex> hold(r->lock);
            --r->live;
            done = r->Done();
        }
        // Outside the guarded block, since Unmap deletes the region together with its mutex.
        if (done) r->Unmap();
    }
    static void Retire(Region* r) {
        if (!r) return;
        bool done = false;
        {
            std::lock_guard<std::mutex> hold(r->lock);
            r->retired = true;
            done = r->Done();
        }
        if (done) r->Unmap();
    }
};

PictureArena::~PictureArena() { Region::Retire(current_); }

AVBufferRef* PictureArena::PoolAlloc(void* opaque, std::size_t size) {
    return static_cast<PictureArena*>(opaque)->Get(size);
}

AVBufferRef* PictureArena::Get(std::size_t size) {
    if (size == 0) return nullptr;
    const std::size_t take = RoundUp(size, kAlign);
    std::lock_guard<std::mutex> hold(lock_);
    Region* r = current_;
    std::uint8_t* block = nullptr;
    if (r) {
        std::lock_guard<std::mutex> holdRegion(r->lock);
        if (r->bytes - r->used >= take) {
            block = r->base + r->used;
            r->used += take;
            ++r->live;
        }
    }
    if (!block) {
        // Made before the old region is retired, so a failed mapping leaves the arena as it was.
        Region* fresh = Region::Make(take);
        if (!fresh) return nullptr;
        Region::Retire(current_);
        current_ = r = fresh;
        std::lock_guard<std::mutex> holdRegion(r->lock);
        block = r->base;
        r->used = take;
        ++r->live;
    }
    AVBufferRef* buf = av_buffer_create(block, size, &Region::FreeBlock, r, 0);
    // Takes back the live count raised above; otherwise the region could never be unmapped.
    if (!buf) Region::FreeBlock(r, block);
    return buf;
}

}  // namespace vyx::platform::media

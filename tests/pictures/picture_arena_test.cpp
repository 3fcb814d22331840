// Memory for decoded pictures: aligned blocks that stay usable after the
// arena and across its stretches, and pools that draw on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "platform/media/picture_arena.h"

using vyx::platform::media::PictureArena;

namespace {

struct BufferUnref {
    void operator()(AVBufferRef* b) const { av_buffer_unref(&b); }
};
using Buffer = std::unique_ptr<AVBufferRef, BufferUnref>;

// Fills a block with a pattern of its own and tells whether it still holds it.
void Stamp(AVBufferRef* b, std::uint8_t seed) {
    for (std::size_t i = 0; i < b->size; i += 509) b->data[i] = static_cast<std::uint8_t>(seed + i);
    b->data[b->size - 1] = seed;
}
bool Holds(const AVBufferRef* b, std::uint8_t seed) {
    for (std::size_t i = 0; i < b->size; i += 509)
        if (b->data[i] != static_cast<std::uint8_t>(seed + i)) return false;
    return b->data[b->size - 1] == seed;
}

TEST(PictureArena, BlocksAreAlignedApartAndOutliveTheArena) {
    std::vector<Buffer> kept;
    {
        PictureArena arena;
        // Sizes of a 720p picture's planes, once one larger than a whole
        // stretch, and enough of them to run through several stretches.
        const std::size_t big = std::size_t{70} << 20;
        const std::size_t sizes[] = {1, 63, 921679, 230479, big, 230479};
        for (int round = 0; round < 40; ++round) {
            for (std::size_t size : sizes) {
                if (size == big && round != 7) continue;
                Buffer b(arena.Get(size));
                ASSERT_TRUE(b);
                EXPECT_EQ(b->size, size);
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b->data) % 64, 0u);
                Stamp(b.get(), static_cast<std::uint8_t>(kept.size()));
                if (size == big) continue;  // the big one goes at once
                kept.push_back(std::move(b));
            }
        }
        EXPECT_EQ(arena.Get(0), nullptr);
    }
    // Every block kept its own bytes: none overlaps another, and the
    // arena's end took no memory a block still uses.
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_TRUE(Holds(kept[i].get(), static_cast<std::uint8_t>(i)));
    // Freed in any order, from another thread.
    std::thread([&] {
        for (std::size_t i = 0; i < kept.size(); i += 2) kept[i].reset();
    }).join();
    kept.clear();
}

TEST(PictureArena, PoolsOfSeveralThreadsShareIt) {
    PictureArena arena;
    AVBufferPool* pool = av_buffer_pool_init2(100000, &arena, &PictureArena::PoolAlloc, nullptr);
    ASSERT_TRUE(pool);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([pool, t] {
            for (int i = 0; i < 50; ++i) {
                Buffer a(av_buffer_pool_get(pool)), b(av_buffer_pool_get(pool));
                ASSERT_TRUE(a && b);
                Stamp(a.get(), static_cast<std::uint8_t>(t * 2));
                Stamp(b.get(), static_cast<std::uint8_t>(t * 2 + 1));
                EXPECT_TRUE(Holds(a.get(), static_cast<std::uint8_t>(t * 2)));
                EXPECT_TRUE(Holds(b.get(), static_cast<std::uint8_t>(t * 2 + 1)));
            }
        });
    }
    for (auto& th : threads) th.join();
    av_buffer_pool_uninit(&pool);
}

}  // namespace

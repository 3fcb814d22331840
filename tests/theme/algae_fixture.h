// Shared pieces of the background tests: a scripted random source and a
// canvas over a fresh picture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/draw/dib.h"
#include "platform/runtime/vb_random.h"
#include "theme/algae_records.h"

namespace algae_test {

// Returns the given numbers in turn (cycling), counts the draws and ignores
// seeds (so a re-seeding call keeps the script).
class ScriptedRandom : public vyx::vb::RandomSource {
public:
    explicit ScriptedRandom(std::vector<float> values = {0.5f}) : values_(std::move(values)) {}
    float Next() override {
        const float v = values_[draws_ % values_.size()];
        ++draws_;
        return v;
    }
    void Seed(double) override { ++seeds_; }
    std::size_t Draws() const { return draws_; }
    int Seeds() const { return seeds_; }

private:
    std::vector<float> values_;
    std::size_t draws_ = 0;
    int seeds_ = 0;
};

// A bottom-up picture of w × h with a canvas over its memory, every pixel
// `fill` (0xAARRGGBB) and Backup a copy of it.
struct TestCanvas {
    std::shared_ptr<vyx::platform::draw::Dib> dib;
    modAlgae::AlgaeCanvas canvas;

    TestCanvas(int w, int h, std::uint32_t fill = 0xFF000000u) {
        dib = vyx::platform::draw::Dib::Create(w, h);
        const std::size_t n = static_cast<std::size_t>(w) * h;
        canvas.Pixels = modAlgae::PixelBytes(dib->Bits(), n);
        canvas.PixelValues = std::span<std::uint32_t>(reinterpret_cast<std::uint32_t*>(dib->Bits()), n);
        canvas.Width = w;
        canvas.Height = h;
        canvas.LastColumn = w - 1;
        canvas.LastRow = h - 1;
        for (auto& v : canvas.PixelValues) v = fill;
        canvas.Backup.assign(n + 1, 0);
        SyncBackup();
    }
    void SyncBackup() {
        for (std::size_t i = 0; i < canvas.PixelValues.size(); ++i) canvas.Backup[i] = canvas.PixelValues[i];
    }
    std::uint32_t& At(int x, int y) { return canvas.PixelValues[static_cast<std::size_t>(y * canvas.Width + x)]; }
    std::uint8_t Byte(int x, int y, int c) { return canvas.Pixels[static_cast<std::size_t>(y * canvas.Width + x)][c]; }
    std::vector<std::uint32_t> Values() const { return {canvas.PixelValues.begin(), canvas.PixelValues.end()}; }
};

inline std::uint32_t Px(int r, int g, int b, int a = 255) {
    return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

}  // namespace algae_test

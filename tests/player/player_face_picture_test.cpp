// The face with the shown picture: its backdrops, zoom and offsets, and the
// container's picture laid over the face at a level.
#include <gtest/gtest.h>

#include "app/colour_routines.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/draw/picture.h"
#include "platform/ui/container_surface.h"
#include "tests/player/player_fixture.h"
#include "tests/support/test_media.h"

using namespace player_test;
namespace draw = vyx::platform::draw;
namespace gdip = vyx::platform::draw::gdip;
using vyx::testing::TempDir;

namespace {

constexpr std::uint32_t kBack = 0x406080;  // colour reference: red 0x80, green 0x60, blue 0x40

class FacePicture : public PlayerFixture {
protected:
    TempDir dir;
    std::string red;
    void SetUp() override {
        PlayerFixture::SetUp();
        red = dir.file("red.png");
        auto b = gdip::Bitmap::Create(100, 50);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x) b->SetPixel(x, y, gdip::MakeArgb(255, 255, 0, 0));
        ASSERT_EQ(b->Save(red, "image/png"), gdip::Status::Ok);
    }
    // 0xRRGGBB of the player's canvas.
    std::uint32_t At(ctlDSPlayer& p, int x, int y) { return sys->WindowSurface(p.hWnd())->At(x, y) & 0xFFFFFF; }
    static std::uint32_t Rgb(std::uint32_t colourRef) {
        return (colourRef & 0xFF) << 16 | (colourRef & 0xFF00) | ((colourRef >> 16) & 0xFF);
    }
};

TEST_F(FacePicture, PictureOverTheCheckerBackdrop) {
    auto p = Place();
    p->SetStyle(0);  // a flat face of the back colour
    p->SetBackColor(kBack);
    p->SetDefaultImage(red);
    // 100 x 50 fits: 95 % of its size, centred in the 400 x 298 area inside the border.
    const int cx = 1 + 200, cy = 1 + 149;
    EXPECT_EQ(At(*p, cx, cy), 0xFF0000u);
    EXPECT_EQ(At(*p, cx - 46, cy), 0xFF0000u);
    EXPECT_NE(At(*p, cx - 49, cy), 0xFF0000u);
    // Checker squares of 11 pixels from the face's origin: lightened back colour first.
    const std::uint32_t light = Rgb(static_cast<std::uint32_t>(modMain::AdjustBrightness(kBack, 0.4f)));
    EXPECT_EQ(At(*p, 5, 5), light);
    EXPECT_EQ(At(*p, 16, 5), Rgb(kBack));
    EXPECT_EQ(At(*p, 16, 16), light);

    // A backdrop style without a backdrop paints nothing under the picture: the
    // new face bitmap stays black; with none shown, nothing of the picture.
    p->SetDefaultImageBackStyle(3);
    EXPECT_EQ(At(*p, 5, 5), 0u);
    p->SetDefaultImage("");
    EXPECT_EQ(At(*p, cx, cy - 40), Rgb(kBack));  // above the idle caption
}

TEST_F(FacePicture, ZoomAndOffsetsMoveThePicture) {
    auto p = Place();
    p->SetStyle(0);
    p->SetBackColor(kBack);
    p->SetDefaultImageBackStyle(0);
    p->SetDefaultStdPicture(draw::Picture::LoadFromFile(red));
    const int cx = 201, cy = 150;
    p->SetDefaultImageZoom(2.0f);  // 200 x 100, centred
    EXPECT_EQ(At(*p, cx - 98, cy), 0xFF0000u);
    EXPECT_EQ(At(*p, cx - 102, cy), Rgb(kBack));
    p->SetDefaultImageOffsetX(60);
    p->SetDefaultImageOffsetY(-20);
    EXPECT_EQ(At(*p, cx - 98, cy), Rgb(kBack));
    EXPECT_EQ(At(*p, cx + 150, cy - 60), 0xFF0000u);
    EXPECT_EQ(At(*p, cx + 150, cy + 40), Rgb(kBack));
}

TEST_F(FacePicture, BlurredFillBackdrop) {
    auto p = Place();
    p->SetBackColor(kBack);
    p->SetDefaultImageBackStyle(2);
    p->SetDefaultImage(red);
    // The picture fills the face, blurred: red reaches the corners.
    const auto corner = At(*p, 20, 20);
    EXPECT_GT(corner >> 16, 0xC0u);
    EXPECT_LT(corner & 0xFF, 0x30u);
}

TEST_F(FacePicture, ContainerPictureAtTheTransparencyLevel) {
    auto container = sys->WindowSurface(form.hWnd());
    ASSERT_NE(container, nullptr);
    container->Fill(0xFF00FF00u);  // green
    auto p = Place();
    p->SetStyle(0);
    // The blend reads the placement in pixels and leaves the container as it found it.
    form.SetScaleMode(ui::ScaleMode::Twips);
    vyx::platform::ui::SetContainerAutoRedraw(form.hWnd(), false);
    p->SetBackColor(0xFF0000);  // blue
    struct {
        int level;
        std::uint32_t rgb;
    } levels[] = {{0, 0x0000FF}, {255, 0x00FF00}};
    for (const auto& l : levels) {
        p->SetTransparent(static_cast<std::uint8_t>(l.level));
        EXPECT_EQ(At(*p, 30, 30), l.rgb) << l.level;
    }
    p->SetTransparent(128);
    const auto half = At(*p, 30, 30);
    EXPECT_NEAR(int((half >> 8) & 0xFF), 128, 2);
    EXPECT_NEAR(int(half & 0xFF), 127, 2);
    EXPECT_EQ(form.GetScaleMode(), ui::ScaleMode::Twips);
    EXPECT_FALSE(vyx::platform::ui::ContainerAutoRedraw(form.hWnd()));
    // The see-through background takes the container's picture in full.
    p->SetTransparent(0);
    p->SetTransparentBack(true);
    EXPECT_EQ(At(*p, 30, 30), 0x00FF00u);
}

}  // namespace

/*
 * Tests pictures and three neighbouring parts of the drawing layer: size conversion, saving and
 * loading of bitmaps and icons, the update lock and the themed button and header parts. Pictures
 * are checked by writing them to a temporary directory, loading them back and rendering them on a
 * canvas whose pixels are then read. The update lock and the visual style switch are global state,
 * so their tests put it back before they end.
 */
#include <gtest/gtest.h>

#include "platform/draw/draw_switches.h"
#include "platform/draw/picture.h"
#include "platform/draw/update_lock.h"
#include "platform/draw/visual_styles.h"
#include "draw_test_util.h"

namespace vyx::platform::draw {
namespace {

using namespace test;  // the canvas and its colours

TEST(PictureTest, SizesInHimetricAndPixels) {
    // An inch is 2540 himetric units or 96 pixels, and results round to the nearest: 100 * 2540 /
    // 96 = 2645.8 gives 2646, and 1 pixel is 26.46, giving 26.
    EXPECT_EQ(PixelsToHimetric(96), 2540);
    EXPECT_EQ(PixelsToHimetric(100), 2646);
    EXPECT_EQ(PixelsToHimetric(1), 26);
    EXPECT_EQ(HimetricToPixels(2646), 100);
    // Rounding to nearest makes the round trip exact: 37 pixels give 979 units, which are 37.002
    // pixels.
    EXPECT_EQ(HimetricToPixels(PixelsToHimetric(37)), 37);
    auto pic = Picture::FromDib(Dib::Create(4, 3));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->Type(), PictureType::Bitmap);
    EXPECT_NE(pic->Handle(), 0u);
    EXPECT_EQ(pic->Handle(), pic->Bitmap()->Handle());
    EXPECT_EQ(pic->WidthPixels(), 4);
    EXPECT_EQ(pic->HeightPixels(), 3);
    EXPECT_EQ(pic->WidthHimetric(), PixelsToHimetric(4));
    EXPECT_EQ(Picture::FromDib(nullptr), nullptr);
    // pic is still alive here, so the two handles exist together and must differ.
    EXPECT_NE(Picture::FromDib(Dib::Create(4, 3))->Handle(), pic->Handle());
}

TEST(PictureTest, BitmapSavesAndLoads) {
    Canvas c(5, 4, kRed);
    // A single blue pixel in the bottom left corner shows up a picture that was flipped or
    // mirrored on its way through the file.
    c.dc.SetPixel(0, 3, Rgb(0, 0, 255));
    const std::string dir = test::TempDir();
    auto pic = Picture::FromDib(c.dib);
    ASSERT_TRUE(pic->Save(dir + "/p.bmp"));
    auto back = Picture::LoadFromFile(dir + "/p.bmp");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Type(), PictureType::Bitmap);
    EXPECT_EQ(back->WidthPixels(), 5);
    DeviceContext dc(back->Bitmap());
    EXPECT_EQ(dc.GetPixel(0, 3), Rgb(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(4, 0), kRed);
    Canvas target(10, 8);
    // Twice the size in both directions, so source pixel (0, 3) covers target rows 6 and 7 in
    // columns 0 and 1.
    back->Render(target.dc, 0, 0, 10, 8);
    EXPECT_EQ(target.At(9, 7), kRed);
    EXPECT_EQ(target.At(0, 7), Rgb(0, 0, 255));
    EXPECT_FALSE(pic->Save(dir + "/missing/p.bmp"));
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(PictureTest, IconsKeepTheirMask) {
    auto color = Dib::Create(4, -4, true);
    // One byte per pixel, 4 * 4 = 16 in all; a nonzero entry marks the pixel as transparent.
    std::vector<std::uint8_t> mask(16, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) color->Row(y)[x] = 0xFFFF0000u;  // opaque red
    color->Row(0)[0] = 0;
    mask[0] = 1;
    // The rows were written directly and not through a DeviceContext, so the bitmap has to be told
    // of the change.
    color->MarkDirty();
    auto icon = Picture::FromIcon(color, mask);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Type(), PictureType::Icon);
    EXPECT_TRUE(icon->MaskBit(0, 0));
    EXPECT_FALSE(icon->MaskBit(1, 0));
    // A mask whose length does not match the picture is refused.
    EXPECT_EQ(Picture::FromIcon(color, std::vector<std::uint8_t>(3)), nullptr);
    const std::string dir = test::TempDir();
    ASSERT_TRUE(icon->Save(dir + "/i.ico"));
    auto back = Picture::LoadFromFile(dir + "/i.ico");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Type(), PictureType::Icon);
    EXPECT_TRUE(back->MaskBit(0, 0));
    EXPECT_FALSE(back->MaskBit(3, 3));
    // Green appears nowhere in the icon, so a green pixel after rendering can only be background.
    Canvas target(4, 4, Rgb(0, 255, 0));
    back->Render(target.dc, 0, 0, 4, 4);
    EXPECT_EQ(target.At(0, 0), Rgb(0, 255, 0));  // transparent pixel
    EXPECT_EQ(target.At(2, 2), kRed);
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(UpdateLockTest, OneGlobalLock) {
    EXPECT_EQ(LockedWindow(), 0u);
    EXPECT_FALSE(LockWindowUpdate(0));  // nothing to free
    EXPECT_TRUE(LockWindowUpdate(11));
    EXPECT_FALSE(LockWindowUpdate(12));
    // The lock does not nest: even the window that holds it cannot take it again.
    EXPECT_FALSE(LockWindowUpdate(11));
    EXPECT_EQ(LockedWindow(), 11u);
    // Window 0 releases the lock, and succeeds only while one is held.
    EXPECT_TRUE(LockWindowUpdate(0));
    EXPECT_EQ(LockedWindow(), 0u);
    EXPECT_TRUE(LockWindowUpdate(12));
    EXPECT_TRUE(LockWindowUpdate(0));
}

TEST(VisualStyleTest, ButtonAndHeaderPartsInAPlainLook) {
    // The class name alone is not known here; the header is reached only through the combined name
    // below.
    EXPECT_EQ(OpenThemeData(1, "Toolbar"), 0u);
    const ThemeHandle button = OpenThemeData(1, "Button");
    const ThemeHandle header = OpenThemeData(1, "Toolbar;Header");
    ASSERT_NE(button, 0u);
    ASSERT_NE(header, 0u);
    Canvas normal(40, 20, kRed), hot(40, 20, kRed), disabled(40, 20, kRed);
    const Rect r{0, 0, 40, 20};
    EXPECT_TRUE(DrawThemeBackground(button, normal.dc, 1, 1, r, &r));
    DrawThemeBackground(button, hot.dc, 1, 2, r, &r);
    DrawThemeBackground(button, disabled.dc, 1, 4, r, &r);
    EXPECT_EQ(normal.At(0, 0), kRed);  // rounded corner shows what was beneath
    EXPECT_NE(normal.At(20, 10), kRed);
    EXPECT_NE(normal.At(20, 10), hot.At(20, 10));
    EXPECT_NE(normal.At(20, 0), disabled.At(20, 0));
    EXPECT_FALSE(normal.dc.ClipRegion().has_value());  // clip restored
    // Clipped to a part of the rectangle.
    Canvas half(40, 20, kRed);
    // The last argument limits the painting while r still sets the shape, so the right half stays
    // red.
    const Rect left{0, 0, 20, 20};
    DrawThemeBackground(button, half.dc, 1, 1, r, &left);
    EXPECT_EQ(half.At(30, 10), kRed);
    Canvas h(40, 20, kRed);
    DrawThemeBackground(header, h.dc, 1, 1, r, &r);
    EXPECT_EQ(h.At(10, 5), kWhite);
    CloseThemeData(button);
    CloseThemeData(header);
    // A closed handle is refused.
    EXPECT_FALSE(DrawThemeBackground(button, h.dc, 1, 1, r, &r));
    SetVisualStylesOff(true);
    EXPECT_EQ(OpenThemeData(1, "Button"), 0u);
    // The switch is global; left off, it would make OpenThemeData return 0 in later tests.
    ResetDrawSwitches();
}

}  // namespace
}  // namespace vyx::platform::draw

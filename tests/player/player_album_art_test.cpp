// Album art of the player: the picture frames counted and read in every tag
// version, removed and inserted with the sizes right, the user's file intact
// on every failure, and TagLib reading back what was written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "controls/player/metadata/album_art.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/files/whole_file.h"
#include "tests/player/player_fixture.h"
#include "tests/player/tag_fixtures.h"
#include "tests/support/test_media.h"

#ifdef VYX_HAVE_TAGLIB
#include <attachedpictureframe.h>
#include <id3v2tag.h>
#include <mpegfile.h>
#endif

using namespace player_test;
using namespace tag_fixtures;
namespace art = vyx::controls::player::album_art;
namespace files = vyx::platform::files;
namespace gdip = vyx::platform::draw::gdip;
namespace fs = std::filesystem;
using vyx::controls::player::PictureValue;
using vyx::testing::TempDir;

namespace {

// A picture of one colour as JPEG bytes. JPEG is lossy, so tests tell pictures apart by width or
// by a threshold on one colour channel, never by exact pixel values. EXPECT is used because ASSERT
// cannot return from a function that has a result.
std::string Jpeg(int r, int g, int b, int w = 16, int h = 12) {
    auto bm = gdip::Bitmap::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bm->SetPixel(x, y, gdip::MakeArgb(255, r, g, b));
    std::vector<std::uint8_t> out;
    EXPECT_EQ(bm->SaveToBytes("image/jpeg", {}, out), gdip::Status::Ok);
    return std::string(out.begin(), out.end());
}

// An unreadable file reads as an empty string, so comparing with the expected bytes fails instead
// of throwing.
std::string Read(const std::string& path) { return files::ReadFileBytes(path).value_or(""); }

// The tag size from bytes 6 to 9 of the ID3v2 header, seven bits to a byte. It leaves out the ten
// header bytes themselves, and the string must hold at least those ten.
std::uint32_t SizeOf(const std::string& tag) {
    const std::uint8_t b[4] = {std::uint8_t(tag[6]), std::uint8_t(tag[7]), std::uint8_t(tag[8]), std::uint8_t(tag[9])};
    return art::DecodeSizeBytes(b, true);
}

// GoogleTest builds a new fixture for each test, so no test sees the player or the files of
// another. The player is declared after the folder and is therefore destroyed before it.
class AlbumArt : public PlayerFixture {
protected:
    TempDir dir;
    std::unique_ptr<ctlDSPlayer> p = std::make_unique<ctlDSPlayer>(PlayerServices{});
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir.file(name);
        EXPECT_TRUE(files::WriteFileBytes(path, bytes));
        return path;
    }
};

TEST(AlbumArtSizes, SizeBytes) {
    // The first two both spell 300: with seven bits to a byte 2 * 128 + 44, with eight bits 1 *
    // 256 + 44.
    const std::uint8_t safe[4] = {0, 0, 2, 0x2C}, plain[4] = {0, 0, 1, 0x2C}, high[4] = {0x80, 0, 0, 1},
                       mixed[4] = {0, 0x81, 0, 0};
    EXPECT_EQ(art::DecodeSizeBytes(safe, true), 300u);
    EXPECT_EQ(art::DecodeSizeBytes(plain, false), 300u);
    // The set high bit makes this a plain number as well, 0x80000001, which is over the limit and
    // so gives 0.
    EXPECT_EQ(art::DecodeSizeBytes(high, true), 0u);           // 2^31 and more: none
    EXPECT_EQ(art::DecodeSizeBytes(mixed, true), 0x810000u);   // a high bit: read plain
    std::uint8_t out[4];
    art::EncodeSizeBytes(300, true, out);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{0, 0, 2, 0x2C}));
}

TEST_F(AlbumArt, CountAndReadInEveryVersion) {
    // Blue is 200 pixels wide and red 16, so the width alone shows which one was read. A JPEG is
    // also longer than 127 bytes, the point from which the plain sizes of version 3 and the
    // seven-bit sizes of version 4 differ.
    const std::string red = Jpeg(250, 0, 0), blue = Jpeg(0, 0, 250, 20000 / 100, 50);
    for (int v : {3, 4}) {
        const auto f = Write("v" + std::to_string(v) + ".mp3",
                             Tag(v, {Frame(v, "TIT2", Text("t")), Frame(v, "APIC", Apic(blue))}, 100) + Audio());
        EXPECT_EQ(p->GetAlbumArtCount(f), 1) << v;
        PictureValue pic;
        std::int32_t type = 0;
        ASSERT_TRUE(p->ReadAlbumArt(f, 1, pic, type)) << v;
        EXPECT_EQ(pic->WidthPixels(), 200);
        // The reported size includes the ten bytes of the frame header.
        EXPECT_EQ(p->AlbumArtFrame().AlbumArtFrameSize, Apic(blue).size() + 10);
        // The offset counts from the start of the file: ten bytes of tag header, then the whole
        // title frame.
        EXPECT_EQ(p->AlbumArtFrame().AlbumArtFrameOffset, 10 + Frame(v, "TIT2", Text("t")).size());
    }
    // Version 2 frames have three-letter names, and the types 4 and 5 mark which picture is which.
    const auto v2 = Write("v2.mp3", Tag(2, {Frame(2, "PIC", Pic(red, 4)), Frame(2, "PIC", Pic(blue, 5))}) + Audio());
    EXPECT_EQ(p->GetAlbumArtCount(v2), 2);
    PictureValue pic;
    std::int32_t type = -1;
    ASSERT_TRUE(p->ReadAlbumArt(v2, 2, pic, type));
    EXPECT_EQ(type, 5);
    EXPECT_EQ(pic->WidthPixels(), 200);
    // Pictures are numbered from 1, so both 3 and 0 are out of range here. A failed read must also
    // clear the picture left over from the successful one before.
    EXPECT_FALSE(p->ReadAlbumArt(v2, 3, pic, type));
    EXPECT_EQ(pic, nullptr);
    EXPECT_FALSE(p->ReadAlbumArt(v2, 0, pic, type));
    // The JPEG file beside it.
    ASSERT_TRUE(p->ReadAlbumArt(v2, 1, pic, type, dir.file("cover.jpg")));
    auto saved = vyx::platform::draw::Picture::LoadFromFile(dir.file("cover.jpg"));
    ASSERT_TRUE(saved);
    // The red channel near the middle of the 16 by 12 picture, with room for JPEG loss below the
    // 250 it was drawn with.
    EXPECT_GT((saved->Bitmap()->PixelAt(8, 6) >> 16) & 0xFF, 200u);
}

TEST_F(AlbumArt, DescriptionsEndByTheirEncoding) {
    const std::string png = "\x89PNG-bytes";
    int version = 0;
    // Encoding 0 ends its text at one zero byte, encoding 1 at a pair. In the UTF-16 case the
    // letter 61 00 already holds a zero, so a search for a single zero would stop too early and
    // leave stray bytes in front of the picture.
    struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"empty description", Apic(png, 3, "image/png", 0)},
        {"UTF-16 description", Apic(png, 3, "image/png", 1, Bytes({0xFF, 0xFE, 0x61, 0, 0, 0}))},
        {"single-byte description", Apic(png, 3, "image/png", 0, std::string("ab\0", 3))},
    };
    for (const auto& c : cases) {
        // Works on bytes in memory, so no file or player is involved.
        const auto f = art::FindPictureFrame(Tag(3, {Frame(3, "APIC", c.data)}) + Audio(), 1, version);
        ASSERT_TRUE(f.found) << c.what;
        EXPECT_EQ(f.pictureType, 3) << c.what;
        EXPECT_EQ(f.pictureBytes, png) << c.what;
    }
    // A version 4 frame with a data length and unsynchronised bytes.
    const std::string unsync = Bytes({0xFF, 0x00, 0xD8, 0x41});
    const std::string body = Apic(unsync);
    // The length in front is that of the body before unsynchronisation, which put one 00 after the
    // FF; hence the size less one.
    const std::string data = Synchsafe(static_cast<std::uint32_t>(body.size() - 1)) + body;
    // Flag 0x02 marks unsynchronised bytes and 0x01 the four length bytes in front; both have to
    // be undone before the description and picture are split.
    auto f = art::FindPictureFrame(Tag(4, {Frame(4, "APIC", data, 0x03)}) + Audio(), 1, version);
    ASSERT_TRUE(f.found);
    EXPECT_EQ(f.pictureBytes, Bytes({0xFF, 0xD8, 0x41}));
    // The same found by its length alone, without the flags.
    f = art::FindPictureFrame(Tag(4, {Frame(4, "APIC", data)}) + Audio(), 1, version);
    // If the four bytes were not recognised as a length, the first of them would be taken for the
    // text encoding and the whole frame read out of step.
    EXPECT_EQ(f.pictureBytes, Bytes({0xFF, 0xD8, 0x41}));
}

TEST_F(AlbumArt, DeleteCutsOneFrameAndFixesTheSizes) {
    // A tag of 5000 bytes whose picture frame is 1234 bytes long.
    const std::string apic = Frame(3, "APIC", Apic(std::string(1234 - 10 - 14, 'p')));
    ASSERT_EQ(apic.size(), 1234u);
    const std::string title = Frame(3, "TIT2", Text("kept"));
    // Padding fills whatever the two frames leave, so the size field says exactly 5000.
    const std::string tag = Tag(3, {title, apic}, 5000 - title.size() - apic.size());
    ASSERT_EQ(SizeOf(tag), 5000u);
    const std::string original = tag + Audio();
    const auto f = Write("song.mp3", original);
    EXPECT_FALSE(p->DeleteAlbumArt(f, 2));  // no second picture
    EXPECT_EQ(Read(f), original);
    ASSERT_TRUE(p->DeleteAlbumArt(f, 1));
    const std::string now = Read(f);
    EXPECT_EQ(now.size(), original.size() - 1234);
    // 5000 - 1234 = 3766: the tag shrinks by the cut frame, and the space is not turned into
    // padding.
    EXPECT_EQ(SizeOf(now), 3766u);
    // Compared from byte 10 on because the header has a new size. The title, the padding and the
    // audio must close up with no byte changed.
    EXPECT_EQ(now.substr(10), original.substr(10, title.size()) + original.substr(10 + title.size() + 1234));
    EXPECT_EQ(p->GetAlbumArtCount(f), 0);

    // A v4 tag with a footer: the footer follows the new size.
    const std::string withFooter = Tag(4, {Frame(4, "APIC", Apic("pic")), Frame(4, "TIT2", Text("t"))}, 0, 0, true);
    const auto g = Write("footer.mp3", withFooter + Audio());
    ASSERT_TRUE(p->DeleteAlbumArt(g, 1));
    const std::string cut = Read(g);
    const std::uint32_t size = SizeOf(cut);
    // The size field counts neither the ten bytes of header nor the ten of footer, hence 20.
    EXPECT_EQ(size, withFooter.size() - 20 - Frame(4, "APIC", Apic("pic")).size());
    // The footer starts right after the counted part and repeats the size in its own bytes 6 to 9,
    // so both copies must be updated together.
    ASSERT_EQ(cut.substr(10 + size, 3), "3DI");
    EXPECT_EQ(cut.substr(10 + size + 6, 4), Synchsafe(size));
}

TEST_F(AlbumArt, InsertSizesAndTypes) {
    const std::string pictureFile = dir.file("new.jpg");
    files::WriteFileBytes(pictureFile, Jpeg(0, 200, 0));
    const PictureValue picture = vyx::platform::draw::Picture::LoadFromFile(pictureFile);
    ASSERT_TRUE(picture);
    // A file without a tag gets a version 3 tag holding just the frame.
    const std::string audio = Audio();
    const auto bare = Write("bare.mp3", audio);
    EXPECT_FALSE(p->ID3Exist(bare));
    ASSERT_TRUE(p->WriteAlbumArt(bare, 0, picture, 25));
    const std::string now = Read(bare);
    // What is left for the picture itself after the audio, the ten-byte tag header, and 24 bytes
    // made of the frame header (10) and the fields before the picture (14).
    const std::size_t n = now.size() - audio.size() - 10 - 24;
    EXPECT_EQ(now.substr(0, 4), "ID3\3");
    // Exactly one frame and no padding: frame header, fields and picture add up to the whole tag.
    EXPECT_EQ(SizeOf(now), 24 + n);
    EXPECT_EQ(now.substr(10, 4), "APIC");
    // The type byte follows ten bytes of frame header, one of encoding and eleven of "image/jpeg"
    // with its closing zero, so it is byte 22 of the frame.
    EXPECT_EQ(now[10 + 22], 3);  // type 25 is no type: 3
    EXPECT_EQ(now.substr(now.size() - audio.size()), audio);
    EXPECT_TRUE(p->ID3Exist(bare));
    PictureValue back;
    std::int32_t type = 0;
    ASSERT_TRUE(p->ReadAlbumArt(bare, 1, back, type));
    EXPECT_EQ(back->WidthPixels(), 16);

    // After the first frame of a tag, before the second.
    const auto two = Write("two.mp3", Tag(4, {Frame(4, "APIC", Apic(Jpeg(250, 0, 0))), Frame(4, "TIT2", Text("t"))},
                                          16) +
                                          audio);
    // Position 1 puts the new frame behind the existing picture, so it is read back as number 2.
    ASSERT_TRUE(p->WriteAlbumArt(two, 1, picture, 6));
    EXPECT_EQ(p->GetAlbumArtCount(two), 2);
    ASSERT_TRUE(p->ReadAlbumArt(two, 2, back, type));
    EXPECT_EQ(type, 6);
    EXPECT_GT((back->Bitmap()->PixelAt(8, 6) >> 8) & 0xFF, 150u);  // green: the new one
    // "id3" in lower case is no tag for this walker.
    EXPECT_FALSE(p->ID3Exist(Write("lower.mp3", "id3" + std::string(40, '\0'))));
}

TEST_F(AlbumArt, TheUsersFileStaysOnEveryFailure) {
    // A frame whose size passes the end of the tag is neither cut nor written after.
    std::string bad = Tag(3, {Frame(3, "APIC", Apic("x"))});
    // The frame size lies at bytes 14 to 17, after the tag header and the four-letter name.
    // Setting the third byte to 0x40 adds 0x40 * 256 = 16384 to the real 15 bytes.
    bad[14 + 2] = 0x40;  // the frame claims far more than the tag holds
    const std::string original = bad + Audio();
    const auto f = Write("bad.mp3", original);
    EXPECT_FALSE(p->DeleteAlbumArt(f, 1));
    // Both Jpeg strings are temporaries that live until the end of this statement, so the span is
    // valid only during the call. It also relies on the same colour encoding to the same length
    // twice.
    const PictureValue good = vyx::platform::draw::Picture::LoadFromBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(Jpeg(9, 9, 9).data()), Jpeg(9, 9, 9).size()));
    ASSERT_TRUE(good);
    EXPECT_FALSE(p->WriteAlbumArt(f, 1, good));
    EXPECT_EQ(Read(f), original);
    // No picture to write, a missing file.
    EXPECT_FALSE(p->WriteAlbumArt(f, 0, nullptr));
    EXPECT_FALSE(p->WriteAlbumArt(dir.file("missing.mp3"), 0, good));
    // A failed write must not leave a new file behind at the missing path.
    EXPECT_FALSE(fs::exists(dir.file("missing.mp3")));
    EXPECT_EQ(Read(f), original);

    // Read-only: cleared by default (and left cleared), else refused.
    const auto ro = Write("ro.mp3", Tag(3, {Frame(3, "APIC", Apic(Jpeg(5, 5, 5)))}) + Audio());
    ::chmod(ro.c_str(), 0444);
    // With false the read-only mode is respected and the call refuses; the count below shows that
    // the picture is still there.
    EXPECT_FALSE(p->DeleteAlbumArt(ro, 1, false));
    EXPECT_EQ(p->GetAlbumArtCount(ro), 1);
    ASSERT_TRUE(p->DeleteAlbumArt(ro, 1));
    struct stat st {};
    ::stat(ro.c_str(), &st);
    // Only the owner's write bit is added, 0444 to 0644, and the mode survives the rewriting of
    // the file.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(AlbumArt, AFolderWithoutWritePermissionKeepsTheFile) {
    // Root passes the permission check, so the calls below would succeed and the test would fail
    // for no reason.
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: folder permissions do not stop a write";
    const PictureValue good = vyx::platform::draw::Picture::LoadFromBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(Jpeg(9, 9, 9).data()), Jpeg(9, 9, 9).size()));
    const std::string locked = dir.file("locked");
    fs::create_directory(locked);
    const std::string inside = locked + "/song.mp3";
    const std::string bytes = Tag(3, {Frame(3, "APIC", Apic(Jpeg(5, 5, 5)))}) + Audio();
    files::WriteFileBytes(inside, bytes);
    ::chmod(locked.c_str(), 0555);
    // The write bits are taken from the folder and not from the song, so what fails is creating or
    // renaming entries beside it. EXPECT goes on after a failure, which makes sure the permissions
    // are restored below.
    EXPECT_FALSE(p->DeleteAlbumArt(inside, 1));
    EXPECT_FALSE(p->WriteAlbumArt(inside, 0, good));
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(Read(inside), bytes);
}

#ifdef VYX_HAVE_TAGLIB
TEST_F(AlbumArt, TagLibReadsBackWhatWasWritten) {
    const std::string cover = dir.file("cover.jpg");
    files::WriteFileBytes(cover, Jpeg(200, 10, 10));
    const PictureValue picture = vyx::platform::draw::Picture::LoadFromFile(cover);
    for (const char* v : {"3", "4"}) {
        const std::string mp3 = dir.file(std::string("gen") + v + ".mp3");
        ASSERT_TRUE(vyx::testing::MakeToneMp3WithCover(
            mp3, cover, 1, 0, v, {"-metadata", "title=Title", "-metadata", "artist=Artist", "-metadata", "album=Album"}));
        ASSERT_TRUE(p->WriteAlbumArt(mp3, 1, picture, 4)) << v;
        {
            // The inner block closes TagLib's handle before the file is rewritten by the delete
            // below. The frame pointers belong to this object and must not outlive it.
            TagLib::MPEG::File f(mp3.c_str());
            ASSERT_TRUE(f.isValid());
            auto* tag = f.ID3v2Tag();
            ASSERT_NE(tag, nullptr);
            EXPECT_EQ(tag->title().to8Bit(true), "Title");
            EXPECT_EQ(tag->artist().to8Bit(true), "Artist");
            EXPECT_EQ(tag->album().to8Bit(true), "Album");
            const auto pics = tag->frameListMap()["APIC"];
            ASSERT_EQ(pics.size(), 2u) << v;
            // Both pictures come from the same JPEG file, so place and type 4 are what identify
            // the added one.
            auto* added = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(pics[1]);
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(added->mimeType().to8Bit(), "image/jpeg");
            EXPECT_EQ(added->type(), TagLib::ID3v2::AttachedPictureFrame::Type(4));
            // FF D8 opens every JPEG. The cast is needed because plain char may be signed, which
            // would turn 0xFF into -1.
            EXPECT_EQ(static_cast<unsigned char>(added->picture().data()[0]), 0xFF);
            EXPECT_EQ(static_cast<unsigned char>(added->picture().data()[1]), 0xD8);
        }
        ASSERT_TRUE(p->DeleteAlbumArt(mp3, 1)) << v;
        TagLib::MPEG::File f(mp3.c_str());
        ASSERT_TRUE(f.isValid());
        EXPECT_EQ(f.ID3v2Tag()->title().to8Bit(true), "Title");
        ASSERT_EQ(f.ID3v2Tag()->frameListMap()["APIC"].size(), 1u);
        // A playable length shows that the audio is still found behind the tag after both an
        // insert and a cut.
        EXPECT_GT(f.audioProperties()->lengthInMilliseconds(), 500);
    }
}
#endif

}  // namespace

// ID3 tags of the player: text decoding, the ID3v1 block, the ID3v2 frame
// walk over handmade and generated files, and the record after an open.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/player/metadata/id3_tags.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/files/whole_file.h"
#include "tests/player/player_fixture.h"
#include "tests/player/tag_fixtures.h"
#include "tests/support/test_media.h"

using namespace player_test;
using namespace tag_fixtures;
namespace id3 = vyx::controls::player::id3;
namespace files = vyx::platform::files;
using vyx::controls::player::ID3TagInfo;
using vyx::testing::TempDir;

namespace {

// The first byte of each input names the encoding and the rest is the text. A missing mark means
// little-endian, so ED 8B is read as U+8BED. Data of only two bytes comes back with its encoding
// byte still in front, and so does data with an unknown encoding byte: 7 is the \a in the expected
// text. Encoding 3 also shows that outer blanks are trimmed.
TEST(ID3Text, DecodesByTheEncodingByte) {
    struct {
        const char* what;
        // These are std::string with explicit lengths because both sides can hold zero bytes,
        // which a plain literal would cut off.
        std::string data, text;
    } cases[] = {
        {"UTF-16 with FF FE", Bytes({1, 0xFF, 0xFE, 0x2D, 0x4E, 0x87, 0x65}), "中文"},
        {"UTF-16 without a mark", Bytes({1, 0xED, 0x8B}), "语"},
        {"UTF-16 with FE FF is big-endian", Bytes({1, 0xFE, 0xFF, 0x4E, 0x2D}), "中"},
        {"encoding 2 is big-endian", Bytes({2, 0x4E, 0x2D, 0x65, 0x87}), "中文"},
        {"odd last byte dropped", Bytes({1, 0x41, 0x00, 0x42}), "A"},
        {"two bytes whole", Bytes({0, '5'}), std::string("\0" "5", 2)},
        {"single-byte GBK", Bytes({0, 0xD6, 0xD0, 0xCE, 0xC4}), "中文"},
        {"single-byte UTF-8", std::string(1, '\0') + "中文", "中文"},
        {"encoding 3 by the same rule", std::string(1, '\3') + " abc ", "abc"},
        {"unknown encoding: all of it", std::string(1, '\7') + "abc", "\aabc"},
        {"terminator stays", std::string(1, '\0') + std::string("Hi\0", 3), std::string("Hi\0", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(id3::DecodeID3Text(c.data), c.text) << c.what;
}

// Builds the fixed block of 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes that ends a file. Tests
// append it last, since an ID3v1 tag is found by its distance from the end.
std::string V1(const std::string& title, const std::string& comment, const std::string& year = "1999",
               char genre = 17) {
    // Pads with zeros or cuts to exactly n bytes, so a short or long value cannot shift the fields
    // after it.
    auto field = [](std::string s, std::size_t n) {
        s.resize(n, '\0');
        return s;
    };
    return "TAG" + field(title, 30) + field("Artist", 30) + field("Album", 30) + field(year, 4) +
           field(comment, 30) + std::string(1, genre);
}

TEST(ID3v1, FieldsOfTheBlock) {
    ID3TagInfo info;
    // The comment field is 4 + 24 + 2 = 30 bytes. Its last two are 0 and 7: a zero there marks the
    // final byte as a track number instead of text.
    ASSERT_TRUE(id3::ParseID3v1Tag(Audio() + V1("Song", "nice" + std::string(24, '\0') + std::string{0, 7}), info));
    EXPECT_EQ(info.Title, "Song");
    EXPECT_EQ(info.Artist, "Artist");
    EXPECT_EQ(info.Year, 1999);
    EXPECT_EQ(info.Genre, 17);
    EXPECT_EQ(info.Comment, "nice");
    EXPECT_EQ(info.Track, 7);
    // The block alone, with no audio before it, is enough. Zeros inside a title are dropped and do
    // not end it. A comment using all 30 bytes leaves no room for a track. Because info is reused,
    // the two zeros below also prove that the earlier 7 and 1999 are overwritten.
    ASSERT_TRUE(id3::ParseID3v1Tag(V1(std::string("A\0B", 3), std::string(30, 'c'), "abcd"), info));
    EXPECT_EQ(info.Title, "AB");
    EXPECT_EQ(info.Comment, std::string(30, 'c'));
    EXPECT_EQ(info.Track, 0);
    EXPECT_EQ(info.Year, 0);
    ASSERT_TRUE(id3::ParseID3v1Tag(V1(Bytes({0xB8, 0xE8}), ""), info));  // GBK 歌
    EXPECT_EQ(info.Title, "歌");
    // Neither a file without the block nor one too short to hold it may change the caller's
    // record.
    ID3TagInfo untouched;
    untouched.Title = "keep";
    EXPECT_FALSE(id3::ParseID3v1Tag(Audio(), untouched));
    EXPECT_FALSE(id3::ParseID3v1Tag("TAG", untouched));
    EXPECT_EQ(untouched.Title, "keep");
}

TEST(ID3v2, FrameWalk) {
    const std::string big(300, 'x');
    // Version 3 sizes are plain, version 4 synchsafe: the 300-byte frame is read whole either way.
    for (int v : {3, 4}) {
        // The 20 padding bytes must not show up as frames, which the count of two checks.
        const std::string tag = Tag(v, {Frame(v, "PRIV", big), Frame(v, "TIT2", Text("Title"))}, 20);
        // Offset 14 is the 10-byte tag header plus the 4-character ID. 300 is 0x12C when plain. In
        // 7-bit groups it is 2 * 128 + 44, so the bytes are 02 2C, and reading those as plain
        // would give 556 and lose the next frame.
        EXPECT_EQ(tag.substr(14, 4), v == 3 ? Bytes({0, 0, 1, 0x2C}) : Bytes({0, 0, 2, 0x2C}));
        const auto frames = id3::ParseID3v2Frames(tag + Audio());
        ASSERT_EQ(frames.size(), 2u) << v;
        EXPECT_EQ(frames[0].Data, big);
        EXPECT_EQ(frames[1].ID, "TIT2");
    }
    // A lower-case ID ends the walk, and so does a version 2 tag's short header.
    EXPECT_EQ(id3::ParseID3v2Frames(Tag(3, {Frame(3, "TALB", Text("a")), Frame(3, "tit2", Text("b"))}) + Audio())
                  .size(),
              1u);
    // A version 2 frame has a three-character ID and a three-byte size, so the fourth byte, where
    // a longer ID would go on, is a zero of the size.
    EXPECT_TRUE(id3::ParseID3v2Frames(Tag(2, {Frame(2, "TT2", Text("b"))}) + Audio()).empty());
    // Group byte and data length (low byte first) come off the data.
    const auto flagged = id3::ParseID3v2Frames(
        Tag(4, {Frame(4, "TIT2", Bytes({9, 0x10, 0, 0, 0}) + Text("x"), 0x41)}) + Audio());
    // Flags 0x41 are 0x40 for the group byte and 0x01 for the data length. The frame's size of 7
    // covers these five extra bytes and the two of the text. The length is reported as written,
    // 16, though only two bytes follow.
    ASSERT_EQ(flagged.size(), 1u);
    EXPECT_TRUE(flagged[0].Grouping);
    EXPECT_TRUE(flagged[0].DataLengthIndicator);
    EXPECT_EQ(flagged[0].GroupId, 9);
    EXPECT_EQ(flagged[0].DataLength, 0x10u);
    EXPECT_EQ(flagged[0].Data, Text("x"));
    // An extended header is passed over.
    const std::string ext = Bytes({0, 0, 0, 10, 1, 0, 0, 0, 0, 0});
    // Flag 0x40 in the tag header announces the extended header. Tag() only joins strings, so ext
    // is glued to the front of the first frame. Its size field of 10 counts all ten bytes, its own
    // four included, and the walk goes on right at TIT2.
    std::string withExt = Tag(3, {ext + Frame(3, "TIT2", Text("t"))}, 0, 0x40);
    auto e = id3::ParseID3v2Frames(withExt + Audio());
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].ID, "TIT2");
    // A frame passing the end of the tag stays with what the tag holds, and the walk ends.
    std::string cut = Tag(3, {Frame(3, "TIT2", Text("t")), Frame(3, "APIC", std::string(50, 'p'))});
    // Byte 9 is the lowest byte of the tag size. The frames take 12 + 60 = 72 bytes, so the size
    // becomes 42. The APIC data starts at 22, which leaves 20 of its 50 bytes.
    cut[6 + 3] = static_cast<char>(cut[9] - 30);  // the tag ends 30 bytes early
    auto c = id3::ParseID3v2Frames(cut + Audio());
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].Data.size(), 20u);
    // Sizes beyond the file, a header alone, a file of 20 bytes.
    std::string huge = Tag(4, {Frame(4, "TIT2", Text("t"))});
    // The top size byte now claims over 266 million bytes. The walk must stop at the end of the
    // string and still return the frame that is there.
    huge[6] = 0x7F;
    EXPECT_EQ(id3::ParseID3v2Frames(huge).size(), 1u);
    EXPECT_TRUE(id3::ParseID3v2Frames(Tag(3, {}).substr(0, 10)).empty());
    EXPECT_TRUE(id3::ParseID3v2Frames(std::string("ID3\3\0\0\0\0\0\1") + std::string(10, 'A')).empty());
}

TEST(ID3v2, ManyFramesAndTextFramesIntoTheRecord) {
    std::vector<std::string> frames;
    for (int i = 0; i < 300000; ++i) frames.push_back(Frame(3, "TXXX", ""));
    // Each frame is a bare 10-byte header with no data, so empty frames count too and the walk has
    // to cope with 3,000,000 bytes of them.
    const auto many = id3::ParseID3v2Frames(Tag(3, frames) + Audio());
    EXPECT_EQ(many.size(), 300000u);

    ID3TagInfo info;
    info.Year = 1999;
    const auto list = id3::ParseID3v2Frames(
        Tag(3, {Frame(3, "TPE1", Text("Lead")), Frame(3, "TPE2", Text("Band")), Frame(3, "TYER", Text("soon")),
                Frame(3, "TRCK", Text("7")), Frame(3, "TCON", Text("(17)")), Frame(3, "TIT2", Text("Song\0"))}) +
        Audio());
    id3::ApplyTextFrames(list, info);
    EXPECT_EQ(info.Artist, "Band");  // the later one
    EXPECT_EQ(info.Year, 1999);      // not a number: kept
    // Text("7") is only two bytes long, the length at which DecodeID3Text keeps the encoding byte,
    // and the number is still found.
    EXPECT_EQ(info.Track, 7);
    // The form in brackets is not taken as the number 17.
    EXPECT_EQ(info.Genre, 0);
    EXPECT_EQ(info.Title, "Song");
}

// The letters match in either case. An MPEG frame sync (FF FB) also counts, because a file with
// only an ID3v1 block starts directly with audio.
TEST(ID3v2, WhatIsReadForTags) {
    EXPECT_TRUE(id3::LooksTagged("iD3\3"));
    EXPECT_TRUE(id3::LooksTagged(Bytes({0xFF, 0xFB, 0x90, 0x44, 0x00})));
    EXPECT_FALSE(id3::LooksTagged("RIFF....WAVE"));
    EXPECT_FALSE(id3::LooksTagged(""));
}

class PlayerTags : public PlayerFixture {
protected:
    TempDir dir;
    // Opens the file on the scripted backend and returns the record.
    ID3TagInfo OpenAndRead(ctlDSPlayer& p, const std::string& path) {
        // The path is scripted both in the fixture's list and on fake, if there is one, and this
        // has to happen before OpenFile. The record is returned by value, so closing the player
        // later does not change it.
        script.push_back({path, {5.0, 0, 0, 0}});
        if (fake) fake->Script(path, {5.0, 0, 0, 0});
        p.OpenFile(path);
        return p.State().TagInfo;
    }
};

TEST_F(PlayerTags, RecordAfterOpen) {
    auto p = Place();
    const std::string mp3 = dir.file("handmade.mp3");
    // Both tags are present and disagree on the title, so the checks below show which one wins for
    // each field.
    ASSERT_TRUE(files::WriteFileBytes(
        mp3, Tag(3, {Frame(3, "TIT2", Text("Title2")), Frame(3, "TPE2", Text("Band")), Frame(3, "TPE1", Text("Lead")),
                     Frame(3, "TYER", Text("abcd"))},
                 32) +
                 Audio() + V1("V1 title", "c", "1988")));
    auto info = OpenAndRead(*p, mp3);
    EXPECT_EQ(info.Title, "Title2");
    // TPE1 comes after TPE2 here, so the later frame wins again, this time with the other name.
    EXPECT_EQ(info.Artist, "Lead");
    EXPECT_EQ(info.Album, "Album");  // from ID3v1
    EXPECT_EQ(info.Year, 1988);      // the v2 year is no number
    EXPECT_EQ(p->GetID3v2FrameCount(), 4);
    std::string id, data = "unchanged";
    // Frames are numbered from 1, so 1 to 4 are valid here. A number past the end returns false
    // and leaves data alone.
    EXPECT_FALSE(p->GetID3v2Frame(5, id, data));
    EXPECT_EQ(data, "unchanged");
    ASSERT_TRUE(p->GetID3v2Frame(1, id, data));
    EXPECT_EQ(id, "TIT2");
    // GetID3v2Frame hands out the raw data with its encoding byte, so the text has to be decoded
    // separately.
    EXPECT_EQ(p->DecodeID3Text(data), "Title2");

    // A WAV file is not read; the record is cleared all the same.
    p->CloseFile();
    const std::string wav = dir.file("a.wav");
    // The file does end in a proper ID3v1 block titled "x", so an empty title proves both that it
    // was skipped and that "Title2" is gone.
    ASSERT_TRUE(files::WriteFileBytes(wav, "RIFF" + std::string(60, '\1') + V1("x", "y")));
    info = OpenAndRead(*p, wav);
    EXPECT_EQ(info.Title, "");
    EXPECT_EQ(p->GetID3v2FrameCount(), 0);
}

TEST_F(PlayerTags, GeneratedMp3sOfBothVersions) {
    const std::string cover = dir.file("cover.jpg");
    {
        // The sides differ, so a swapped width and height would be noticed below.
        auto b = vyx::platform::draw::gdip::Bitmap::Create(32, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) b->SetPixel(x, y, vyx::platform::draw::gdip::MakeArgb(255, 20, 200, 30));
        ASSERT_EQ(b->Save(cover, "image/jpeg"), vyx::platform::draw::gdip::Status::Ok);
    }
    auto p = Place();
    for (const char* v : {"3", "4"}) {
        const std::string mp3 = dir.file(std::string("v") + v + ".mp3");
        ASSERT_TRUE(vyx::testing::MakeToneMp3WithCover(
            mp3, cover, 1, 0, v,
            {"-metadata", "title=标题", "-metadata", "artist=Artist", "-metadata", "album=Album", "-metadata",
             "date=2003", "-metadata", "genre=17", "-metadata", "track=5", "-metadata:s:v", "comment=Cover (front)"}));
        // The same player serves both rounds. In the first one nothing has been opened yet, so
        // CloseFile also runs on an idle player.
        p->CloseFile();
        const auto info = OpenAndRead(*p, mp3);
        EXPECT_EQ(info.Title, "标题") << v;
        EXPECT_EQ(info.Artist, "Artist") << v;
        EXPECT_EQ(info.Album, "Album") << v;
        EXPECT_EQ(info.Track, 5) << v;
        if (std::string(v) == "3") { EXPECT_EQ(info.Year, 2003); }  // v2.4 keeps the date in TDRC
        EXPECT_EQ(p->GetAlbumArtCount(mp3), 1) << v;
        vyx::controls::player::PictureValue art;
        // Starts at -1, so the 3 expected below, the type for a front cover, can only come from
        // the file.
        std::int32_t type = -1;
        ASSERT_TRUE(p->ReadAlbumArt(mp3, 1, art, type)) << v;
        EXPECT_EQ(art->WidthPixels(), 32);
        EXPECT_EQ(type, 3);
        EXPECT_TRUE(p->ID3Exist(mp3));
    }
}

}  // namespace

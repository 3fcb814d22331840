// Random changes of tag and subtitle fixtures through the tag walkers, the
// album-art editors and the cue reader: none may crash, loop or read outside
// its input (the sanitizers watch), and an edit keeps the bytes it leaves.
#include <gtest/gtest.h>

#include <random>

#include "controls/player/metadata/album_art.h"
#include "controls/player/metadata/id3_tags.h"
#include "controls/player/metadata/subtitle_cues.h"
#include "tests/player/tag_fixtures.h"

using namespace tag_fixtures;
namespace art = vyx::controls::player::album_art;
namespace id3 = vyx::controls::player::id3;
namespace cues = vyx::controls::player::cues;

namespace {

// Works on its own copy, so the fixtures stay intact, and applies one to six changes. Cuts can use
// up the string; the loop then stops, because a remainder by a size of zero would be undefined.
std::string Mutate(std::string s, std::mt19937& rng) {
    const int changes = 1 + static_cast<int>(rng() % 6);
    for (int c = 0; c < changes && !s.empty(); ++c) {
        const std::size_t at = rng() % s.size();
        switch (rng() % 5) {
            case 0: s[at] = static_cast<char>(rng()); break;                       // a byte
            case 1: s[at] = static_cast<char>(s[at] ^ (1 << (rng() % 8))); break;  // a bit
            // The position lies inside the string and erase shortens a cut that would pass the
            // end, so this cannot throw.
            case 2: s.erase(at, 1 + rng() % 16); break;                            // a cut
            case 3: s.insert(at, std::string(1 + rng() % 8, static_cast<char>(rng()))); break;
            // Sizes in an ID3v2.4 tag use seven bits per byte: 0x7F is the largest byte allowed,
            // and 0x80 sets the one bit that must stay clear.
            default: s[at] = static_cast<char>(0x7F + rng() % 2); break;           // high bits in sizes
        }
    }
    return s;
}

TEST(MetadataMutation, TagWalkersAndEditorsSurviveRandomBytes) {
    const std::vector<std::string> fixtures = {
        Tag(3, {Frame(3, "TIT2", Text("Title")), Frame(3, "APIC", Apic("\xFF\xD8jpeg-bytes")),
                Frame(3, "TPE1", Bytes({1, 0xFF, 0xFE, 0x41, 0}))},
            24) + Audio(64),
        Tag(4, {Frame(4, "APIC", Synchsafe(20) + Apic(Bytes({0xFF, 0, 0xD8, 1, 2})), 0x03), Frame(4, "TALB", Text("A"))},
            8, 0, true) + Audio(64),
        Tag(2, {Frame(2, "PIC", Pic("pic-one")), Frame(2, "PIC", Pic("pic-two"))}) + Audio(64),
        Tag(3, {std::string(10, '\0') + Frame(3, "TIT2", Text("x"))}, 0, 0x40) + Audio(32),
    };
    // The fixed seed gives the same random sequence on each run, so a failure can be repeated.
    std::mt19937 rng(20261215);
    for (int i = 0; i < 10000; ++i) {
        const std::string file = Mutate(fixtures[i % fixtures.size()], rng);
        for (const auto& f : id3::ParseID3v2Frames(file)) id3::DecodeID3Text(f.Data);
        vyx::controls::player::ID3TagInfo info;
        id3::ParseID3v1Tag(file, info);
        art::CountPictureFrames(file);
        int version = 0;
        art::FindPictureFrame(file, 1 + static_cast<int>(rng() % 3), version);
        // An empty result skips the checks. Otherwise FindPictureFrame, asked about the unedited
        // file, must name the frame that was cut: its offset and size give the length and the
        // leading bytes expected of the result.
        if (auto cut = art::RemovePictureFrame(file, 1)) {
            const auto first = art::FindPictureFrame(file, 1, version);
            ASSERT_TRUE(first.found && first.insideTag);
            const auto off = static_cast<std::size_t>(first.frameOffset), size = static_cast<std::size_t>(first.frameSize);
            ASSERT_EQ(cut->size(), file.size() - size);
            // Bytes 0 to 9 are the tag header, whose size field changes with the cut, so the
            // comparison runs from byte 10 up to the removed frame.
            ASSERT_EQ(cut->substr(10, off - 10), file.substr(10, off - 10));
        }
        if (auto grown = art::InsertPictureFrame(file, static_cast<int>(rng() % 3), "\xFF\xD8new", 3)) {
            ASSERT_GT(grown->size(), file.size());
        }
    }
}

TEST(MetadataMutation, CueReaderSurvivesRandomText) {
    // The number is the format handed to ReadEntries. Mutate touches the text alone, so a reader
    // can meet lines that no longer fit its format.
    const std::vector<std::pair<std::int32_t, std::string>> fixtures = {
        {1, "1\r\n00:00:01,000 --> 00:00:02,500\r\n<i>Hello</i>\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nB\r\n"},
        {2, "Format: Marked, Start, End, Text\nDialogue: 0,0:00:01.00,0:00:03.00,{\\k20}Hi, there\n"},
        {3, "[00:10.00][00:12.00]One\n[ti:x]\n[00:15.00]Two &amp; <b>three</b>\n"},
        {4, "karaoke.add('00:01.000', '00:03.500', 'Sing', '100,200');\n"},
        {5, "<line begin=\"2000\">Words</line>\n"},
        {6, "<SYNC Start=1000><P>One\n<br>two\n<SYNC Start=500>x\n"},
        {7, "\u2469150\u247F\nTen\n"},
        {8, "00:05\nLine\n00:09\nNext\n"},
        {9, "00:00:01:00 , 00:00:02:50 , Caption\n"},
        {10, "00:00:01,000-00:00:02,000=Text=rest\n"},
        {11, "[00:00:01]First\n[00:00:03]\n"},
        {99, "00:00:01,000->00:00:02,000|Plain\n"},
        {0, "a\nb\n"},
    };
    std::mt19937 rng(151226);
    for (int i = 0; i < 10000; ++i) {
        const auto& [format, text] = fixtures[i % fixtures.size()];
        auto entries = cues::ReadEntries(cues::SplitLines(Mutate(text, rng)), format);
        ASSERT_TRUE(entries);
        // The second argument runs from -2.0 to 2.0. The 2.0 must be a double: with an integer 2,
        // an unsigned remainder of 0 would wrap to a huge value.
        const auto list = cues::BuildCues(std::move(*entries), (rng() % 5) - 2.0);
        // Entry 0 is an empty text whatever the input, so the list has an entry even when no cue
        // survives the damage.
        ASSERT_FALSE(list.empty());
        ASSERT_EQ(list[0], "");
    }
}

}  // namespace

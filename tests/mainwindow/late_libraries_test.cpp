// The program is linked neither to the player's library nor to the media or
// the sound libraries; a start loads none of them, and a start without them
// opens the main window and names, in the info list, why there is no
// preview, no reading of media or no sound.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/audio/sound_library.h"
#include "platform/media/media_libraries.h"

#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/fresh_process.h"
#include "tests/support/main_window_run.h"
#include "tests/support/program_under_test.h"

namespace {

// The libraries an ELF file names as needed (DT_NEEDED), from its dynamic
// section and the string table that section links to.
std::vector<std::string> NeededLibraries(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string b(in ? static_cast<std::size_t>(in.tellg()) : 0, '\0');
    in.seekg(0);
    in.read(b.data(), static_cast<std::streamsize>(b.size()));
    std::vector<std::string> out;
    if (b.size() < sizeof(Elf64_Ehdr) || b.compare(0, 4, ELFMAG) != 0 || b[EI_CLASS] != ELFCLASS64) return out;
    Elf64_Ehdr eh;
    std::memcpy(&eh, b.data(), sizeof eh);
    auto section = [&](std::size_t i) {
        Elf64_Shdr s{};
        const std::size_t at = eh.e_shoff + i * eh.e_shentsize;
        if (at + sizeof s <= b.size()) std::memcpy(&s, b.data() + at, sizeof s);
        return s;
    };
    for (std::size_t i = 0; i < eh.e_shnum; ++i) {
        const Elf64_Shdr dyn = section(i);
        if (dyn.sh_type != SHT_DYNAMIC) continue;
        const Elf64_Shdr str = section(dyn.sh_link);
        for (std::size_t at = dyn.sh_offset; at + sizeof(Elf64_Dyn) <= dyn.sh_offset + dyn.sh_size; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn d;
            std::memcpy(&d, b.data() + at, sizeof d);
            if (d.d_tag == DT_NEEDED && str.sh_offset + d.d_un.d_val < b.size())
                out.emplace_back(b.c_str() + str.sh_offset + d.d_un.d_val);
        }
    }
    return out;
}

TEST(PlayerLibraryLink, TheProgramNeedsNoPlayerLibraryToStart) {
    if (!*vyx::testing::kProgram) GTEST_SKIP() << "the program is not built";
    const std::vector<std::string> needed = NeededLibraries(vyx::testing::kProgram);
    ASSERT_FALSE(needed.empty()) << "no dynamic section read";
    EXPECT_NE(std::find(needed.begin(), needed.end(), "libgtk-3.so.0"), needed.end()) << "the reader finds the others";
    for (const std::string& n : needed) EXPECT_EQ(n.find("libmpv"), std::string::npos) << n;
}

TEST(LateLibraryLink, TheProgramNeedsNoMediaOrSoundLibraryToStart) {
    if (!*vyx::testing::kProgram) GTEST_SKIP() << "the program is not built";
    const std::vector<std::string> needed = NeededLibraries(vyx::testing::kProgram);
    ASSERT_FALSE(needed.empty()) << "no dynamic section read";
    for (const std::string& n : needed)
        for (const char* lib :
             {"libavformat", "libavcodec", "libavutil", "libswscale", "libswresample", "libpulse", "libsndfile"})
            EXPECT_EQ(n.find(lib), std::string::npos) << n;
}

// The line the info list shows for `name`, or -1.
int InfoRow(frmMain* f, const std::string& name) {
    for (int i = 0; i < f->ctlListbox1->ListCount(); ++i)
        if (f->ctlListbox1->List(i) == name) return i;
    return -1;
}

// Whether any of `names` is loaded in this process.
bool AnyLoaded(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (void* h = ::dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
            ::dlclose(h);
            return true;
        }
    return false;
}

// The info list has a line `name` whose comment starts with `comment` and
// whose key (what a double click on it does) is `key`.
void ExpectInfoLine(frmMain* f, const std::string& name, const std::string& comment, const std::string& key) {
    const int row = InfoRow(f, name);
    ASSERT_GE(row, 0) << "no line " << name;
    EXPECT_EQ(f->ctlListbox1->ListComment(row).rfind(comment, 0), 0u) << f->ctlListbox1->ListComment(row);
    EXPECT_EQ(f->ctlListbox1->ListKey(row), key);
}

bool MediaLibrariesLoaded() { return AnyLoaded(vyx::platform::media::MediaLibraryNames()); }
bool SoundLibrariesLoaded() { return AnyLoaded(vyx::platform::audio::SoundLibraryNames()); }

class MediaLibraries : public vyx::testing::MainWindowFixture {};

// The window is up and the tool recognised without them: they load when
// media is first read.
TEST_F(MediaLibraries, AStartLoadsNoneOfThem) {
    VYX_IN_FRESH_PROCESS({});
    ASSERT_FALSE(MediaLibrariesLoaded()) << "loaded before the window";
    vyx::testing::PrepareMainWindowRun(*program, dir);
    frmMain* f = Load();
    ASSERT_TRUE(f->Loaded());
    EXPECT_TRUE(sys.IsVisible(f->hWnd()));
    EXPECT_FALSE(f->FFmpegX1->CoreName().empty()) << "the tool was not recognised";
    EXPECT_FALSE(MediaLibrariesLoaded());
    EXPECT_LT(InfoRow(f, "媒体库"), 0);
    EXPECT_TRUE(vyx::platform::media::LoadMediaLibraries());
    EXPECT_TRUE(MediaLibrariesLoaded());
}

TEST_F(MediaLibraries, WithoutThemTheWindowOpensAndTheInfoListSaysWhy) {
    VYX_IN_FRESH_PROCESS({"VYX_MEDIA_LIBRARIES=libvyx-no-such-media.so.7"});
    frmMain* f = Load();
    ASSERT_TRUE(f->Loaded());
    EXPECT_TRUE(sys.IsVisible(f->hWnd()));
    ExpectInfoLine(f, "媒体库", "找不到媒体库，无法读取媒体文件：libvyx-no-such-media.so.7", "MediaLibraryMissing");
}

class PlayerLibraryMissing : public vyx::testing::MainWindowFixture {};

TEST_F(PlayerLibraryMissing, TheWindowOpensAndTheInfoListSaysWhy) {
    VYX_IN_FRESH_PROCESS({"VYX_PLAYER_LIBRARY=libvyx-no-such-player.so.9"});
    frmMain* f = Load();
    ASSERT_TRUE(f->Loaded());
    EXPECT_TRUE(sys.IsVisible(f->hWnd()));
    ExpectInfoLine(f, "播放器", "找不到播放器库，无法预览：libvyx-no-such-player.so.9", "PlayerMissing");
}

TEST_F(PlayerLibraryMissing, WithTheLibraryThereIsNoSuchLine) {
    VYX_IN_FRESH_PROCESS({});
    frmMain* f = Load();
    ASSERT_TRUE(f->Loaded());
    for (int i = 0; i < f->ctlListbox1->ListCount(); ++i) {
        EXPECT_NE(f->ctlListbox1->List(i), "播放器");
        EXPECT_NE(f->ctlListbox1->List(i), "声音");
    }
}

class SoundLibraries : public vyx::testing::MainWindowFixture {};

// The player reads the system volume as the window starts when it is to
// control it; without that the sound libraries load with the first sound.
TEST_F(SoundLibraries, AStartThatLeavesTheSystemVolumeAloneLoadsNoneOfThem) {
    VYX_IN_FRESH_PROCESS({});
    ASSERT_FALSE(SoundLibrariesLoaded()) << "loaded before the window";
    Store("SystemVolume", "否");
    frmMain* f = Load();
    ASSERT_TRUE(f->Loaded());
    EXPECT_TRUE(sys.IsVisible(f->hWnd()));
    EXPECT_FALSE(f->ctlDSPlayer1->ControlSystemVolume());
    EXPECT_FALSE(SoundLibrariesLoaded());
    EXPECT_LT(InfoRow(f, "声音"), 0);
    EXPECT_TRUE(vyx::platform::audio::LoadSoundLibrary());
    EXPECT_TRUE(SoundLibrariesLoaded());
}

// The start reads the system volume (the default) without them too.
TEST_F(SoundLibraries, WithoutThemTheWindowOpensAndTheInfoListSaysWhy) {
    VYX_IN_FRESH_PROCESS({"VYX_SOUND_LIBRARIES=libvyx-no-such-sound.so.3"});
    frmMain* f = Load();
    ASSERT_TRUE(f->Loaded());
    EXPECT_TRUE(sys.IsVisible(f->hWnd()));
    EXPECT_TRUE(f->ctlDSPlayer1->ControlSystemVolume());
    ExpectInfoLine(f, "声音", "找不到声音库，无法播放声音：libvyx-no-such-sound.so.3", "SoundLibraryMissing");
    EXPECT_FALSE(SoundLibrariesLoaded());
}

}  // namespace

// The player's metadata readers against peers measured in the same run:
// the cues of a 100,000-cue SubRip file against ffmpeg converting the same
// file to ASS (goal: ratio at most 0.3), and the tags and picture count of
// 1,000 MP3 files against TagLib reading them (goal: at most 1.0).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controls/player/ctl_ds_player.h"
#include "engine/subtitles/time_text.h"
#include "platform/files/whole_file.h"
#include "tests/player/tag_fixtures.h"
#include "tests/support/test_media.h"

#ifdef VYX_HAVE_TAGLIB
#include <id3v2tag.h>
#include <mpegfile.h>
#endif

// POSIX leaves it to the program to declare this; Run hands it on so that the child gets the same
// environment.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using vyx::controls::player::ctlDSPlayer;

// The folder is made at the first call and kept for the whole process. Both benchmarks write into
// it, so their file names must stay different.
const std::string& Folder() {
    static const vyx::testing::TempDir folder;
    return folder.path();
}

// Blocks until the child has ended, so a clock read around it covers the whole process, start-up
// included. True only for a normal exit with status 0; a failed start or a death by signal gives
// false.
bool Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The spawn call wants char* but does not write to the strings. The pointers lead into `args`,
    // which must stay unchanged until the call returns.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Looks the program up in PATH and returns an error number, not -1, so anything but 0 is a
    // failure.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_SubtitleCuesAgainstFfmpeg(benchmark::State& state) {
    const std::string srt = Folder() + "/a.srt";
    {
        // The enclosing block closes the stream, and so flushes it, before the player reads the
        // file. Binary mode keeps the written \r\n as it is.
        std::ofstream f(srt, std::ios::binary);
        // Cue i runs from 2i s to 2i + 1.5 s, leaving half a second free before the next; the
        // last, i = 99999, starts at 199998 s, or 55:33:18.
        for (int i = 0; i < 100000; ++i)
            f << (i + 1) << "\r\n" << vyx::subtitles::MSecsToTime(i * 2000.0) << " --> "
              << vyx::subtitles::MSecsToTime(i * 2000.0 + 1500) << "\r\n第" << i << "行 <i>line</i>\r\n\r\n";
    }
    ctlDSPlayer player{vyx::controls::player::PlayerServices{}};
    double mine = 0, peer = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        if (!player.LoadSubtitleFormFile(srt)) state.SkipWithError("no cues");
        // One reading both ends the player's time and starts ffmpeg's, so nothing may be put
        // between the two steps without being charged to one side.
        const auto b = Clock::now();
        if (!Run({"ffmpeg", "-v", "quiet", "-y", "-i", srt, Folder() + "/a.ass"})) state.SkipWithError("ffmpeg failed");
        const auto c = Clock::now();
        mine += Seconds(a, b);
        peer += Seconds(b, c);
    }
    state.counters["player_s"] = mine;
    state.counters["ffmpeg_s"] = peer;
    state.counters["ratio"] = peer > 0 ? mine / peer : 0;
}
BENCHMARK(BM_SubtitleCuesAgainstFfmpeg)->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef VYX_HAVE_TAGLIB
void BM_TagsAgainstTagLib(benchmark::State& state) {
    using namespace tag_fixtures;
    const std::string base = Folder() + "/base.mp3";
    if (!vyx::testing::MakeToneMp3(base, 2)) {
        state.SkipWithError("ffmpeg failed");
        return;
    }
    const std::string audio = vyx::platform::files::ReadFileBytes(base).value_or("");
    std::vector<std::string> paths;
    // Title and picture differ by file. The track number runs from 1 to 20 and starts over: i = 19
    // gives 20, i = 20 gives 1. The picture is 4000 copies of the low byte of i, so i = 300
    // repeats the fill of i = 44.
    for (int i = 0; i < 1000; ++i) {
        const std::string tag =
            Tag(3, {Frame(3, "TIT2", Text("Title " + std::to_string(i))), Frame(3, "TPE1", Text("Artist")),
                    Frame(3, "TALB", Text("Album")), Frame(3, "TRCK", Text(std::to_string(i % 20 + 1))),
                    Frame(3, "APIC", Apic(std::string(4000, static_cast<char>(i))))},
                256);
        paths.push_back(Folder() + "/t" + std::to_string(i) + ".mp3");
        // The tag goes first because an ID3v2 tag is looked for at the start of the file; the same
        // audio follows in each one.
        vyx::platform::files::WriteFileBytes(paths.back(), tag + audio);
    }
    ctlDSPlayer player{vyx::controls::player::PlayerServices{}};
    double mine = 0, peer = 0;
    std::size_t check = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        for (const auto& p : paths) {
            // What an open reads: the ID3v1 block, the frames, the text frames into the record.
            vyx::controls::player::ID3TagInfo info;
            vyx::controls::player::id3::ReadID3v1Tag(p, info);
            vyx::controls::player::id3::ApplyTextFrames(vyx::controls::player::id3::ReadID3v2Frames(p), info);
            // Both sides add title lengths and picture counts to `check`. It only keeps the reads
            // from being optimised away; the two sides' results are not compared.
            check += info.Title.size() + static_cast<std::size_t>(player.GetAlbumArtCount(p));
        }
        const auto b = Clock::now();
        for (const auto& p : paths) {
            // The false tells TagLib not to read the audio properties, which the player's side is
            // not asked for either.
            TagLib::MPEG::File f(p.c_str(), false);
            // The pointer is null when the file has no ID3v2 tag.
            if (auto* t = f.ID3v2Tag()) check += t->title().size() + t->frameListMap()["APIC"].size();
        }
        const auto c = Clock::now();
        mine += Seconds(a, b);
        peer += Seconds(b, c);
    }
    benchmark::DoNotOptimize(check);
    state.counters["player_s"] = mine;
    state.counters["taglib_s"] = peer;
    state.counters["ratio"] = peer > 0 ? mine / peer : 0;
}
BENCHMARK(BM_TagsAgainstTagLib)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

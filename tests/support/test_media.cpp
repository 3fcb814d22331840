/*
 * Makes temporary folders and generates small media files by running ffmpeg as a child process.
 * The clip makers each build an argument vector, inputs first, then output options and the output
 * path last, and hand it to RunQuiet. They report success only when the exit code is 0 and the
 * file exists. No shell is involved, so paths and filter texts need no quoting.
 */
#include "tests/support/test_media.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>

extern char** environ;

namespace vyx::testing {

// On failure path_ stays empty, which the destructor and ConfigHomeDir check before they use it.
TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/vyxtest.XXXXXX";
    // mkdtemp writes the chosen name into its argument, hence the writable, null-terminated copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

ConfigHomeDir::ConfigHomeDir() {
    if (!path().empty()) setenv("VYX_CONFIG_HOME", path().c_str(), 1);
}

// Gives -1 for an empty vector, a program that could not be started, a failed wait or a child
// ended by a signal; otherwise the child's exit code. It blocks until the child ends.
int RunQuiet(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    // The pointers refer to the strings in `argv`, which outlive the spawn call; the list must end
    // with a null pointer.
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool MakeClip(const std::string& path, const ClipSpec& s) {
    std::vector<std::string> a = {"ffmpeg", "-nostdin", "-y", "-loglevel", "error"};
    const std::string dur = std::to_string(s.seconds);
    if (s.video) {
        a.insert(a.end(), {"-f", "lavfi", "-i",
                           "testsrc=size=" + std::to_string(s.width) + "x" + std::to_string(s.height) +
                               ":rate=" + std::to_string(s.rate) + ":duration=" + dur});
    }
    // Each stream gets its own pitch, 440 Hz, 660 Hz, 880 Hz and so on, so they can be told apart.
    for (int i = 0; i < s.audioStreams; ++i) {
        a.insert(a.end(), {"-f", "lavfi", "-i",
                           "sine=frequency=" + std::to_string(440 + 220 * i) + ":sample_rate=44100:duration=" + dur});
    }
    // The numbers follow the order in which the inputs were added. Video with two audio streams
    // maps 0:v, 1:a and 2:a; without video the audio starts at 0:a.
    int input = 0;
    if (s.video) a.insert(a.end(), {"-map", std::to_string(input++) + ":v"});
    for (int i = 0; i < s.audioStreams; ++i) a.insert(a.end(), {"-map", std::to_string(input++) + ":a"});
    if (s.audioStreams > 0) a.insert(a.end(), {"-ac", std::to_string(s.audioChannels)});
    if (s.video && !s.x264Preset.empty()) a.insert(a.end(), {"-c:v", "libx264", "-preset", s.x264Preset});
    if (s.video) a.insert(a.end(), {"-pix_fmt", "yuv420p"});
    a.push_back(path);
    return RunQuiet(a) == 0 && std::filesystem::exists(path);
}

namespace {

// A number as ffmpeg's option texts take it: "4", "0.5".
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Sine(0.5, 880) gives "sine=frequency=880:duration=0.5"; a frequency of 0 or less leaves that
// option out.
std::string Sine(double seconds, int frequency) {
    return "sine=" + (frequency > 0 ? "frequency=" + std::to_string(frequency) + ":" : std::string()) +
           "duration=" + Number(seconds);
}

}  // namespace

bool MakeColourClip(const std::string& path, const ColourClipSpec& s) {
    if (s.colours.empty()) return false;
    std::vector<std::string> a = {"ffmpeg", "-v", "quiet", "-y"};
    for (const std::string& c : s.colours)
        a.insert(a.end(), {"-f", "lavfi", "-i",
                           "color=c=" + c + ":s=" + std::to_string(s.width) + "x" + std::to_string(s.height) +
                               ":r=" + std::to_string(s.rate) + ":d=" + Number(s.secondsEach)});
    // Several colours are joined by a filter graph: two of them with the shape 4/3 give
    // "[0:v][1:v]concat=n=2:v=1,setsar=4/3". A single colour needs no joining, so a plain -vf is
    // enough.
    if (s.colours.size() > 1) {
        std::string inputs;
        for (std::size_t i = 0; i < s.colours.size(); ++i) inputs += "[" + std::to_string(i) + ":v]";
        a.insert(a.end(), {"-filter_complex", inputs + "concat=n=" + std::to_string(s.colours.size()) + ":v=1" +
                                                  (s.sar.empty() ? std::string() : ",setsar=" + s.sar)});
    } else if (!s.sar.empty()) {
        a.insert(a.end(), {"-vf", "setsar=" + s.sar});
    }
    a.insert(a.end(), {"-c:v", "libx264", "-pix_fmt", "yuv420p", path});
    return RunQuiet(a) == 0 && std::filesystem::exists(path);
}

bool MakeToneMp3(const std::string& path, double seconds, int frequency) {
    return RunQuiet({"ffmpeg", "-v", "quiet", "-y", "-f", "lavfi", "-i", Sine(seconds, frequency), "-c:a", "libmp3lame",
                     path}) == 0 &&
           std::filesystem::exists(path);
}

bool MakeToneMp3WithCover(const std::string& path, const std::string& cover, double seconds, int frequency,
                          const std::string& id3v2Version, const std::vector<std::string>& tagArgs) {
    // Input 0 is the tone and input 1 the cover. Both are mapped explicitly, and the picture is
    // copied rather than encoded again.
    std::vector<std::string> a = {"ffmpeg", "-v", "quiet", "-y", "-f", "lavfi", "-i", Sine(seconds, frequency),
                                  "-i", cover, "-map", "0", "-map", "1", "-c:a", "libmp3lame", "-c:v", "copy",
                                  "-id3v2_version", id3v2Version};
    a.insert(a.end(), tagArgs.begin(), tagArgs.end());
    a.insert(a.end(), {"-disposition:v", "attached_pic", path});
    return RunQuiet(a) == 0 && std::filesystem::exists(path);
}

bool HaveTool(const std::string& name) {
    const char* p = std::getenv("PATH");
    std::string paths = p ? p : "/usr/bin:/bin";
    size_t start = 0;
    // For "/usr/bin:/bin" (13 characters) `start` goes 0, 9, 14, and 14 ends the loop. Empty
    // entries are skipped, and a missing PATH falls back to the two standard folders.
    while (start <= paths.size()) {
        size_t end = paths.find(':', start);
        if (end == std::string::npos) end = paths.size();
        std::string dir = paths.substr(start, end - start);
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace vyx::testing

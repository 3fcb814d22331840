// Helpers shared by tests: private temp folders and small generated media.
#pragma once

#include <string>
#include <vector>

namespace vyx::testing {

// A folder under $TMPDIR made with mkdtemp, removed with its contents on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A TempDir that is also the settings home (VYX_CONFIG_HOME) of the process.
class ConfigHomeDir : public TempDir {
public:
    ConfigHomeDir();
};

// Runs a program from an argument vector (no shell), output discarded; returns its exit code.
int RunQuiet(const std::vector<std::string>& argv);

struct ClipSpec {
    double seconds = 2.0;
    int width = 160;
    int height = 120;
    int rate = 25;
    bool video = true;
    int audioStreams = 1;   // 0 for none
    int audioChannels = 2;  // 1 gives mono
    std::string x264Preset{};  // "veryfast": H.264 made quickly; "" ffmpeg's default encoder
};

// A clip of that length and picture size, otherwise as ClipSpec has it.
inline ClipSpec SizedClip(double seconds, int width, int height) {
    ClipSpec c;
    c.seconds = seconds;
    c.width = width;
    c.height = height;
    return c;
}

// A video-only clip of testsrc, H.264 made with the veryfast preset: the
// benchmarks' long clips.
inline ClipSpec VideoOnlyClip(double seconds, int width, int height) {
    ClipSpec c = SizedClip(seconds, width, height);
    c.audioStreams = 0;
    c.x264Preset = "veryfast";
    return c;
}

// Writes a clip of testsrc video and sine audio with the installed ffmpeg.
// The container follows the extension of `path`. Returns false when ffmpeg failed.
bool MakeClip(const std::string& path, const ClipSpec& spec = {});

// Writes an H.264 clip of solid colours shown one after the other, each for
// `secondsEach` (ffmpeg colour words or "0xRRGGBB"), with the installed ffmpeg.
struct ColourClipSpec {
    std::vector<std::string> colours;
    double secondsEach = 2.0;
    int width = 160;
    int height = 120;
    int rate = 25;
    std::string sar{};  // the pixels' shape, such as "4/3"; empty: square
};
bool MakeColourClip(const std::string& path, const ColourClipSpec& spec);

// Writes an MP3 of a sine tone (`frequency` 0: ffmpeg's own 440 Hz).
bool MakeToneMp3(const std::string& path, double seconds, int frequency = 0);

// Writes an MP3 of a sine tone with the picture file `cover` as its attached
// picture in an ID3v2.`id3v2Version` tag; `tagArgs` (such as "-metadata",
// "title=…") go to ffmpeg before the cover's disposition.
bool MakeToneMp3WithCover(const std::string& path, const std::string& cover, double seconds, int frequency = 0,
                          const std::string& id3v2Version = "3", const std::vector<std::string>& tagArgs = {});

// True when the named tool can be found on PATH.
bool HaveTool(const std::string& name);

}  // namespace vyx::testing

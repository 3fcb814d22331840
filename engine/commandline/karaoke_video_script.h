// The karaoke video script: the task list's pictures as a slideshow (or a
// video as background), a music file as its sound and the lyrics burnt in,
// with the picture list that the slideshow reads beside it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commandline/script_writers.h"
#include "engine/engine_settings.h"

namespace vyx::engine {

struct KaraokeScriptArgs {
    std::string videoFile;       // empty: slideshow of the pictures
    std::string musicFile;       // setting KTVMusicFileName
    std::string lyricsFile;      // setting KTVSubtitleFileName; empty: no lyrics
    std::string scriptFile;      // KaraokeScriptFile
    std::string pictureListFile; // KaraokeWorkFile
    std::string lyricsSsaFile;   // KaraokeCaptionFile
    std::int32_t width = 320;
    std::int32_t height = 240;
    std::int32_t pictureSeconds = 4;
    std::int32_t transitionSeconds = 3;
    bool fitToMusic = false;
    std::int32_t lengthSeconds = 0;  // the probed music duration, rounded
    std::string vsFilterPath;
    std::string pictureShowPath;
    // The task list's paths in list order.
    std::vector<std::string> taskPaths;
    // Transition number 1..310 of each picture; the program's generator when empty.
    std::function<std::int32_t()> transition;
};

// The karaoke subtitle settings as stored, with the store's defaults.
struct KaraokeSubtitleSettings {
    std::string KTVSubtitleFont = "Trebuchet MS, 20, False, False, 134, False, False, 400";
    std::string KTVSubtitleStyle = "没有效果";
    std::string SubtitleEncodeFormat = "UTF8";
    std::string SubtitleBIG5ToGB = "否";
    std::string KTVSubtitleOutline = "1";
    std::string KTVSubtitleAlpha = "0";
    std::string KTVSubtitleSpeed = "2.6";
    std::string KTVSubtitleForeColor = "FFFFFF";
    std::string KTVSubtitleEffectColor = "FF";
    std::string KTVSubtitleShadowColor = "0";
};

// Writes the karaoke script and its picture list and converts the lyrics to
// SSA; sets SubtitleEncodeFormat when there are lyrics. False when a path
// cannot stand in the script; nothing is written then.
bool WriteKtvAvsScript(EngineSettings& s, const ScriptServices& services, const KaraokeScriptArgs& args,
                       const KaraokeSubtitleSettings& settings);

// Reads the karaoke subtitle settings from the settings store under `keyPath`.
KaraokeSubtitleSettings ReadKaraokeSubtitleSettings(std::string_view keyPath);

// "渐变显示" 1, "逐字显示" 2, anything else 0.
std::int32_t KaraokeEffectStyle(std::string_view word);
// "UTF8" 1, "Unicode" 2, "Unicode big endian" 3, anything else 0.
std::int32_t SubtitleEncodeFormatCode(std::string_view word);

// The slideshow size from VideoSize: its two numbers when it reads as width
// "x" height, else 320 by 240.
void KaraokeFrameSize(std::string_view videoSize, std::int32_t& width, std::int32_t& height);

// The picture list: the number of picture entries, then each picture's path
// and its transition number, lines separated by CR LF.
std::string KaraokePictureList(const std::vector<std::string>& taskPaths,
                               const std::function<std::int32_t()>& transition);
// Whether the path is one of the slideshow's picture kinds.
bool IsKaraokePicture(std::string_view path);

}  // namespace vyx::engine

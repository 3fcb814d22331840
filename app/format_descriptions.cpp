/*
 * Turns a format key into one line of text made of a description, a tab and an optional note. The
 * key is lower-cased, the encoder mark is cut out and remembered as the note, and what remains is
 * looked up by exact comparison. Task kinds are searched before formats, and their keys are
 * fetched from the text catalogue at each lookup instead of being fixed here. The tables are
 * constant, so calls share no changing state.
 */
#include "app/format_descriptions.h"

#include "app/catalogue/ui_text.h"
#include "platform/runtime/vb.h"

namespace modMain {
namespace {

// Searched for in a key that is already lower-cased, so it has to stay lower case itself.
constexpr std::string_view kMEncoderMark = "/me";
constexpr std::string_view kMEncoderNote = "基于 MEncoder 编码核心的";

// Both views point at string literals, which live as long as the program, so a description can be
// handed out without copying. Keys must be written in lower case or they can never match.
struct FixedDescription {
    std::string_view key;
    std::string_view description;
};

// In the order they are looked up; keys that share a description repeat it.
constexpr std::string_view kSubtitleLyric = "字幕/歌词格式。";
constexpr std::string_view kDiscVideo = "视频格式";
// The first match wins, so a second entry with the same key would never be reached. An entry with
// an empty description, such as "amv", gives the same result as an unknown key.
constexpr FixedDescription kFixed[] = {
    {"rmvb", "RMVB 格式使用 RealVideo 3 视频编码标准，Cooker 音频编码标准。输出 RMVB 格式不支持剪切分段设置。"},
    {"mp4", "MP4 格式使用 MPEG4 视频编码标准，AAC 音频编码标准。"},
    {"3gp", "3GP 格式使用 H.263 或 MPEG4 视频编码标准，AMR 或 AAC 音频编码标准。"},
    {"h264", "H264 格式使用 H.264 视频编码标准，AAC 音频编码标准。"},
    {"mkv", "MKV 格式使用 H.264 视频编码标准，AAC 音频编码标准。"},
    {"divx", "DivX 格式使用 MPEG4 视频编码标准，MP3 音频编码标准。"},
    {"xvid", "XviD 格式使用 MPEG4 视频编码标准，MP3 音频编码标准。"},
    {"wmv", "WMV 格式使用 WMV2 视频编码标准，WMA 音频编码标准。"},
    {"asf", "ASF 格式使用 WMV2 视频编码标准，WMA 音频编码标准。"},
    {"webm", "WebM 格式使用 VPX 视频编码标准，VORBIS 音频编码标准。"},
    {"amv", ""},
    {"avi", "AVI 格式使用 MPEG4 视频编码标准，MP2 音频编码标准。"},
    {"flv", "FLV 格式使用 H.263 视频编码标准，MP3 音频编码标准。"},
    {"mov", "MOV 格式使用 MPEG4 视频编码标准，AAC 音频编码标准。"},
    {"mpeg", "MPEG 格式使用 MPEG 视频编码标准，MP2 音频编码标准。"},
    {"mjpeg", "MJPEG 格式使用 MJPEG 视频编码标准，PCM 音频编码标准，AVI 容器标准。"},
    {"psp", "PSP 格式使用 H.264 视频编码标准，AAC 音频编码标准，MP4 容器标准。"},
    {"ipod", "iPod 格式使用 H.264 视频编码标准，AAC 音频编码标准，M4V 容器标准。"},
    {"iphone", "iPhone 格式使用 H.264 视频编码标准，AAC 音频编码标准，M4V 容器标准。"},
    {"svi", "SVI 格式使用 MPEG4 视频编码标准，MP3 音频编码标准。"},
    {"mp3", "MP3 音频编码标准。"},
    {"aac", "AAC 音频编码标准。"},
    {"m4a", "M4A/AAC 音频编码标准。"},
    {"wma", "WMA 音频编码标准。"},
    {"ogg", "OGG/Vobis 音频编码标准。"},
    {"flac", "FLAC 无损音频编码标准。"},
    {"ac3", "AC3 音频编码标准。"},
    {"amr", "AMR 音频编码标准。"},
    {"gif", "GIF 图像格式。"},
    {"jpg", "JPEG 图像格式。"},
    {"jpeg", "JPEG 图像格式。"},
    {"png", "PNG 图像格式。"},
    {"srt", "SRT 字幕格式。"},
    {"ssa", "SSA 字幕格式。"},
    {"ass", "ASS 字幕格式。"},
    {"lrc", "LRC 歌词格式。"},
    {"copyto", "将列表内的文件复制到指定的输出目录。"},
    {"moveto", "将列表内的文件移动到指定的输出目录。"},
    {"mp2", "MP2 音频编码标准。"},
    {"wav", "WAV 音频编码标准。"},
    {"tif", "TIFF 图像格式。"},
    {"tiff", "TIFF 图像格式。"},
    {"bmp", "BMP 图像格式。"},
    {"ksc", kSubtitleLyric},
    {"krc", kSubtitleLyric},
    {"smi", kSubtitleLyric},
    {"sami", kSubtitleLyric},
    {"snc", kSubtitleLyric},
    {"qly", kSubtitleLyric},
    {"utf", kSubtitleLyric},
    {"stl", kSubtitleLyric},
    {"vsf", kSubtitleLyric},
    {"dks", kSubtitleLyric},
    {"txt", "文本格式。"},
    {"stxt", "VYX 字幕格式。"},
    {"mpeg-ts", "MPEG-TS 格式使用 MPEG2 视频编码标准，MP2 音频编码标准，TS 容器标准。"},
    {"pal-vcd", kDiscVideo},
    {"ntsc-vcd", kDiscVideo},
    {"film-vcd", kDiscVideo},
    {"pal-svcd", kDiscVideo},
    {"ntsc-svcd", kDiscVideo},
    {"film-svcd", kDiscVideo},
    {"pal-dvd", kDiscVideo},
    {"ntsc-dvd", kDiscVideo},
    {"film-dvd", kDiscVideo},
    {"pal-dv", kDiscVideo},
    {"ntsc-dv", kDiscVideo},
    {"film-dv", kDiscVideo},
    {"video", "仅复制视频流。"},
    {"audio", "仅复制音频流。"},
    {"jpeg+thm", "创建带有 THM 附属预览图片的 JPEG 图片。"},
};

// The task-kind keys are catalogue words; they come first.
struct CatalogueDescription {
    // Holds the text's id because the word to compare comes from the catalogue at run time.
    modLanguage::UiTextId key;
    std::string_view description;
};
constexpr CatalogueDescription kTaskKinds[] = {
    {modLanguage::UiTextId::DirectJoin, "将队列里的所有任务进行直接合并处理，必须确保所有文件的编码格式、参数一直。"},
    {modLanguage::UiTextId::DirectCut, "将任务按剪切、分段设置进行直接剪切处理。"},
    {modLanguage::UiTextId::Unspecified, "自定义设置并且不需要指定输出格式时使用。"},
};

// Expects a lower-cased key without the encoder mark. Catalogue words are lower-cased here before
// the comparison, while the fixed keys are compared as written. The returned view refers to
// constant tables and stays valid after the call; an unknown key gives an empty view.
std::string_view Describe(const std::string& key) {
    for (const auto& k : kTaskKinds)
        if (key == vyx::vb::LCase(modLanguage::UiText(k.key))) return k.description;
    for (const auto& f : kFixed)
        if (key == f.key) return f.description;
    return {};
}

}  // namespace

std::string GetFormatDescription(std::string_view formatKey) {
    std::string key = vyx::vb::LCase(formatKey);
    std::string_view note;
    // "MP4/ME" arrives here as "mp4/me": the note is set and the lookup goes on with "mp4". The
    // mark has to go first, since the tables are compared with the whole key.
    if (key.find(kMEncoderMark) != std::string::npos) {
        note = kMEncoderNote;
        key = vyx::vb::Replace(key, kMEncoderMark, "");
    }
    std::string result(Describe(key));
    // The tab is written even when one side is empty, so the two fields can always be split. An
    // unknown key without the mark therefore gives a lone tab, not an empty string.
    result += '\t';
    result += note;
    return result;
}

}  // namespace modMain

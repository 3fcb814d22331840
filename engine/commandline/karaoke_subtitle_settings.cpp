/*
 * Fetches the lyric settings as raw text and maps single words and size texts to the numbers the
 * script needs. Reading checks nothing, so the fallback for an unknown word or a malformed size
 * lies in the mapping functions.
 */
#include "app/settings/registry.h"
#include "engine/commandline/karaoke_video_script.h"
#include "platform/runtime/vb.h"

namespace vyx::engine {

KaraokeSubtitleSettings ReadKaraokeSubtitleSettings(std::string_view keyPath) {
    KaraokeSubtitleSettings s;
    auto read = [keyPath](const char* name, std::string& value) {
        // The member's initial value goes in as the fallback for its own setting, so the struct's
        // initialisers are the one place that holds the defaults.
        value = modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, keyPath, name, value);
    };
    read("KTVSubtitleFont", s.KTVSubtitleFont);
    read("KTVSubtitleStyle", s.KTVSubtitleStyle);
    read("SubtitleEncodeFormat", s.SubtitleEncodeFormat);
    read("SubtitleBIG5ToGB", s.SubtitleBIG5ToGB);
    read("KTVSubtitleOutline", s.KTVSubtitleOutline);
    read("KTVSubtitleAlpha", s.KTVSubtitleAlpha);
    read("KTVSubtitleSpeed", s.KTVSubtitleSpeed);
    read("KTVSubtitleForeColor", s.KTVSubtitleForeColor);
    read("KTVSubtitleEffectColor", s.KTVSubtitleEffectColor);
    read("KTVSubtitleShadowColor", s.KTVSubtitleShadowColor);
    return s;
}

std::int32_t KaraokeEffectStyle(std::string_view word) {
    if (word == "渐变显示") return 1;
    if (word == "逐字显示") return 2;
    return 0;
}

std::int32_t SubtitleEncodeFormatCode(std::string_view word) {
    if (word == "UTF8") return 1;
    if (word == "Unicode") return 2;
    if (word == "Unicode big endian") return 3;
    return 0;
}

void KaraokeFrameSize(std::string_view videoSize, std::int32_t& width, std::int32_t& height) {
    // The fallback is set before parsing, so that every early exit leaves a usable size. "640x"
    // splits into two parts but its height reads as 0, so it stays 320 by 240 instead of becoming
    // half-set.
    width = 320;
    height = 240;
    const std::vector<std::string> parts = vb::Split(videoSize, "x");
    if (parts.size() != 2) return;
    const std::int32_t w = vb::CLng(vb::Val(parts[0]));
    const std::int32_t h = vb::CLng(vb::Val(parts[1]));
    if (w > 0 && h > 0) {
        width = w;
        height = h;
    }
}

}  // namespace vyx::engine

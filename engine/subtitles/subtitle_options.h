// The settings of one subtitle conversion, with the defaults the callers rely on.
#pragma once

#include <cstdint>
#include <string>

namespace vyx::subtitles {

struct SubtitleOptions {
    std::int32_t s_ScreenWidth = 320;
    std::int32_t s_ScreenHeight = 240;
    std::string s_TitleString;
    std::string s_BannerString;
    std::string s_FontName = "Verdana";
    std::int32_t s_FontSize = 18;
    std::int32_t s_FontBold = 0;
    std::int32_t s_FontItalic = 0;
    std::int32_t s_FontOutline = 1;
    std::uint8_t s_FontAlphaLevel = 0;
    std::int32_t s_FontEncoding = 134;   // GB2312 character set
    std::int32_t s_EffectStyle = 0;      // 0 plain, 1 karaoke "kf", 2 karaoke "ko"
    double s_EffectSpeed = 2.6;
    std::int32_t s_ForeColor = 0xFFFFFF;  // colours are blue-green-red
    std::int32_t s_EffectColor = 255;
    std::int32_t s_ShadowColor = 0;
    double s_TimeOffset = 0;  // seconds, added to every written time
    bool s_Sort = false;
    std::int32_t s_SubtitleAlign = 2;
    bool s_RaiseCompleteEvent = true;
    bool s_Overwrite = false;
    double s_TimeStartPoint = 0;  // range to keep, seconds; applies when end > start
    double s_TimeEndPoint = 0;
    std::string s_AddCopyRightString;  // text of an extra cue; none when empty
    double s_AddCopyRightTimeStartPoint = 0;
    double s_AddCopyRightTimeEndPoint = 0;
    std::int32_t s_InternalCodeConversion = 0;  // 1 Big5 to simplified, 2 re-code for Big5
};

}  // namespace vyx::subtitles

// Path parts, existence tests, folder texts, picture sizes and the settings
// reader of the player.
#include "app/file_routines.h"
#include "app/path_routines.h"
#include "app/settings/registry.h"
#include "controls/player/ctl_ds_player.h"
#include "platform/files/whole_file.h"
#include "platform/ini/profile_file.h"
#include "platform/runtime/path_separator.h"
#include "platform/runtime/vb.h"

namespace vyx::controls::player {

// A path ending in a colon is answered before the style is looked at: "C:" gives "C" for any
// StrStyle. Otherwise a style outside 0 to 2 gives an empty text.
std::string ctlDSPlayer::GetFileString(const std::string& strPath, const std::string& strDelim,
                                       std::int32_t StrStyle) {
    if (!strPath.empty() && strPath.back() == ':') return strPath.substr(0, strPath.size() - 1);
    if (StrStyle < 0 || StrStyle > 2) return "";
    return modMain::GetPathPart(strPath, strDelim, StrStyle);
}

bool ctlDSPlayer::FileExists(const std::string& Filename, bool useUnicode) {
    return modMain::FileExists(Filename, useUnicode);
}

std::string ctlDSPlayer::cPath(const std::string& Path) { return modMain::cPath(Path); }

// Gives width and height in pixels as text, such as "640x480", and keeps both in s_.
std::string ctlDSPlayer::GetImageFileDimensions(const std::string& path) {
    try {
        platform::draw::PicturePtr pic = platform::draw::Picture::LoadFromFile(path);
        if (!pic) {
            // Second attempt: the file is read whole and the picture decoded from its bytes when
            // loading by path gave nothing.
            if (auto bytes = platform::files::ReadFileBytes(path)) {
                std::span<const std::uint8_t> b(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
                pic = platform::draw::Picture::LoadFromBytes(b);
            }
        }
        if (pic) {
            s_.ImageFileWidth = static_cast<float>(pic->WidthPixels());
            s_.ImageFileHeight = static_cast<float>(pic->HeightPixels());
        }
        return vb::CStr(s_.ImageFileWidth) + "x" + vb::CStr(s_.ImageFileHeight);
    } catch (...) {
        return "";
    }
}

// An empty strINI selects the registry, any other text the INI file of that name. An exception on
// either way gives strDefault.
std::string ctlDSPlayer::GetSetting(std::int32_t hKey, const std::string& strPath, const std::string& strValue,
                                    const std::string& strDefault, const std::string& strINI) {
    try {
        if (strINI.empty()) return modRegistry::GetSetting(hKey, strPath, strValue, strDefault);
        // The reader gets an empty default, so a missing key and an empty value look alike and
        // both end at strDefault below. That default is returned uncut, while a stored value of
        // 300 characters comes back as its first 254.
        std::string v = platform::ini::ReadProfileString(strINI, strPath, strValue, "", platform::ini::IniEncoding::Ansi);
        // Text after an embedded NUL is dropped, as in a C string; a value that starts with one
        // counts as empty.
        if (auto nul = v.find('\0'); nul != std::string::npos) v.resize(nul);
        if (v.empty()) return strDefault;
        // The value comes through a buffer of 255 characters, the last one the terminator.
        return vb::Left(v, 254);
    } catch (...) {
        return strDefault;
    }
}

}  // namespace vyx::controls::player

// The program's one copy of the extension lists of the four media kinds: the
// task intake, the file dialogs and the settings rows' file filters all read
// these. Each is "*.<ext>" patterns joined by "; ", tested with
// MatchesFileFilter. The video list holds "*.ts" and "*.trp" twice, as the
// stored lists always have.
#pragma once

#include <string_view>

namespace modMain {

inline constexpr std::string_view ImageFileTypes =
    "*.jpg; *.jpeg; *.gif; *.bmp; *.png; *.dib; *.tif; *.tiff; *.jpeg+thm";
inline constexpr std::string_view VideoFileTypes =
    "*.rmvb; *.rm; *.avi; *.mp4; *.3gp; *.264; *.h264; *.avc; *.dat; *.qt; *.mov; *.mpg; *.mpeg; *.m1v; "
    "*.wmv; *.asf; *.mkv; *.flv; *.pmp; *.divx; *.xvid; *.3gp2; *.3g2; *.3gpp; *.fli; *.flc; *.m4v; *.dv; "
    "*.ogm; *.dsm; *.vob; *.cin; *.ts; *.trp; *.mts; *.m2ts; *.tp; *.trp; *.ts; *.ipod; *.mjpeg; *.video; "
    "*.psp; *.f4v; *.h263; *.svi; *.webm; *.ogv";
inline constexpr std::string_view AudioFileTypes =
    "*.mp3; *.wma; *.mp2; *.ac3; *.ogg; *.wav; *.aac; *.dts; *.aiff; *.au; *.ram; *.ra; *.cda; *.amr; "
    "*.m4a; *.mmf; *.awb; *.flac; *.ape; *.mpc; *.audio";
inline constexpr std::string_view SubtitleFileTypes =
    "*.ssa; *.srt; *.ass; *.lrc; *.ksc; *.krc; *.smi; *.sami; *.snc; *.qly; *.utf; *.stl; *.vsf; *.dks; "
    "*.txt; *.stxt";

}  // namespace modMain

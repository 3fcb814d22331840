// The program's four media-kind extension lists: each is a filter text of
// "*.ext" patterns joined by "; ", read with modMain::MatchesFileFilter and
// offered as open-dialog patterns. One copy for the whole program.
#pragma once

#include <string_view>

namespace modMain {

inline constexpr std::string_view ImageFileTypes =
    "*.jpg; *.jpeg; *.gif; *.bmp; *.png; *.dib; *.tif; *.tiff; *.jpeg+thm";

// Holds "*.trp" and "*.ts" twice, as the stored filters always did.
inline constexpr std::string_view VideoFileTypes =
    "*.rmvb; *.rm; *.avi; *.mp4; *.3gp; *.264; *.h264; *.avc; *.dat; *.qt; *.mov; *.mpg; *.mpeg; "
    "*.m1v; *.wmv; *.asf; *.mkv; *.flv; *.pmp; *.divx; *.xvid; *.3gp2; *.3g2; *.3gpp; *.fli; *.flc; "
    "*.m4v; *.dv; *.ogm; *.dsm; *.vob; *.cin; *.ts; *.trp; *.mts; *.m2ts; *.tp; *.trp; *.ts; *.ipod; "
    "*.mjpeg; *.video; *.psp; *.f4v; *.h263; *.svi; *.webm; *.ogv";

inline constexpr std::string_view AudioFileTypes =
    "*.mp3; *.wma; *.mp2; *.ac3; *.ogg; *.wav; *.aac; *.dts; *.aiff; *.au; *.ram; *.ra; *.cda; *.amr; "
    "*.m4a; *.mmf; *.awb; *.flac; *.ape; *.mpc; *.audio";

inline constexpr std::string_view SubtitleFileTypes =
    "*.ssa; *.srt; *.ass; *.lrc; *.ksc; *.krc; *.smi; *.sami; *.snc; *.qly; *.utf; *.stl; *.vsf; *.dks; "
    "*.txt; *.stxt";

}  // namespace modMain

// A fresh process converting one subtitle file as the program does:
// subtitle_convert IN OUT (the output's extension names the format).
#include <cstdio>
#include <string>

#include "engine/subtitles/subtitle_converter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN OUT\n", argv[0]);
        return 2;
    }
    vyx::subtitles::SubtitleOptions o;
    o.s_Overwrite = true;
    vyx::subtitles::SubtitleConverter c;
    c.SetSubtitleEncodeFormat(1);
    return c.ConvertSubtitle({argv[1]}, argv[2], o) ? 0 : 1;
}

// A fresh process making one thumbnail sheet as the program does:
// thumbnail_sheet CLIP OUT.jpg COLUMNS ROWS CELL_WIDTH
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/ffmpegx.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s CLIP OUT.jpg COLUMNS ROWS CELL_WIDTH\n", argv[0]);
        return 2;
    }
    std::string out = argv[2];
    vyx::engine::FFmpegX engine;
    return engine.Screenshot(out, argv[1], 5, "jpg", 85, std::atoi(argv[3]), std::atoi(argv[4]), 8,
                             std::atoi(argv[5]))
               ? 0
               : 1;
}

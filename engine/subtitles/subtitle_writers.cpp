/*
 * Picks one format's writer by its numeric code and hands it the context and the output text as
 * they came.
 */
#include "engine/subtitles/subtitle_writers.h"

namespace vyx::subtitles {

void WriteSubtitleText(std::int32_t formatCode, const WriterContext& c, std::string& out) {
    switch (formatCode) {
        case 0: WritePlainText(c, out); break;
        case 1: WriteSubRip(c, out); break;
        case 3: WriteLrc(c, out); break;
        case 4: WriteKaraokeScript(c, out); break;
        case 5: WriteXmlLyric(c, out); break;
        case 6: WriteSami(c, out); break;
        case 7: WriteSnc(c, out); break;
        case 8: WriteQly(c, out); break;
        case 9: WriteStl(c, out); break;
        case 10: WriteVsf(c, out); break;
        case 11: WriteDks(c, out); break;
        case 99: WriteStxt(c, out); break;
        // A code without its own case, such as 2 or -1, gives SSA text, so no code is refused.
        default: WriteSsa(c, out); break;
    }
}

}  // namespace vyx::subtitles

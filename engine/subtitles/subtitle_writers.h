// Writers of the output formats. Each appends its lines, ended by CR LF, to a
// UTF-8 text; after every cue the converter may take what is finished, encode
// it and write it out, so a writer only appends and never looks back.
#pragma once

#include <cstdint>
#include <string>

#include "engine/subtitles/cue_steps.h"

namespace vyx::subtitles {

void WriteSubRip(const WriterContext& c, std::string& out);
void WriteSsa(const WriterContext& c, std::string& out);
void WriteLrc(const WriterContext& c, std::string& out);
void WriteKaraokeScript(const WriterContext& c, std::string& out);
void WriteStl(const WriterContext& c, std::string& out);
void WriteVsf(const WriterContext& c, std::string& out);
void WriteDks(const WriterContext& c, std::string& out);
void WriteStxt(const WriterContext& c, std::string& out);
void WriteXmlLyric(const WriterContext& c, std::string& out);
void WriteSami(const WriterContext& c, std::string& out);
void WriteSnc(const WriterContext& c, std::string& out);
void WriteQly(const WriterContext& c, std::string& out);
void WritePlainText(const WriterContext& c, std::string& out);

// The writer of the format's row (SSA's for codes without a row).
void WriteSubtitleText(std::int32_t formatCode, const WriterContext& c, std::string& out);

// One line ended by CR LF.
inline void WriteLine(std::string& out, std::string_view line) {
    out.append(line);
    out.append("\r\n");
}

}  // namespace vyx::subtitles

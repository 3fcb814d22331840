/*
 * Finds the encoder options for an output format keyword in a constant table filled from an
 * include file. Rows are searched in table order and the first that lists the keyword wins, so
 * order matters if two rows share a word. A failed search ends at the avi row, so callers get a
 * valid reference in each case.
 */
#include "engine/commandline/mencoder_option_rows.h"

#include <iterator>

namespace vyx::engine {

namespace {

using R = MencRateForm;
using T = MencThreads;
using P = MencPass;
using V = MencVideoFilter;
using F = MencAudioFilter;
using E = MencExtension;

constexpr MencoderRow kMencoderRows[] = {
#include "engine/commandline/mencoder_option_rows.inc"
};

bool NamesKeyword(std::string_view keywords, std::string_view keyword) {
    while (!keywords.empty()) {
        const auto blank = keywords.find(' ');
        const std::string_view word = keywords.substr(0, blank);
        if (word == keyword) return true;
        if (blank == std::string_view::npos) break;
        keywords.remove_prefix(blank + 1);
    }
    return false;
}

const MencoderRow& AviRow() {
    for (const MencoderRow& row : kMencoderRows)
        if (NamesKeyword(row.keywords, "avi")) return row;
    return kMencoderRows[0];
}

}  // namespace

const MencoderRow& FindMencoderRow(std::string_view keyword) {
    // An empty keyword skips the search, since two blanks in a row's list would read as an empty
    // word and match it.
    if (!keyword.empty())
        for (const MencoderRow& row : kMencoderRows)
            if (NamesKeyword(row.keywords, keyword)) return row;
    return AviRow();
}

const MencoderRow* MencoderRows(std::size_t& count) {
    count = std::size(kMencoderRows);
    return kMencoderRows;
}

}  // namespace vyx::engine

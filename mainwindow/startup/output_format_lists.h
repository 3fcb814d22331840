// The two output-format lists built once at load: FormatList feeds the output
// format button's popup ("-" a separator, "更多格式" last where a longer list
// exists), MoreFormatList the more-formats page (an empty entry there reads
// "不指定"). Entries are compared by text elsewhere, so their case is binding.
#pragma once

#include <cstdint>
#include <string>

namespace vyx::mainwindow {

// What the tests of the entries read: the engine's lists as its core gave
// them, and which tools exist.
struct FormatListInputs {
    std::int32_t variant = 1;
    std::string coreFormats;     // plain substring tests, case-sensitive
    std::string coreVideoCodecs;
    std::string coreAudioCodecs;
    bool directToolsPresent = false;  // the direct cut and join group
    bool producerPresent = false;     // the RealMedia producer ("RMVB")
};

struct FormatLists {
    std::string formatList;
    std::string moreFormatList;
};

FormatLists BuildOutputFormatLists(const FormatListInputs& in);

}  // namespace vyx::mainwindow

// The stream id read from a probed stream line, in the compacted forms the
// probe keeps.
#include <gtest/gtest.h>

#include "engine/text_cuts.h"

namespace {

TEST(StreamNumber, IdBeforeTheLanguageMarkOrTheColon) {
    struct Case {
        const char* line;
        const char* id;
    } const cases[] = {
        {"Stream#0.1:Audio:aac", "0.1"},
        {"Stream#0.0(und):Video:h264", "0.0"},
        {"Stream#0.0:Video:h264(High),yuv420p", "0.0"},
        {"Stream#0.2(eng):Audio:aac(LC),48000Hz", "0.2"},
        {"Stream#0.12:Audio:aac", "0.12"},
        {"Metadata:title", ""},
        {"Stream#0.3", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(vyx::engine::GetStreamNumber(c.line), c.id) << c.line;
}

}  // namespace

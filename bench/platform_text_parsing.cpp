// Parsing costs on the paths the run takes per task: command-line splitting,
// wildcard matching during folder intake, and reading a large task-list file.
#include "platform/files/wildcard.h"
#include "platform/ini/ini_document.h"
#include "platform/process/command_line.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_SplitCommandLine(benchmark::State& state) {
    // Two raw literals joined into one line; the space that ends the first keeps 480 and -acodec
    // apart. Both clip paths hold spaces and parentheses, so the quotes have to be honoured for
    // each to stay one argument.
    const std::string line =
        R"("/usr/bin/ffmpeg" -y -i "/home/u/视频/my clip (1).avi" -vcodec libx264 -b:v 1200k -s 640x480 )"
        R"(-acodec aac -ab 128k -ar 44100 -ac 2 -threads 4 "/home/u/out dir/my clip (1).mp4")";
    for (auto _ : state) benchmark::DoNotOptimize(vyx::platform::process::SplitCommandLine(line));
}
BENCHMARK(BM_SplitCommandLine);

void BM_MatchesWildcard(benchmark::State& state) {
    // Only a.b.c.d.e.xml fits the pattern, and it has four dots before the one that counts. One
    // iteration matches all five names, so the reported time is for five calls.
    const std::string names[] = {"holiday 2009.MP4", "读我.txt", "a.b.c.d.e.xml", "README", "track01.flac"};
    for (auto _ : state)
        for (const auto& n : names) benchmark::DoNotOptimize(vyx::platform::files::MatchesWildcard(n, "*.xml"));
}
BENCHMARK(BM_MatchesWildcard);

void BM_ParseTaskList(benchmark::State& state) {
    std::string text;
    // The text is built before the timed loop, so only parsing and lookups count.
    for (int n = 1; n <= state.range(0); ++n) {
        text += "[Task" + std::to_string(n) + "]\r\nText=clip" + std::to_string(n) +
                ".avi\r\nOther=|||\r\nPath=/home/u/clip.avi\r\nValue=0\r\nChecked=True\r\nItemMode=0\r\n"
                "ForeColor=-1\r\nBackColor=-1\r\nTag1Color=-1\r\n\r\n";
    }
    for (auto _ : state) {
        auto doc = vyx::platform::ini::IniDocument::Parse(text);
        // as the list control loads: every key of every section
        for (const auto& name : doc.SectionNames())
            for (const char* key : {"Text", "Other", "Path", "Checked", "ItemMode", "ForeColor", "Missing"})
                benchmark::DoNotOptimize(doc.Get(name, key));
    }
}
BENCHMARK(BM_ParseTaskList)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

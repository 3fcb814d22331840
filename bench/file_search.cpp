// Searching a generated tree of folders and files, as the intake of a dropped
// folder does ("*.*", files only, every depth).
#include "app/file_search.h"
#include "tests/support/test_media.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

struct Tree {
    vyx::testing::TempDir dir;
    // Must stay declared after dir: members are initialised in declaration order, and this one
    // reads dir.path().
    std::string root = dir.path();
    Tree(int folders, int filesPerFolder) {
        for (int d = 0; d < folders; ++d) {
            // Folder 23 becomes d3/s23, so the leaf folders spread over at most ten parents, two
            // levels below the root.
            const std::string folder = root + "/d" + std::to_string(d % 10) + "/s" + std::to_string(d);
            fs::create_directories(folder);
            // Every third file from 0 is .xml: 20 files give 7 .xml and 13 .mp4.
            for (int f = 0; f < filesPerFolder; ++f)
                std::ofstream(folder + "/clip" + std::to_string(f) + (f % 3 ? ".mp4" : ".xml")) << "x";
        }
    }
};

void BM_FindAllFiles(benchmark::State& state) {
    Tree tree(int(state.range(0)), 20);
    for (auto _ : state) {
        clsFindFileApi f;
        f.FindFiles(tree.root, "*.*", 8, true);
        benchmark::DoNotOptimize(f.Count());
    }
    // The 20 repeats the files per folder passed to Tree, so change both together; Arg(100) counts
    // 2,000 files per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 20);
}
BENCHMARK(BM_FindAllFiles)->Arg(10)->Arg(100);

// The tree holds 2,000 files, of which 100 * 7 = 700 are .xml.
void BM_FindProfiles(benchmark::State& state) {
    Tree tree(100, 20);
    for (auto _ : state) {
        clsFindFileApi f;
        f.FindFiles(tree.root, "*.xml", 8, true);
        benchmark::DoNotOptimize(f.Size());
    }
}
BENCHMARK(BM_FindProfiles);

}  // namespace

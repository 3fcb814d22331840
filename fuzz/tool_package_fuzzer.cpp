// Tool packages: unpacking a package, whole or entry by entry, creates
// nothing outside the destination folder and ends on any input.
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/tool_package.h"
#include "fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

// Every path below the scratch folder is the package or lies in the destination.
void CheckNothingOutside(const std::string& scratch, const std::string& package, const std::string& destination) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(scratch, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string p = it->path().string();
        if (p == package || p + "/" == destination || p.rfind(destination, 0) == 0) continue;
        vyx::fuzz::Broken(("a file outside the destination: " + p).c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vyx::fuzz::ScratchFolder scratch;
    scratch.Clear();
    const std::string package = scratch.Path() + "/tools.pkz";
    const std::string destination = scratch.Path() + "/Tools/";
    if (!vyx::fuzz::WriteBytes(package, vyx::fuzz::AsText(data, size))) return 0;
    for (bool whole : {true, false}) {
        clsFilePKZ pkz;
        pkz.SetRefusalLog([](const std::string&) {});
        pkz.SetFilename(package);
        pkz.OpenAchive();
        if (whole) {
            pkz.ExtractAll(destination);
        } else {
            // As the start of the program unpacks: entry by entry, by name.
            for (std::int32_t i = 0; i < pkz.FileCount() && pkz.HasEntry(i); ++i)
                pkz.ExtractFile(i, destination + pkz.GetFileInfo(i));
        }
        pkz.CloseAchive();
        CheckNothingOutside(scratch.Path(), package, destination);
    }
    return 0;
}

// Preset files: any bytes give one line of options or nothing.
#include "fuzz/settings_file_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vyx::fuzz::CheckPresetReader(vyx::fuzz::AsText(data, size));
    return 0;
}

// User profile files: the reader refuses or gives profile keys with UTF-8 values.
#include "fuzz/settings_file_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vyx::fuzz::CheckProfileReader(vyx::fuzz::AsText(data, size));
    return 0;
}

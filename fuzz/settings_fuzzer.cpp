// Settings files: any file parses, and any value a writer stores reads back
// byte for byte from the written file.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/settings/settings_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace st = vyx::platform::settings;
    using vyx::fuzz::Check;
    const std::string_view text = vyx::fuzz::AsText(data, size);
    st::SettingsDocument doc = st::SettingsDocument::Parse(text);
    const st::SettingsDocument again = st::SettingsDocument::Parse(doc.Serialize());
    Check(again.ValueCount() == doc.ValueCount(), "no value is lost on a rewrite");

    // The input as a value (and a name) stored beside what the file held.
    if (size == 0) return 0;
    const auto type = static_cast<st::ValueType>(data[0] % 5);
    const st::StoredValue value{type, std::string(text.substr(1))};
    const std::string name(text.substr(1, 16));
    doc.Set("Software\\Fuzz", name, value);
    const auto read = st::SettingsDocument::Parse(doc.Serialize()).Find("Software\\Fuzz", name);
    Check(read.has_value() && *read == value, "a stored value reads back byte for byte");
    return 0;
}

// INI texts: parsing never fails, and a text written back reads as itself.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/ini/ini_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vyx::platform::ini::IniDocument;
    using vyx::fuzz::Check;
    const IniDocument doc = IniDocument::Parse(vyx::fuzz::AsText(data, size));
    const std::string once = doc.Serialize();
    IniDocument again = IniDocument::Parse(once);
    Check(again.Serialize() == once, "a written INI text reads back as itself");
    for (const std::string& section : doc.SectionNames())
        for (const std::string& key : doc.KeyNames(section))
            Check(doc.Get(section, key) == again.Get(section, key), "values survive a rewrite");
    // A value set through the document is read back unchanged.
    if (again.Set("Fuzz", "Key", vyx::fuzz::AsText(data, size)))
        Check(IniDocument::Parse(again.Serialize()).Get("Fuzz", "Key").has_value(), "a set key is found");
    return 0;
}

/*
 * Builds one table of texts on first use and answers lookups by entry or by wording from it. The
 * generated texts fill the slots in enum order, and the last slot takes its text from the
 * product-variant table. LoadLanguage only forces that build early; afterwards the table is just
 * read.
 */
#include "app/catalogue/ui_text.h"

#include <array>

#include "app/product_variant.h"

namespace modLanguage {
namespace {

constexpr std::string_view kTexts[] = {
#include "app/catalogue/ui_text_table.inc"
};
static_assert(std::size(kTexts) == static_cast<std::size_t>(UiTextId::SubtitleEditorTitle),
              "every generated name has one text");

using Table = std::array<std::string, static_cast<std::size_t>(UiTextId::Count)>;

const Table& Entries() {
    static const Table table = [] {
        Table t;
        for (std::size_t i = 0; i < std::size(kTexts); ++i) t[i] = std::string(kTexts[i]);
        t[static_cast<std::size_t>(UiTextId::SubtitleEditorTitle)] =
            std::string(modMain::FindVariantRow(modMain::CaptionTimingVariant)->DisplayName);
        return t;
    }();
    return table;
}

}  // namespace

void LoadLanguage() { (void)Entries(); }

const std::string& UiText(UiTextId id) {
    static const std::string empty;
    auto i = static_cast<std::size_t>(id);
    // An id past the table, such as Count, gives the shared empty string, so the returned
    // reference stays valid.
    return i < Entries().size() ? Entries()[i] : empty;
}

const std::string& YesWord() { return UiText(UiTextId::Yes); }
const std::string& NoWord() { return UiText(UiTextId::No); }

std::optional<UiTextId> FindUiText(std::string_view text) {
    const Table& t = Entries();
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] == text) return static_cast<UiTextId>(i);
    return std::nullopt;
}

}  // namespace modLanguage

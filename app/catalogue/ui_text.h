// The UI text catalogue: every text the user sees, one named, read-only entry
// each. The same entries are the stored form of word-valued settings and the
// captions that menu handlers and settings pages compare with, so code always
// names the entry and never repeats its wording.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace modLanguage {

enum class UiTextId : std::uint16_t {
#include "app/catalogue/ui_text_ids.inc"
    SubtitleEditorTitle,  // the display name of the subtitle-timing product
    Count
};

// Makes the catalogue ready; called once at start. The texts are fixed at
// build time, so reading an entry before the call gives its text as well.
void LoadLanguage();

const std::string& UiText(UiTextId id);

// The words in which every yes/no setting is stored.
const std::string& YesWord();
const std::string& NoWord();

// The first entry with exactly this wording (menu results, stored words).
std::optional<UiTextId> FindUiText(std::string_view text);

}  // namespace modLanguage

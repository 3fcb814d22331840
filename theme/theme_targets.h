// The theme pass's properties on each kind of control it dresses: one
// switch per kind from a property to the control's own setter and getter.
#pragma once

#include <cstdint>
#include <optional>

#include "theme/theme_recipes.h"

namespace modCore::theme_recipes {

// A control of a group as the pass holds it (nullptr: missing).
struct Target {
    Kind kind = Kind::Button;
    void* control = nullptr;
    explicit operator bool() const { return control != nullptr; }
};

// Sets the property through the control's setter; false when the control
// has no such property.
bool SetProperty(const Target& t, Prop p, std::int64_t value);
// The stored value, as the setters left it; none when the control has no
// such property.
std::optional<std::int64_t> ReadProperty(const Target& t, Prop p);

}  // namespace modCore::theme_recipes

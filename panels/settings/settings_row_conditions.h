// The named conditions of the row table, each evaluated when its row's turn
// comes. The two that read the store (AVSEnable, Twopass) read it once per
// build, at the first row that asks, as the rows after it must agree.
#pragma once

#include <optional>

#include "panels/settings/settings_builder.h"
#include "panels/settings/settings_row_spec.h"

namespace modCore::rows {

class ConditionEvaluator {
public:
    explicit ConditionEvaluator(const SettingsContext& context) : context_(context) {}
    bool Holds(Condition condition);

private:
    bool StoredIsYes(const char* key, std::optional<bool>& memo);
    const SettingsContext& context_;
    std::optional<bool> aviSynthOn_;
    std::optional<bool> twopassOn_;
};

}  // namespace modCore::rows

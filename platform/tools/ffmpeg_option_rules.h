// The table of option translations: for each option word of the old tool,
// how many values it takes and what it becomes on the installed one.
#pragma once

#include "platform/tools/ffmpeg_translation.h"

#include <string>
#include <string_view>

namespace vyx::platform::tools::detail {

enum class OptionScope { Any, Global, InputOnly };

struct OptionRule;
using RuleHandler = void (*)(Translation&, const OptionRule&, const std::string& value);

struct OptionRule {
    const char* name;         // without "-"
    int arity;                // 0 or 1
    OptionScope scope;
    RuleHandler apply;
    const char* target;       // the new option word (or a handler's parameter)
    StreamKind stream;        // which streams the option concerns
    const char* missingValue; // used when the value is missing (an option word follows)
};

const OptionRule* FindOptionRule(std::string_view name);

}  // namespace vyx::platform::tools::detail

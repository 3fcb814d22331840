/*
 * Fills placeholders in one left-to-right scan, run over the whole line for the text and over each
 * already split argument for the vector, so the two forms are built independently.
 */
#include "engine/commandline/user_command_line.h"

#include "platform/process/command_line.h"

namespace vyx::engine {

std::string FillPlaceholders(std::string_view text, const PlaceholderValues& values) {
    // The names are tried only where one of them can begin.
    std::string firsts;
    for (const auto& entry : values)
        if (!entry.first.empty() && firsts.find(entry.first[0]) == std::string::npos) firsts += entry.first[0];
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // With no usable name firsts is empty, nothing is found and the whole text is copied as it
        // stands.
        const std::size_t candidate = text.find_first_of(firsts, i);
        if (candidate == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, candidate - i));
        i = candidate;
        bool replaced = false;
        // Names are tried in list order and the first match wins, even when a longer one follows.
        for (const auto& [name, value] : values) {
            if (!name.empty() && text.compare(i, name.size(), name) == 0) {
                out += value;
                i += name.size();
                replaced = true;
                break;
            }
        }
        // Copying one character keeps the scan moving.
        if (!replaced) out += text[i++];
    }
    return out;
}

ToolCommand FillUserCommandLine(std::string_view commandLine, const PlaceholderValues& values) {
    std::vector<std::string> args = platform::process::SplitCommandLine(commandLine);
    for (std::string& a : args) a = FillPlaceholders(a, values);
    return ToolCommand(FillPlaceholders(commandLine, values), std::move(args));
}

}  // namespace vyx::engine

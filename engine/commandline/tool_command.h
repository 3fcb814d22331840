// A tool's command line kept twice: as the text the engine shows and logs,
// and as the argument vector the tool is started with. Values that come from
// outside (paths, metadata texts) are whole arguments of the vector, so a
// quote or a blank in them can never split or add an argument.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyx::engine {

class ToolCommand {
public:
    ToolCommand() = default;
    ToolCommand(std::string text, std::vector<std::string> arguments)
        : text_(std::move(text)), args_(std::move(arguments)) {}

    // Option words: the text as written, the arguments split from it by the
    // Windows rules (quotes group, blanks separate).
    void Options(std::string_view fragment);
    // `lead`, then `value` in double quotes. The value stays one argument; it
    // is joined to the lead's last word when the lead does not end in a blank
    // ("comment=" and the comment make one argument); an empty lead starts a
    // new argument.
    void Quoted(std::string_view lead, std::string_view value);
    // A text that stands for itself in both forms ("|" between two programs).
    void Word(std::string_view text);
    // Another command's pieces (a text that is empty or begins with a blank).
    void Append(const ToolCommand& other);

    const std::string& Text() const { return text_; }
    const std::vector<std::string>& Arguments() const { return args_; }
    bool Empty() const { return text_.empty(); }

private:
    std::string text_;
    std::vector<std::string> args_;
};

}  // namespace vyx::engine

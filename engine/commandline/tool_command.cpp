/*
 * Grows a command's display text and its argument vector side by side; most of the work lies in
 * deciding whether a new piece continues the last argument or starts another.
 */
#include "engine/commandline/tool_command.h"

#include "platform/process/command_line.h"

namespace vyx::engine {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void ToolCommand::Options(std::string_view fragment) {
    if (fragment.empty()) return;
    // Read before text_ grows, since the test needs the old last character: after an argument "a",
    // the fragment ":b -c" extends it to "a:b" and adds "-c".
    const bool joins = !text_.empty() && !IsBlank(text_.back()) && !IsBlank(fragment.front());
    text_ += fragment;
    std::vector<std::string> words = platform::process::SplitCommandLine(fragment);
    std::size_t i = 0;
    if (joins && !args_.empty() && !words.empty()) args_.back() += words[i++];
    for (; i < words.size(); ++i) args_.push_back(std::move(words[i]));
}

void ToolCommand::Quoted(std::string_view lead, std::string_view value) {
    Options(lead);
    const bool joins = !lead.empty() && !IsBlank(lead.back()) && !args_.empty();
    text_ += '"';
    text_ += value;
    text_ += '"';
    if (joins) args_.back() += value;
    else args_.emplace_back(value);
}

void ToolCommand::Word(std::string_view text) {
    text_ += text;
    args_.emplace_back(text);
}

void ToolCommand::Append(const ToolCommand& other) {
    text_ += other.text_;
    args_.insert(args_.end(), other.args_.begin(), other.args_.end());
}

}  // namespace vyx::engine

/*
 * Rebuilds an ffmpeg argument vector by sorting its words and writing them out in a fixed order.
 * Tokenise pairs options with values, GroupItems splits them at inputs and outputs, and ApplyItem
 * lets each option act on one shared Translation, whose per-file parts are cleared or moved out
 * between groups. Outputs are written only after all groups are read, since options behind the
 * last path can still add to it. The order is tool path, global options, inputs, outputs, then
 * options that found no output.
 */
#include "platform/tools/ffmpeg_command_translator.h"

#include "platform/process/command_line.h"
#include "platform/tools/ffmpeg_option_rules.h"
#include "platform/tools/ffmpeg_value_maps.h"
#include "platform/tools/tool_log.h"

#include <cctype>
#include <string_view>

namespace vyx::platform::tools {
namespace {

using detail::FilterStep;
using detail::OptionRule;
using detail::OptionScope;
using detail::Segment;
using detail::StreamKind;
using detail::TranslatedOption;
using detail::Translation;

// An option with its value, or a bare word. The rule stays null for an option the rules do not
// know; a positional item has its text in value and leaves word empty.
struct Item {
    const OptionRule* rule = nullptr;
    std::string word;                 // the option word as written, with "-"
    std::optional<std::string> value;
    bool positional = false;
};

// Items up to an input ("-i x"), an output path, or the end of the line.
struct Group {
    enum class End { Input, Output, Line } end = End::Line;
    std::vector<Item> items;
    std::string endValue;
};

struct Output {
    Segment main;
    std::vector<Segment> tracks;
    std::string path;
};

// A lone "-" and negative numbers such as "-5" or "-.5" are values, not options.
bool LooksLikeOption(const std::string& word) {
    return word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1])) && word[1] != '.';
}

std::vector<Item> Tokenise(const std::vector<std::string>& args) {
    std::vector<Item> items;
    const std::size_t n = args.size();
    for (std::size_t i = 1; i < n; ++i) {
        const std::string& word = args[i];
        Item item;
        if (!LooksLikeOption(word)) {
            item.positional = true;
            item.value = word;
            items.push_back(std::move(item));
            continue;
        }
        item.word = word;
        item.rule = detail::FindOptionRule(std::string_view(word).substr(1));
        // A known option's arity decides whether it takes a value; an unknown one is judged by
        // position. If "-foo" is unknown, "ffmpeg -foo 5 out.avi" gives it "5" (1 + 2 < 4), but
        // "ffmpeg -foo out.avi" gives it nothing (1 + 2 < 3 fails), so the output path is kept.
        if (item.rule) {
            if (item.rule->arity == 1) {
                // A rule with a missingValue lets its value be left out: when an option or the end
                // of the line follows, that default is used. Without one, the next word is taken
                // even if it starts with "-".
                if (i + 1 < n && !(item.rule->missingValue && LooksLikeOption(args[i + 1])))
                    item.value = args[++i];
                else
                    item.value = item.rule->missingValue ? item.rule->missingValue : "";
            }
        } else if (i + 2 < n && !LooksLikeOption(args[i + 1])) {
            // an option we do not know: a following word is its value, unless
            // it is the last word, which is the output
            item.value = args[++i];
        }
        items.push_back(std::move(item));
    }
    return items;
}

// The last group is the open one that collects options; an input or a bare word closes it and
// opens the next. "-i a.avi -x 1 b.avi" gives an Input group without options and an Output group
// holding "-x".
std::vector<Group> GroupItems(std::vector<Item> items) {
    std::vector<Group> groups(1);
    for (auto& item : items) {
        if (item.positional) {
            groups.back().end = Group::End::Output;
            groups.back().endValue = *item.value;
            groups.emplace_back();
        } else if (item.rule && std::string_view(item.rule->name) == "i") {
            groups.back().end = Group::End::Input;
            groups.back().endValue = item.value.value_or("");
            groups.emplace_back();
        } else {
            groups.back().items.push_back(std::move(item));
        }
    }
    // Drops the group opened behind the last file when nothing followed it. A line without any
    // items still yields one empty Line group.
    if (groups.back().items.empty() && groups.size() > 1) groups.pop_back();
    return groups;
}

// Routes one option: unknown ones go to t.Add as written, log levels and global options to
// t.global, and the rest to their rule's own apply. GroupItems has already consumed "-i", so it
// does not arrive here.
void ApplyItem(Translation& t, const Item& item) {
    const OptionRule* rule = item.rule;
    if (!rule) {
        t.Add(item.word, item.value);
        return;
    }
    const std::string name = rule->name;
    if (name == "v" || name == "loglevel") {
        const std::string level = detail::ModernLogLevel(item.value.value_or("info"));
        // Noted only when the spelling of the option or the level itself changes.
        if (item.word != "-loglevel" || level != *item.value)
            t.Note(item.word + " " + item.value.value_or("") + " -> -loglevel " + level);
        t.global.push_back({"-loglevel", level, StreamKind::None});
        return;
    }
    // Kept apart from inputs and outputs, so the option ends up right behind the tool path
    // wherever it stood.
    if (rule->scope == OptionScope::Global) {
        t.global.push_back({item.word, item.value, StreamKind::None});
        return;
    }
    // A rule that gets this far must have an apply function; the pointer is not tested here.
    rule->apply(t, *rule, item.value.value_or(""));
}

// The part behind the last dot, in the case as written. A dot in a directory does not count: for
// "a.b/c" the dot at 1 lies before the slash at 3, so the result is empty.
std::string Extension(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot + 1);
}

// "640x480" becomes "scale=640:480"; text without an "x" is passed on whole as the s parameter.
std::string ScaleStep(const std::string& size) {
    const auto x = size.find('x');
    if (x != std::string::npos) return "scale=" + size.substr(0, x) + ":" + size.substr(x + 1);
    return "scale=s=" + size;
}

// Anything but video and audio gives 's', None included, so None has to be ruled out before the
// call.
char KindLetter(StreamKind kind) {
    return kind == StreamKind::Video ? 'v' : kind == StreamKind::Audio ? 'a' : 's';
}

// Whether the segment's options already choose the encoder of a stream kind:
// also by a form the rules do not know ("-c copy", "-codec:v:0 x", "-c:1 x").
bool ChoosesEncoder(const Segment& seg, StreamKind kind) {
    const char letter = kind == StreamKind::Video ? 'v' : 'a';
    for (const auto& option : seg.options) {
        std::string_view name(option.name);
        if (name == "-vcodec" || name == "-acodec") {
            if (name[1] == letter) return true;
            continue;
        }
        // "-codec" has to be tried first, because "-c" is a prefix of it and would leave "odec:v".
        // Other options with that start drop out below: "-crf" leaves "rf", which is neither empty
        // nor begins with ":".
        if (name.rfind("-codec", 0) == 0) name.remove_prefix(6);
        else if (name.rfind("-c", 0) == 0) name.remove_prefix(2);
        else continue;
        // "" or ":" then a stream letter, an index or a kind-less specifier
        if (name.empty() || (name[0] == ':' && (name.size() == 1 || name[1] == letter ||
                                               std::isdigit(static_cast<unsigned char>(name[1])))))
            return true;
    }
    return false;
}

// The options of one segment in their final form.
void EmitSegment(const Segment& seg, Translation& t, std::vector<std::string>& out) {
    // A size alone stays a plain "-s". As soon as there is a deinterlacer or another filter, sizes
    // become scale steps at their place in the chain, for example "yadif,scale=640:480", and the
    // "-s" option is skipped below so that the size is not applied twice.
    bool realFilter = seg.deinterlace;
    for (const auto& step : seg.videoFilters) realFilter = realFilter || !step.isSize;
    std::string chain = seg.deinterlace ? "yadif" : "";
    if (realFilter) {
        for (const auto& step : seg.videoFilters)
            chain += (chain.empty() ? "" : ",") + (step.isSize ? ScaleStep(step.text) : step.text);
        bool hadSize = false;
        for (const auto& step : seg.videoFilters) hadSize = hadSize || step.isSize;
        if (hadSize) t.Note("-s moved into the filter chain: " + chain);
    }
    std::string audioChain;
    for (const auto& f : seg.audioFilters) audioChain += (audioChain.empty() ? "" : ",") + f;

    for (const auto& option : seg.options) {
        std::optional<std::string> value = option.value;
        if (option.name == "-s" && realFilter) continue;
        // A "-filter:v" without a value marks the place where the finished chain goes. With no
        // real filter there are at most sizes, which "-s" covers, so the marker is dropped.
        if (option.name == "-filter:v" && !value) {
            if (!realFilter) continue;
            value = chain;
        }
        // "-filter:a" and "-flags" without a value are such markers too, filled from what the
        // whole segment has gathered.
        if (option.name == "-filter:a" && !value) value = audioChain;
        if (option.name == "-flags" && !value) value = seg.flags;
        std::string name = option.name;
        // Ties a track's options to its own stream: with index 1, "-filter:v" becomes
        // "-filter:v:1" and an audio option "-ar" becomes "-ar:a:1". Options without a stream kind
        // keep their name.
        if (seg.trackKind != StreamKind::None && option.stream != StreamKind::None) {
            if (name.find(':') != std::string::npos)
                name += ":" + std::to_string(seg.trackIndex);
            else
                name += std::string(":") + KindLetter(option.stream) + ":" + std::to_string(seg.trackIndex);
        }
        out.push_back(name);
        if (value) out.push_back(*value);
    }
}

// Settles the encoders first, because they are added to the main segment's options, then writes
// the maps, the main segment, the tracks and the path.
void EmitOutput(Output& o, Translation& t, std::vector<std::string>& out) {
    const std::string format = o.main.format.empty() ? Extension(o.path) : o.main.format;
    // Only a format the line forces: one taken from the name keeps the
    // default, as the H.264 row ("h264", written as .mp4) relies on.
    const struct {
        StreamKind kind;
        const char* option;
        std::string& codec;
        bool off;
    } streams[] = {{StreamKind::Video, "-c:v", o.main.videoCodec, o.main.noVideo},
                   {StreamKind::Audio, "-c:a", o.main.audioCodec, o.main.noAudio}};
    for (const auto& stream : streams) {
        if (!stream.codec.empty() || stream.off || ChoosesEncoder(o.main, stream.kind)) continue;
        if (const auto encoder = detail::DescribedEncoder(o.main.format, stream.kind, *t.caps)) {
            o.main.options.push_back({stream.option, *encoder, stream.kind});
            stream.codec = *encoder;
            t.Note(std::string("added ") + stream.option + " " + *encoder + " (the encoder the " + o.main.format +
                   " format is described with; the tool's default differs)");
        }
    }
    if (o.main.audioCodec.empty() && !o.main.noAudio) {
        if (const auto standIn = detail::StandInForDefaultAudio(format, *t.caps)) {
            o.main.options.push_back({"-c:a", *standIn, StreamKind::Audio});
            t.Note("added -c:a " + *standIn + " (the default audio encoder of " + format + " is missing)");
        }
    }
    if (!o.tracks.empty()) {
        bool subtitleTracks = false;
        for (const auto& track : o.tracks) subtitleTracks = subtitleTracks || track.trackKind == StreamKind::Subtitle;
        // ffmpeg stops choosing streams by itself once a "-map" is given, so the tracks' maps
        // would lose the main streams unless these are mapped too. The "?" lets a map pass when
        // the input has no such stream.
        if (!o.main.hasMap) {
            if (!o.main.noVideo) out.insert(out.end(), {"-map", "0:v:0?"});
            if (!o.main.noAudio) out.insert(out.end(), {"-map", "0:a:0?"});
            if (subtitleTracks && !o.main.noSubtitle) out.insert(out.end(), {"-map", "0:s:0?"});
        }
        for (const auto& track : o.tracks) {
            const bool off = (track.trackKind == StreamKind::Video && o.main.noVideo) ||
                             (track.trackKind == StreamKind::Audio && o.main.noAudio) ||
                             (track.trackKind == StreamKind::Subtitle && o.main.noSubtitle);
            if (off) continue;
            out.push_back("-map");
            // The same index picks the input stream here and the output stream in EmitSegment:
            // audio index 1 is "0:a:1?" here and ":a:1" there.
            out.push_back(std::string("0:") + KindLetter(track.trackKind) + ":" + std::to_string(track.trackIndex) +
                          "?");
        }
        t.Note("extra tracks mapped as streams of the output");
    }
    EmitSegment(o.main, t, out);
    for (const auto& track : o.tracks) {
        // Has to agree with the test in the mapping loop, or options would be written for a stream
        // that was not mapped.
        const bool off = (track.trackKind == StreamKind::Video && o.main.noVideo) ||
                         (track.trackKind == StreamKind::Audio && o.main.noAudio) ||
                         (track.trackKind == StreamKind::Subtitle && o.main.noSubtitle);
        if (off) {
            t.Note("dropped an extra track of a stream kind that the output leaves out");
            continue;
        }
        EmitSegment(track, t, out);
    }
    // Comes last because ffmpeg applies output options to the next path.
    out.push_back(o.path);
}

// Clears only what belongs to one output, including segments just moved from, and restarts the
// track numbers. Global options and notes belong to the whole line and stay.
void ResetOutput(Translation& t) {
    t.main = Segment{};
    t.tracks.clear();
    for (int& count : t.trackCount) count = 0;
}

}  // namespace

std::vector<std::string> TranslateFfmpegArguments(const std::vector<std::string>& designArgs,
                                                  const FfmpegCapabilities& caps) {
    // The first word is read as the tool path further down, so there must be one.
    if (designArgs.empty()) return {};
    try {
        Translation t;
        t.caps = &caps;
        std::vector<std::string> inputs;
        std::vector<Output> outputs;
        std::vector<std::string> loose;  // output options of a line without an output

        const auto groups = GroupItems(Tokenise(designArgs));
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const Group& group = groups[g];
            const bool trailing = group.end == Group::End::Line && !outputs.empty();
            if (group.end == Group::End::Input) {
                t.inInput = true;
                // Otherwise the options of an earlier input would be repeated in front of this
                // one.
                t.input.clear();
                for (const auto& item : group.items) ApplyItem(t, item);
                for (const auto& option : t.input) {
                    inputs.push_back(option.name);
                    if (option.value) inputs.push_back(*option.value);
                }
                inputs.push_back("-i");
                inputs.push_back(group.endValue);
                continue;
            }
            t.inInput = false;
            if (trailing) {
                // options after the last output: old extra tracks of that output
                Output& last = outputs.back();
                // The last output goes back into the Translation so that the rules can extend it.
                // trackCount has not been reset since that output was read, so new tracks continue
                // its numbering.
                t.main = std::move(last.main);
                t.tracks = std::move(last.tracks);
                t.trailing = true;
                for (const auto& item : group.items) {
                    // While the output has no extra track, an option here is dropped unless its
                    // rule has a stream kind and a name starting with "new". Once there is a
                    // track, all later options are applied.
                    if (t.tracks.empty() && !(item.rule && item.rule->apply && item.rule->stream != StreamKind::None &&
                                              std::string_view(item.rule->name).rfind("new", 0) == 0)) {
                        t.Note("dropped " + item.word + " after the output path (it has no effect)");
                        continue;
                    }
                    ApplyItem(t, item);
                }
                last.main = std::move(t.main);
                last.tracks = std::move(t.tracks);
                continue;
            }
            ResetOutput(t);
            for (const auto& item : group.items) ApplyItem(t, item);
            if (group.end == Group::End::Output) {
                outputs.push_back({std::move(t.main), std::move(t.tracks), group.endValue});
            } else {
                // There is no path to attach these to, so they are written without the encoder and
                // map steps of EmitOutput.
                EmitSegment(t.main, t, loose);
            }
        }

        std::vector<std::string> argv{designArgs[0]};
        for (const auto& option : t.global) {
            argv.push_back(option.name);
            if (option.value) argv.push_back(*option.value);
        }
        // Puts every input before the first output, even one that stood behind an output in the
        // line.
        argv.insert(argv.end(), inputs.begin(), inputs.end());
        for (auto& output : outputs) EmitOutput(output, t, argv);
        argv.insert(argv.end(), loose.begin(), loose.end());

        if (!t.notes.empty()) {
            std::string text = "ffmpeg command line translated:";
            for (const auto& note : t.notes) text += " " + note + ";";
            // Removes the ";" behind the last note.
            text.pop_back();
            LogToolMessage(text);
        }
        return argv;
    } catch (...) {
        // On failure the caller gets the words as they came, untranslated.
        return designArgs;
    }
}

std::vector<std::string> TranslateFfmpegCommandLine(const std::string& designLine, const FfmpegCapabilities& caps) {
    try {
        return TranslateFfmpegArguments(process::SplitCommandLine(designLine), caps);
    } catch (...) {
        // Reached when the line cannot be split; there are no words to fall back on.
        return {};
    }
}

std::vector<std::string> TranslateFfmpegCommandLine(const std::string& designLine) {
    try {
        const auto args = process::SplitCommandLine(designLine);
        // The first word names the program that is run next, so an empty line has to stop here.
        if (args.empty()) return {};
        // If the listing fails, the capabilities come back as not known and the translation still
        // goes ahead.
        return TranslateFfmpegArguments(args, ListFfmpegEncoders(args[0]));
    } catch (...) {
        return {};
    }
}

}  // namespace vyx::platform::tools

#include "platform/tools/ffmpeg_option_rules.h"

#include "platform/tools/ffmpeg_value_maps.h"

#include <cctype>
#include <string_view>
#include <unordered_map>

namespace vyx::platform::tools::detail {

void Translation::Add(std::string name, std::optional<std::string> value, StreamKind stream) {
    TranslatedOption option{std::move(name), std::move(value), stream};
    if (inInput)
        input.push_back(std::move(option));
    else
        Current().options.push_back(std::move(option));
}

namespace {

std::string Dash(const char* name) { return std::string("-") + name; }

std::string Shown(const OptionRule& rule, const std::string& value) {
    return rule.arity ? Dash(rule.name) + " " + value : Dash(rule.name);
}

void Keep(Translation& t, const OptionRule& rule, const std::string& value) {
    t.Add(Dash(rule.name), rule.arity ? std::optional<std::string>(value) : std::nullopt, rule.stream);
}

void Rename(Translation& t, const OptionRule& rule, const std::string& value) {
    t.Add(rule.target, rule.arity ? std::optional<std::string>(value) : std::nullopt, rule.stream);
    t.Note(Shown(rule, value) + " -> " + rule.target + (rule.arity ? " " + value : ""));
}

void Drop(Translation& t, const OptionRule& rule, const std::string& value) {
    t.Note("dropped " + Shown(rule, value) + " (" + rule.target + ")");
}

// An input option given after the inputs never reached one in the old tool.
void InputOnly(Translation& t, const OptionRule& rule, const std::string& value) {
    if (t.inInput)
        Keep(t, rule, value);
    else
        t.Note("dropped " + Shown(rule, value) + " (an input option after the inputs does nothing)");
}

void Codec(Translation& t, const OptionRule& rule, const std::string& value) {
    const CodecChoice choice = ChooseEncoder(value, rule.stream, *t.caps);
    if (!t.inInput) {
        Segment& seg = t.Current();
        if (rule.stream == StreamKind::Video) seg.videoCodec = choice.encoder;
        if (rule.stream == StreamKind::Audio) seg.audioCodec = choice.encoder;
    }
    t.Add(rule.target, choice.encoder, rule.stream);
    if (choice.encoder != value) t.Note(Shown(rule, value) + " -> " + rule.target + " " + choice.encoder);
    if (!choice.tag.empty() && !t.inInput && !t.Current().hasVideoTag) {
        t.Add("-tag:v", choice.tag, StreamKind::Video);
        t.Current().hasVideoTag = true;
        t.Note("added -tag:v " + choice.tag);
    }
}

void Tag(Translation& t, const OptionRule& rule, const std::string& value) {
    if (!t.inInput && rule.stream == StreamKind::Video) {
        // a tag that a codec substitution already put in place gives way
        Segment& seg = t.Current();
        for (auto it = seg.options.begin(); it != seg.options.end(); ++it)
            if (it->name == "-tag:v") {
                seg.options.erase(it);
                break;
            }
        seg.hasVideoTag = true;
    }
    Rename(t, rule, value);
}

void Format(Translation& t, const OptionRule& rule, const std::string& value) {
    if (!t.inInput) t.Current().format = value;
    Keep(t, rule, value);
}

void Disable(Translation& t, const OptionRule& rule, const std::string& value) {
    if (!t.inInput) {
        Segment& seg = t.Current();
        if (rule.stream == StreamKind::Video) seg.noVideo = true;
        if (rule.stream == StreamKind::Audio) seg.noAudio = true;
        if (rule.stream == StreamKind::Subtitle) seg.noSubtitle = true;
    }
    Keep(t, rule, value);
}

void VideoFilter(Translation& t, const OptionRule& rule, const std::string& value) {
    if (t.inInput) {
        Keep(t, rule, value);
        return;
    }
    Segment& seg = t.Current();
    const std::string chain = ModernFilterChain(value);
    if (chain != value) t.Note(Shown(rule, value) + " -> " + chain);
    if (!seg.videoFilterSlot) {
        seg.videoFilterSlot = seg.options.size();
        seg.options.push_back({"-filter:v", std::nullopt, StreamKind::Video});
    }
    seg.videoFilters.push_back({chain, false});
}

void AudioFilter(Translation& t, const OptionRule& rule, const std::string& value) {
    if (t.inInput) {
        Keep(t, rule, value);
        return;
    }
    Segment& seg = t.Current();
    if (!seg.audioFilterSlot) {
        seg.audioFilterSlot = seg.options.size();
        seg.options.push_back({"-filter:a", std::nullopt, StreamKind::Audio});
    }
    seg.audioFilters.push_back(value);
}

// The size either stays an option or, when filters follow or precede it,
// becomes the scale step at its place in the chain.
void Size(Translation& t, const OptionRule& rule, const std::string& value) {
    if (!t.inInput) t.Current().videoFilters.push_back({value, true});
    t.Add("-s", value, StreamKind::Video);
    (void)rule;
}

void Deinterlace(Translation& t, const OptionRule& rule, const std::string& value) {
    if (t.inInput) {
        Drop(t, rule, value);
        return;
    }
    Segment& seg = t.Current();
    if (!seg.videoFilterSlot) {
        seg.videoFilterSlot = seg.options.size();
        seg.options.push_back({"-filter:v", std::nullopt, StreamKind::Video});
    }
    seg.deinterlace = true;
    t.Note("-deinterlace -> yadif filter");
}

void AddFlags(Translation& t, const std::string& flags) {
    Segment& seg = t.Current();
    if (!seg.flagsSlot) {
        seg.flagsSlot = seg.options.size();
        seg.options.push_back({"-flags", std::nullopt, StreamKind::Video});
    }
    if (!flags.empty() && flags[0] != '+' && flags[0] != '-')
        seg.flags = flags;
    else
        seg.flags += flags;
}

void Flags(Translation& t, const OptionRule& rule, const std::string& value) {
    if (t.inInput) {
        Keep(t, rule, value);
        return;
    }
    const FlagsTranslation ft = ModernCodecFlags(value);
    if (!ft.flags.empty()) AddFlags(t, ft.flags);
    for (const auto& extra : ft.options) t.Add(extra.first, extra.second, StreamKind::Video);
    if (ft.flags != value || !ft.options.empty()) t.Note(Shown(rule, value) + " -> " + ft.Describe());
}

// An old bare switch that is now a codec flag.
void FlagSwitch(Translation& t, const OptionRule& rule, const std::string& value) {
    if (t.inInput) {
        Drop(t, rule, value);
        return;
    }
    AddFlags(t, rule.target);
    t.Note(Shown(rule, value) + " -> -flags " + rule.target);
}

void Flags2(Translation& t, const OptionRule& rule, const std::string& value) {
    const FlagsTranslation ft = ModernX264Flags2(value);
    if (!ft.flags.empty()) t.Add("-flags2", ft.flags, StreamKind::None);
    for (const auto& extra : ft.options) t.Add(extra.first, extra.second, StreamKind::Video);
    t.Note(Shown(rule, value) + " -> " + ft.Describe());
}

void Partitions(Translation& t, const OptionRule& rule, const std::string& value) {
    const std::string modern = ModernPartitions(value);
    t.Add("-partitions", modern, StreamKind::Video);
    if (modern != value) t.Note(Shown(rule, value) + " -> -partitions " + modern);
}

void Strict(Translation& t, const OptionRule& rule, const std::string& value) {
    const std::string modern = value == "inofficial" ? "unofficial" : value;
    t.Add("-strict", modern, StreamKind::None);
    if (modern != value) t.Note(Shown(rule, value) + " -> -strict " + modern);
}

void Map(Translation& t, const OptionRule& rule, const std::string& value) {
    const std::string modern = ModernMap(value);
    if (!t.inInput) t.Current().hasMap = true;
    t.Add("-map", modern, StreamKind::None);
    if (modern != value) t.Note(Shown(rule, value) + " -> -map " + modern);
}

void Metadata(Translation& t, const OptionRule& rule, const std::string& value) {
    t.Add("-metadata", std::string(rule.target) + "=" + value, StreamKind::None);
    t.Note(Shown(rule, value) + " -> -metadata " + rule.target + "=" + value);
}

void Language(Translation& t, const OptionRule& rule, const std::string& value) {
    const char kind = rule.stream == StreamKind::Video ? 'v' : rule.stream == StreamKind::Audio ? 'a' : 's';
    const int index = t.inInput || t.Current().trackKind != rule.stream ? 0 : t.Current().trackIndex;
    const std::string name = std::string("-metadata:s:") + kind + ":" + std::to_string(index);
    t.Add(name, "language=" + value, StreamKind::None);
    t.Note(Shown(rule, value) + " -> " + name + " language=" + value);
}

void Preset(Translation& t, const OptionRule& rule, const std::string& value) {
    const auto modern = ModernX264Preset(value);
    if (!modern) {
        Keep(t, rule, value);
        return;
    }
    t.Add(modern->first, modern->second, StreamKind::Video);
    t.Note(Shown(rule, value) + " -> " + modern->first + " " + modern->second);
}

// "-newaudio" and its kin open an extra track of the last output.
void NewTrack(Translation& t, const OptionRule& rule, const std::string& value) {
    if (!t.trailing) {
        Drop(t, rule, value);
        return;
    }
    Segment track;
    track.trackKind = rule.stream;
    track.trackIndex = ++t.trackCount[static_cast<int>(rule.stream)];
    t.tracks.push_back(std::move(track));
}

constexpr StreamKind N = StreamKind::None;
constexpr StreamKind V = StreamKind::Video;
constexpr StreamKind A = StreamKind::Audio;
constexpr StreamKind S = StreamKind::Subtitle;
constexpr OptionScope Any = OptionScope::Any;
constexpr OptionScope Global = OptionScope::Global;
constexpr OptionScope InputSide = OptionScope::InputOnly;

// Every option word the builders write, and the common ones users add.
// Options not listed pass through unchanged.
const OptionRule kRules[] = {
    // program-wide
    {"y", 0, Global, Keep, nullptr, N, nullptr},
    {"n", 0, Global, Keep, nullptr, N, nullptr},
    {"v", 1, Global, nullptr, nullptr, N, nullptr},         // log level, see the translator
    {"loglevel", 1, Global, nullptr, nullptr, N, nullptr},
    {"hide_banner", 0, Global, Keep, nullptr, N, nullptr},
    {"stats", 0, Global, Keep, nullptr, N, nullptr},
    {"nostats", 0, Global, Keep, nullptr, N, nullptr},
    {"nostdin", 0, Global, Keep, nullptr, N, nullptr},
    {"benchmark", 0, Global, Keep, nullptr, N, nullptr},
    {"copyts", 0, Any, Keep, nullptr, N, nullptr},
    // input side
    {"re", 0, InputSide, InputOnly, nullptr, N, nullptr},
    {"i", 1, Any, nullptr, nullptr, N, nullptr},            // an input, see the translator
    // timing and container
    {"ss", 1, Any, Keep, nullptr, N, nullptr},
    {"t", 1, Any, Keep, nullptr, N, nullptr},
    {"to", 1, Any, Keep, nullptr, N, nullptr},
    {"f", 1, Any, Format, nullptr, N, nullptr},
    {"target", 1, Any, Keep, nullptr, N, nullptr},
    {"pass", 1, Any, Keep, nullptr, N, nullptr},
    {"passlogfile", 1, Any, Keep, nullptr, N, nullptr},
    {"threads", 1, Any, Keep, nullptr, N, nullptr},
    {"timestamp", 1, Any, Keep, nullptr, N, nullptr},
    {"metadata", 1, Any, Keep, nullptr, N, nullptr},
    {"title", 1, Any, Metadata, "title", N, nullptr},
    {"author", 1, Any, Metadata, "author", N, nullptr},
    {"comment", 1, Any, Metadata, "comment", N, nullptr},
    {"copyright", 1, Any, Metadata, "copyright", N, nullptr},
    {"album", 1, Any, Metadata, "album", N, nullptr},
    {"strict", 1, Any, Strict, nullptr, N, nullptr},
    {"map", 1, Any, Map, nullptr, N, nullptr},
    {"map_meta_data", 1, Any, Rename, "-map_metadata", N, nullptr},
    {"shortest", 0, Any, Keep, nullptr, N, nullptr},
    {"async", 1, Any, Keep, nullptr, N, nullptr},
    {"vsync", 1, Any, Keep, nullptr, N, nullptr},
    {"loop_output", 1, Any, Rename, "-loop", N, nullptr},
    // streams on or off
    {"vn", 0, Any, Disable, nullptr, V, nullptr},
    {"an", 0, Any, Disable, nullptr, A, nullptr},
    {"sn", 0, Any, Disable, nullptr, S, nullptr},
    {"newvideo", 0, Any, NewTrack, "no output to add a track to", V, nullptr},
    {"newaudio", 0, Any, NewTrack, "no output to add a track to", A, nullptr},
    {"newsubtitle", 0, Any, NewTrack, "no output to add a track to", S, nullptr},
    // codecs
    {"vcodec", 1, Any, Codec, "-c:v", V, nullptr},
    {"acodec", 1, Any, Codec, "-c:a", A, nullptr},
    {"scodec", 1, Any, Codec, "-c:s", S, nullptr},
    {"c:v", 1, Any, Codec, "-c:v", V, nullptr},
    {"c:a", 1, Any, Codec, "-c:a", A, nullptr},
    {"c:s", 1, Any, Codec, "-c:s", S, nullptr},
    {"codec:v", 1, Any, Codec, "-c:v", V, nullptr},
    {"codec:a", 1, Any, Codec, "-c:a", A, nullptr},
    {"vtag", 1, Any, Tag, "-tag:v", V, nullptr},
    {"atag", 1, Any, Tag, "-tag:a", A, nullptr},
    {"stag", 1, Any, Tag, "-tag:s", S, nullptr},
    {"vbsf", 1, Any, Rename, "-bsf:v", V, nullptr},
    {"absf", 1, Any, Rename, "-bsf:a", A, nullptr},
    {"sbsf", 1, Any, Rename, "-bsf:s", S, nullptr},
    {"vlang", 1, Any, Language, nullptr, V, nullptr},
    {"alang", 1, Any, Language, nullptr, A, nullptr},
    {"slang", 1, Any, Language, nullptr, S, nullptr},
    // video
    {"b", 1, Any, Rename, "-b:v", V, nullptr},
    {"vb", 1, Any, Rename, "-b:v", V, nullptr},
    {"bt", 1, Any, Keep, nullptr, V, nullptr},
    {"maxrate", 1, Any, Keep, nullptr, V, nullptr},
    {"minrate", 1, Any, Keep, nullptr, V, nullptr},
    {"bufsize", 1, Any, Keep, nullptr, V, nullptr},
    {"qscale", 1, Any, Rename, "-q:v", V, nullptr},
    {"cqp", 1, Any, Rename, "-qp", V, nullptr},
    {"crf", 1, Any, Keep, nullptr, V, nullptr},
    {"qmin", 1, Any, Keep, nullptr, V, nullptr},
    {"qmax", 1, Any, Keep, nullptr, V, nullptr},
    {"qdiff", 1, Any, Keep, nullptr, V, nullptr},
    {"qcomp", 1, Any, Keep, nullptr, V, nullptr},
    {"r", 1, Any, Keep, nullptr, V, nullptr},
    {"s", 1, Any, Size, nullptr, V, nullptr},
    {"aspect", 1, Any, Keep, nullptr, V, nullptr},
    {"pix_fmt", 1, Any, Keep, nullptr, V, nullptr},
    {"vframes", 1, Any, Rename, "-frames:v", V, nullptr},
    {"aframes", 1, Any, Rename, "-frames:a", A, nullptr},
    {"vf", 1, Any, VideoFilter, nullptr, V, nullptr},
    {"filter:v", 1, Any, VideoFilter, nullptr, V, nullptr},
    {"deinterlace", 0, Any, Deinterlace, "no input filter", V, nullptr},
    {"g", 1, Any, Keep, nullptr, V, nullptr},
    {"keyint_min", 1, Any, Keep, nullptr, V, nullptr},
    {"sc_threshold", 1, Any, Keep, nullptr, V, nullptr},
    {"bf", 1, Any, Keep, nullptr, V, nullptr},
    {"b_strategy", 1, Any, Keep, nullptr, V, nullptr},
    {"i_qfactor", 1, Any, Keep, nullptr, V, nullptr},
    {"refs", 1, Any, Keep, nullptr, V, nullptr},
    {"subq", 1, Any, Keep, nullptr, V, nullptr},
    {"me_range", 1, Any, Keep, nullptr, V, nullptr},
    {"me_method", 1, Any, Keep, nullptr, V, nullptr},
    {"mbd", 1, Any, Keep, nullptr, V, nullptr},
    {"cmp", 1, Any, Keep, nullptr, V, nullptr},
    {"subcmp", 1, Any, Keep, nullptr, V, nullptr},
    {"coder", 1, Any, Keep, nullptr, V, nullptr},
    {"trellis", 1, Any, Keep, nullptr, V, "1"},
    {"wpredp", 1, Any, Keep, nullptr, V, nullptr},
    {"flags", 1, Any, Flags, nullptr, V, nullptr},
    {"aic", 0, Any, FlagSwitch, "+aic", V, nullptr},
    {"flags2", 1, Any, Flags2, nullptr, V, nullptr},
    {"partitions", 1, Any, Partitions, nullptr, V, nullptr},
    {"directpred", 1, Any, Rename, "-direct-pred", V, nullptr},
    {"vlevel", 1, Any, Rename, "-level", V, nullptr},
    {"level", 1, Any, Keep, nullptr, V, nullptr},
    {"vpre", 1, Any, Preset, nullptr, V, nullptr},
    {"preset", 1, Any, Keep, nullptr, V, nullptr},
    {"profile", 1, Any, Keep, nullptr, V, nullptr},
    // audio
    {"ab", 1, Any, Rename, "-b:a", A, nullptr},
    {"aq", 1, Any, Rename, "-q:a", A, nullptr},
    {"ar", 1, Any, Keep, nullptr, A, nullptr},
    {"ac", 1, Any, Keep, nullptr, A, nullptr},
    {"vol", 1, Any, Keep, nullptr, A, nullptr},
    {"af", 1, Any, AudioFilter, nullptr, A, nullptr},
    {"filter:a", 1, Any, AudioFilter, nullptr, A, nullptr},
};

}  // namespace

const OptionRule* FindOptionRule(std::string_view name) {
    // Every option word of every job is looked up: by hash, not along the rows.
    static const std::unordered_map<std::string_view, const OptionRule*> index = [] {
        std::unordered_map<std::string_view, const OptionRule*> byName;
        for (const auto& rule : kRules) byName.emplace(rule.name, &rule);  // the first row of a name holds
        return byName;
    }();
    const auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

}  // namespace vyx::platform::tools::detail

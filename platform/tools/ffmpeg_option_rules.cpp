/*
 * Turns an option word of the old ffmpeg command line into options for the installed one.
 * FindOptionRule gathers the tables below into one list on its first call and returns the row for
 * a word. A row's handler is called with the shared Translation, the row and the value, writes its
 * result through Translation::Add and tells of changes through Note. Output filters and codec
 * flags gather in the current Segment instead, where a slot marks the merged option's place. Rows
 * with a null handler (v, loglevel, i) must be dealt with before any call.
 */
#include "platform/tools/ffmpeg_option_rules.h"

#include "platform/tools/ffmpeg_value_maps.h"

#include <cctype>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vyx::platform::tools::detail {

// Picks the side for the handlers: while inInput is set nothing reaches the output segments, and
// afterwards the option goes to the newest extra track, or to main when there is none.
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

// Here the target is the reason shown in the note, not an option word. A row that can end up here
// must have one, since a null pointer can't be appended to a string.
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

// Needs t.caps to be set. On the output side the segment records the chosen encoder, not the old
// name. If libxvid is known to be missing and mpeg4 is present, -vcodec libxvid becomes -c:v mpeg4
// plus -tag:v xvid.
void Codec(Translation& t, const OptionRule& rule, const std::string& value) {
    const CodecChoice choice = ChooseEncoder(value, rule.stream, *t.caps);
    if (!t.inInput) {
        Segment& seg = t.Current();
        if (rule.stream == StreamKind::Video) seg.videoCodec = choice.encoder;
        if (rule.stream == StreamKind::Audio) seg.audioCodec = choice.encoder;
    }
    t.Add(rule.target, choice.encoder, rule.stream);
    if (choice.encoder != value) t.Note(Shown(rule, value) + " -> " + rule.target + " " + choice.encoder);
    // An earlier tag wins, whether the user gave it or another codec option added it, so a second
    // substitution adds no second tag.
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
        // Keeps a codec option that comes after this one from adding its own tag over the user's
        // choice.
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

// An option of the outputs given among the inputs is handled by `instead`.
bool AmongInputs(RuleHandler instead, Translation& t, const OptionRule& rule, const std::string& value) {
    // False means nothing was done and the caller goes on with the output side; after true it must
    // return, or the option would be handled twice.
    if (!t.inInput) return false;
    instead(t, rule, value);
    return true;
}

// The place of an option whose value is put together from several (the
// filter chains, the flags), held at its first mention.
void HoldSlot(Segment& seg, std::optional<std::size_t>& slot, const char* name, StreamKind stream) {
    // A second mention finds the slot taken and adds no entry, so the merged option stands where
    // the first one was put. The entry has no value yet; that has to come from the pieces gathered
    // in the segment.
    if (slot) return;
    slot = seg.options.size();
    seg.options.push_back({name, std::nullopt, stream});
}

void VideoFilter(Translation& t, const OptionRule& rule, const std::string& value) {
    if (AmongInputs(Keep, t, rule, value)) return;
    Segment& seg = t.Current();
    // ModernFilterChain must see each chain just once, as a second pass would swap crop's numbers
    // back.
    const std::string chain = ModernFilterChain(value);
    if (chain != value) t.Note(Shown(rule, value) + " -> " + chain);
    HoldSlot(seg, seg.videoFilterSlot, "-filter:v", StreamKind::Video);
    // Each mention stays a step of its own: -vf a -s 320x240 -vf b leaves three steps in that
    // order behind a single -filter:v entry.
    seg.videoFilters.push_back({chain, false});
}

void AudioFilter(Translation& t, const OptionRule& rule, const std::string& value) {
    if (AmongInputs(Keep, t, rule, value)) return;
    Segment& seg = t.Current();
    HoldSlot(seg, seg.audioFilterSlot, "-filter:a", StreamKind::Audio);
    seg.audioFilters.push_back(value);
}

// The size either stays an option or, when filters follow or precede it,
// becomes the scale step at its place in the chain.
void Size(Translation& t, const OptionRule& rule, const std::string& value) {
    // An output's size is recorded twice, as a step in the filter chain and as a plain -s option,
    // so whatever builds the final line must use just one of them.
    if (!t.inInput) t.Current().videoFilters.push_back({value, true});
    t.Add("-s", value, StreamKind::Video);
    (void)rule;
}

void Deinterlace(Translation& t, const OptionRule& rule, const std::string& value) {
    if (AmongInputs(Drop, t, rule, value)) return;
    Segment& seg = t.Current();
    // The slot is needed even without a -vf: only a flag is set here and no step is added, so the
    // slot is what gives the yadif filter its place.
    HoldSlot(seg, seg.videoFilterSlot, "-filter:v", StreamKind::Video);
    seg.deinterlace = true;
    t.Note("-deinterlace -> yadif filter");
}

void AddFlags(Translation& t, const std::string& flags) {
    Segment& seg = t.Current();
    HoldSlot(seg, seg.flagsSlot, "-flags", StreamKind::Video);
    // A value without a sign replaces what was gathered, one with a sign adds to it: mv4 followed
    // by +aic gives mv4+aic, while +aic followed by mv4 leaves mv4.
    if (!flags.empty() && flags[0] != '+' && flags[0] != '-')
        seg.flags = flags;
    else
        seg.flags += flags;
}

void Flags(Translation& t, const OptionRule& rule, const std::string& value) {
    if (AmongInputs(Keep, t, rule, value)) return;
    const FlagsTranslation ft = ModernCodecFlags(value);
    // When all the names turned into options no flags are left, and AddFlags would hold a slot for
    // a -flags without a value. An example is +cbp, which becomes -mpv_flags +cbp_rd alone.
    if (!ft.flags.empty()) AddFlags(t, ft.flags);
    for (const auto& extra : ft.options) t.Add(extra.first, extra.second, StreamKind::Video);
    if (ft.flags != value || !ft.options.empty()) t.Note(Shown(rule, value) + " -> " + ft.Describe());
}

// An old bare switch that is now a codec flag.
void FlagSwitch(Translation& t, const OptionRule& rule, const std::string& value) {
    if (AmongInputs(Drop, t, rule, value)) return;
    AddFlags(t, rule.target);
    t.Note(Shown(rule, value) + " -> -flags " + rule.target);
}

void Flags2(Translation& t, const OptionRule& rule, const std::string& value) {
    // Unlike -flags there is no slot and no merging: each mention adds its own options. For
    // example, +bpyramid-wpred+x becomes -flags2 +x, -b-pyramid normal and -weightb 0.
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
    // Index 0 is the output's own stream of that kind. A track's index is used only if the track
    // is of the same kind: after the first -newaudio, -alang fre gives -metadata:s:a:1
    // language=fre, while -slang at that point gets index 0.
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
    // Counting up before use leaves index 0 to the output's own stream, so the first -newaudio is
    // audio track 1.
    track.trackIndex = ++t.trackCount[static_cast<int>(rule.stream)];
    // From here Current() returns this track and the following options land in it. The push may
    // move the other tracks, so don't hold a Segment reference across it.
    t.tracks.push_back(std::move(track));
}

constexpr StreamKind N = StreamKind::None;
constexpr StreamKind V = StreamKind::Video;
constexpr StreamKind A = StreamKind::Audio;
constexpr StreamKind S = StreamKind::Subtitle;
// The order must match the columns of names and targets in StreamOptions, as FindOptionRule pairs
// them by index.
constexpr StreamKind kStreams[] = {V, A, S};
constexpr OptionScope Any = OptionScope::Any;
constexpr OptionScope Global = OptionScope::Global;
constexpr OptionScope InputSide = OptionScope::InputOnly;

// Every option word the builders write, and the common ones users add, with
// the groups below. Options not listed pass through unchanged.
const OptionRule kRules[] = {
    // program-wide
    {"v", 1, Global, nullptr, nullptr, N, nullptr},         // log level, see the translator
    {"loglevel", 1, Global, nullptr, nullptr, N, nullptr},
    // input side
    {"re", 0, InputSide, InputOnly, nullptr, N, nullptr},
    {"i", 1, Any, nullptr, nullptr, N, nullptr},            // an input, see the translator
    // timing and container
    {"f", 1, Any, Format, nullptr, N, nullptr},
    {"strict", 1, Any, Strict, nullptr, N, nullptr},
    {"map", 1, Any, Map, nullptr, N, nullptr},
    // codecs
    {"codec:v", 1, Any, Codec, "-c:v", V, nullptr},
    {"codec:a", 1, Any, Codec, "-c:a", A, nullptr},
    // video
    {"s", 1, Any, Size, nullptr, V, nullptr},
    {"vf", 1, Any, VideoFilter, nullptr, V, nullptr},
    {"filter:v", 1, Any, VideoFilter, nullptr, V, nullptr},
    {"deinterlace", 0, Any, Deinterlace, "no input filter", V, nullptr},
    {"trellis", 1, Any, Keep, nullptr, V, "1"},
    {"flags", 1, Any, Flags, nullptr, V, nullptr},
    {"aic", 0, Any, FlagSwitch, "+aic", V, nullptr},
    {"flags2", 1, Any, Flags2, nullptr, V, nullptr},
    {"partitions", 1, Any, Partitions, nullptr, V, nullptr},
    {"vpre", 1, Any, Preset, nullptr, V, nullptr},
    // audio
    {"af", 1, Any, AudioFilter, nullptr, A, nullptr},
    {"filter:a", 1, Any, AudioFilter, nullptr, A, nullptr},
};

// Options of the video, audio and subtitle streams in turn, with their targets.
struct StreamOptions {
    int arity;
    RuleHandler apply;
    const char* names[3];
    // Braces left empty give null targets, which suits only handlers that don't read the target,
    // such as Disable and Language.
    const char* targets[3];
};
constexpr const char* kNoTrackOutput = "no output to add a track to";
const StreamOptions kStreamOptions[] = {
    {0, Disable, {"vn", "an", "sn"}, {}},
    {0, NewTrack, {"newvideo", "newaudio", "newsubtitle"}, {kNoTrackOutput, kNoTrackOutput, kNoTrackOutput}},
    {1, Codec, {"vcodec", "acodec", "scodec"}, {"-c:v", "-c:a", "-c:s"}},
    {1, Codec, {"c:v", "c:a", "c:s"}, {"-c:v", "-c:a", "-c:s"}},
    {1, Tag, {"vtag", "atag", "stag"}, {"-tag:v", "-tag:a", "-tag:s"}},
    {1, Rename, {"vbsf", "absf", "sbsf"}, {"-bsf:v", "-bsf:a", "-bsf:s"}},
    {1, Language, {"vlang", "alang", "slang"}, {}},
};

// Options that are now named otherwise (one value each): the old name, the new
// option word, the streams.
struct RenamedOption {
    const char* name;
    const char* target;
    StreamKind stream;
};
const RenamedOption kRenamed[] = {
    {"map_meta_data", "-map_metadata", N}, {"loop_output", "-loop", N},
    {"b", "-b:v", V}, {"vb", "-b:v", V}, {"qscale", "-q:v", V}, {"cqp", "-qp", V}, {"vframes", "-frames:v", V},
    {"directpred", "-direct-pred", V}, {"vlevel", "-level", V},
    {"aframes", "-frames:a", A}, {"ab", "-b:a", A}, {"aq", "-q:a", A},
};

// Tags of the old tool that are now "-metadata name=value".
constexpr const char* kMetadataTags[] = {"title", "author", "comment", "copyright", "album"};

struct KeptOptions {
    int arity;
    OptionScope scope;
    StreamKind stream;
    std::initializer_list<const char*> names;
};

// Listed options that pass through as they are (Keep), by value count, scope
// and streams.
const KeptOptions kKept[] = {
    {0, Global, N, {"y", "n", "hide_banner", "stats", "nostats", "nostdin", "benchmark"}},
    {0, Any, N, {"copyts", "shortest"}},
    {1, Any, N, {"ss", "t", "to", "target", "pass", "passlogfile", "threads", "timestamp", "metadata", "async",
                 "vsync"}},
    {1, Any, V, {"bt", "maxrate", "minrate", "bufsize", "crf", "qmin", "qmax", "qdiff", "qcomp", "r", "aspect",
                 "pix_fmt", "g", "keyint_min", "sc_threshold", "bf", "b_strategy", "i_qfactor", "refs", "subq",
                 "me_range", "me_method", "mbd", "cmp", "subcmp", "coder", "wpredp", "level", "preset", "profile"}},
    {1, Any, A, {"ar", "ac", "vol"}},
};

}  // namespace

// Takes the word without its dash and matches its exact case; null means it isn't listed. The
// returned row lives until the program ends, and the tables are built once even if several threads
// arrive together.
const OptionRule* FindOptionRule(std::string_view name) {
    // Every option word of every job is looked up: by hash, not along the rows.
    static const std::vector<OptionRule> rules = [] {
        // These rows come first, so they would win over the same word in a later table.
        std::vector<OptionRule> all(std::begin(kRules), std::end(kRules));
        for (const RenamedOption& r : kRenamed) all.push_back({r.name, 1, Any, Rename, r.target, r.stream, nullptr});
        for (const char* tag : kMetadataTags) all.push_back({tag, 1, Any, Metadata, tag, N, nullptr});
        for (const StreamOptions& o : kStreamOptions)
            for (int i = 0; i < 3; ++i)
                all.push_back({o.names[i], o.arity, Any, o.apply, o.targets[i], kStreams[i], nullptr});
        for (const KeptOptions& k : kKept)
            for (const char* word : k.names) all.push_back({word, k.arity, k.scope, Keep, nullptr, k.stream, nullptr});
        return all;
    }();
    // Built only after the list is complete, since it keeps pointers to the rows and a growing
    // vector would move them.
    static const std::unordered_map<std::string_view, const OptionRule*> index = [] {
        std::unordered_map<std::string_view, const OptionRule*> byName;
        for (const auto& rule : rules) byName.emplace(rule.name, &rule);  // the first row of a name holds
        return byName;
    }();
    const auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

}  // namespace vyx::platform::tools::detail

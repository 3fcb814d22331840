/*
 * Splits cue strings into views and works out the times and texts that the writers put out.
 * WriterContext reads a start or end from the cue list at the first request and keeps it, so the
 * list must stay alive and its entries unchanged while a context is in use. A missing end is
 * derived from the next cue's start, which goes through the same kept values.
 */
#include "engine/subtitles/cue_steps.h"

#include <cmath>
#include <limits>

#include "engine/subtitles/subtitle_readers.h"
#include "engine/subtitles/text_helpers.h"
#include "engine/subtitles/time_text.h"
#include "platform/runtime/vb.h"

namespace vyx::subtitles {

// The fields are views into the caller's string and hold only as long as it does. A cue without
// "|" is all time field.
CueFields SplitCue(std::string_view cue) {
    CueFields f;
    std::size_t a = cue.find('|');
    if (a == std::string_view::npos) {
        f.time = cue;
        return f;
    }
    f.time = cue.substr(0, a);
    std::string_view after = cue.substr(a + 1);
    std::size_t b = after.find(kDurationsMarker);
    if (b == std::string_view::npos) {
        f.text = after;
    } else {
        f.text = after.substr(0, b);
        f.rest = after.substr(b + kDurationsMarker.size());
    }
    return f;
}

std::string_view StartText(std::string_view timeField) {
    std::size_t at = timeField.find("->");
    return at == std::string_view::npos ? timeField : timeField.substr(0, at);
}

bool HasEnd(std::string_view timeField) { return timeField.find("->") != std::string_view::npos; }

namespace {

double Kept(std::vector<double>& kept, std::size_t count, std::int32_t i, const auto& read) {
    if (i < 1 || static_cast<std::size_t>(i) > count) return read(i);
    // The store is sized at first use and emptied again if the number of cues has changed.
    if (kept.size() != count) kept.assign(count, std::numeric_limits<double>::quiet_NaN());
    double& v = kept[static_cast<std::size_t>(i - 1)];
    if (std::isnan(v)) v = read(i);
    return v;
}

}  // namespace

double WriterContext::Start(std::int32_t i) const {
    return Kept(starts_, cues.size(), i, [this](std::int32_t k) { return ReadStart(k); });
}

double WriterContext::End(std::int32_t i) const {
    return Kept(ends_, cues.size(), i, [this](std::int32_t k) { return ReadEnd(k); });
}

namespace {
// The time field alone (SplitCue also looks for the durations in the text).
std::string_view TimeField(std::string_view cue) { return cue.substr(0, cue.find('|')); }
}  // namespace

double WriterContext::ReadStart(std::int32_t i) const {
    return TimeToMSecs(StartText(TimeField(cues[static_cast<std::size_t>(i - 1)])), ",");
}

double WriterContext::ReadEnd(std::int32_t i) const {
    std::string_view time = TimeField(cues[static_cast<std::size_t>(i - 1)]);
    std::size_t at = time.find("->");
    if (at != std::string_view::npos) {
        std::string_view end = time.substr(at + 2);
        std::size_t second = end.find("->");
        // With a second arrow only the middle part counts: "a->b->c" ends at b.
        if (second != std::string_view::npos) end = end.substr(0, second);
        return TimeToMSecs(end, ",");
    }
    if (i < Count()) return Start(i + 1);
    // The last cue has no neighbour, so its assumed end goes through time text and back, read like
    // an end that stood in the cue.
    return TimeToMSecs(MSecsToTime(Start(i) + 5000, 0), ",");
}

double WriterContext::WrittenEnd(double start, double end) const {
    if (end == 0) return start + 10000 + OffsetMs();
    return end + OffsetMs();
}

void WriterContext::Progress(std::int32_t i) const {
    if (cueWritten) cueWritten();
    if (!progress) return;
    std::int32_t step = vb::CLng(Count() / 10.0);
    // Testing for 0 first keeps the remainder from dividing by zero. With 42 cues the step is 4,
    // so reports come at 4, 8 and so on up to 40.
    if (step == 0 || i % step == 0) progress(i, Count());
}

std::string CleanedText(std::string_view textField) {
    // Hard spaces turn into blanks before the trim, so those at the outer edges go too.
    return ReplaceAll(TrimBlanks(ReplaceAll(textField, kHardSpaceMarker, " ")), kNewLineMarker, " ");
}

std::string TextWithBreaks(std::string_view textField) {
    const std::string text = ReplaceAll(textField, kHardSpaceMarker, " ");
    std::string out;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find(kNewLineMarker, from);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = TrimBlanks(std::string_view(text).substr(from, end - from));
        if (!line.empty()) {
            if (!out.empty()) out.append(kNewLineMarker);
            out.append(line);
        }
        // At the last line end is the text's size, so this steps past it and ends the loop.
        from = end + 1;
    }
    return out;
}

bool IsEmptyCueText(std::string_view textField) { return TrimBlanks(textField).empty(); }

}  // namespace vyx::subtitles

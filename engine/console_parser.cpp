// Turns one chunk of a running tool's console text into progress, searching,
// information or error reports.
#include <optional>

#include "engine/ffmpegx.h"
#include "engine/subtitles/time_text.h"
#include "engine/text_cuts.h"

namespace vyx::engine {

namespace {

bool Contains(const std::string& s, std::string_view t) { return s.find(t) != std::string::npos; }

bool BeginsWith(const std::string& s, std::string_view t) { return s.rfind(t, 0) == 0; }

// Compares the first characters in any case (the tests are lower-case ASCII,
// which no other character matches).
bool BeginsWithAnyCase(const std::string& s, std::string_view t) {
    return s.size() >= t.size() && vb::TextEquals(std::string_view(s).substr(0, t.size()), t);
}

// The number in a text: a decimal number and nothing else; no value otherwise.
std::optional<double> NumberIn(std::string_view text) {
    const std::string t = vb::Trim(text);
    if (t.empty()) return std::nullopt;
    std::size_t i = 0;
    if (t[i] == '+' || t[i] == '-') ++i;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') digits = true;
        else if (t[i] == '.' && !point) point = true;
        else return std::nullopt;
    }
    // A lone sign or point passes the loop without a digit and is refused here, so vb::Val sees
    // only text with at least one digit.
    if (!digits) return std::nullopt;
    return vb::Val(t);
}

std::string ReplaceAll(std::string s, std::string_view what, std::string_view with) {
    return vb::Replace(s, what, with);
}

}  // namespace

void FFmpegX::ParseConsoleOutput(std::string& chunk) {
    if (chunk.empty()) return;
    DoEvents();
    // A chunk can hold several lines (progress lines end in CR alone): each is
    // read on its own, so a report never carries the lines before it.
    const std::string text = std::move(chunk);
    // A moved-from string has no promised content; clearing it hands the caller an empty chunk
    // whatever the move left behind.
    chunk.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = vb::Trim(std::string_view(text).substr(start, end - start));
        if (!line.empty()) ParseConsoleLine(line);
        // Steps over the one line end found; the LF of a CR LF pair then yields an empty line,
        // which is skipped above.
        start = end + 1;
    }
}

// Sorts one line by a chain of tests in which the first match wins, so a line holding several
// marks is read by the earliest: the specific error texts come before the progress forms, and
// "size=" with "time=" before "Duration:". Progress figures go into s_ and fpsSpeed_, and the line
// is then reported with a status.
void FFmpegX::ParseConsoleLine(const std::string& s) {
    // A missing or unreadable figure leaves the member at its last value, so one odd line does not
    // throw the progress back to 0.
    auto setSingle = [](float& member, std::optional<double> v) {
        if (v) member = vb::CSng(*v);
    };
    auto setWhole = [](std::int32_t& member, std::optional<double> v) {
        if (v) member = vb::CLng(*v);
    };
    // Reads the text between two marks as a percentage: "(" and "%" around 42 give a Value of 42
    // with Max 100. No speed is read here, so an older one is cleared before the report.
    auto percentRule = [&](std::string_view a, std::string_view b) {
        s_.Max = 100;
        setSingle(s_.Value, NumberIn(GetString(s, a, b)));
        fpsSpeed_ = 0;
        Raise(EngineStatus::Processing, s);
    };

    if (Contains(s, "not found for output stream")) {
        const auto p = s.find("Encoder");
        s_.Status = Error;
        // Reported from "Encoder" on, without what the tool wrote before it; a line lacking that
        // word sets the status but sends no report.
        if (p != std::string::npos) StatusChange(Error, s.substr(p));
    } else if (Contains(s, "Can not resample")) {
        Raise(Error, ReplaceAll(s.substr(s.find("Can not resample")), "Can not resample",
                                MessageText(EngineMessage::CannotResample)));
    } else if (Contains(s, "Resampling with input channels greater than 2 unsupported")) {
        RaiseMessage(Error, EngineMessage::TooManyChannels);
    } else if (Contains(s, "Error while opening encoder for output stream")) {
        Raise(Error, "maybe incorrect parameters such as bit_rate, rate, width or height");
    } else if (Contains(s, "Unknown input or output format")) {
        Raise(Error, ReplaceAll(s, "Unknown input or output format",
                                MessageText(EngineMessage::UnknownFormat)));
    } else if (Contains(s, "Output file") && Contains(s, "does not contain any stream")) {
        RaiseMessage(Error, EngineMessage::NoStreams);
    } else if (Contains(s, "Invalid pixel aspect ratio 0/1")) {
        Raise(Error, "Invalid pixel aspect ratio 0/1");
    } else if (Contains(s, "size=") && Contains(s, "time=")) {
        if (Contains(s, "time=10000000000")) {
            Raise(Searching, s);
        } else {
            s_.Value = vb::CSng(subtitles::TimeToSec(GetString(s, "time=", " "), true, ","));
            if (BeginsWithAnyCase(s, "frame="))
                setWhole(fpsSpeed_, NumberIn(GetString(s, "fps=", "q=")));
            else
                fpsSpeed_ = 0;
            Raise(EngineStatus::Processing, s);
        }
    } else if (Contains(s, "Duration:") || Contains(s, ", start:")) {
        // One second above the stated length: 90 seconds give a Max of 91, so a Value of 90 stays
        // below the end.
        if (!s_.CommandLine.empty())
            s_.Max = vb::CSng(subtitles::TimeToSec(GetString(s, "Duration:", ","), true, ".") + 1);
        Raise(InfoString, s);
    } else if (BeginsWith(s, "Pos:")) {
        // The scale follows what is known: a set segment first (10 to 40 gives Max 30), then the
        // duration, else 100 with the percentage in brackets.
        const double segment = static_cast<double>(s_.TimeEndPoint) - s_.TimeStartPoint;
        if (segment > 0) {
            s_.Max = vb::CSng(segment);
            setSingle(s_.Value, NumberIn(s_.Duration > 0 ? GetString(s, "Pos:", "s")
                                                         : GetString(s, "(", "%")));
        } else if (s_.Duration > 0) {
            s_.Max = s_.Duration;
            setSingle(s_.Value, NumberIn(GetString(s, "Pos:", "s")));
        } else {
            s_.Max = 100;
            setSingle(s_.Value, NumberIn(GetString(s, "(", "%")));
        }
        setWhole(fpsSpeed_, NumberIn(GetString(s, ")", "fps")));
        // Searching from 4 skips the leading mark; a second status in the same line is cut off, so
        // "Pos: 1s Pos: 2s" is reported as " 1s ".
        const auto second = s.find("Pos:", 4);
        Raise(EngineStatus::Processing, second == std::string::npos ? s.substr(4) : s.substr(4, second - 4));
    } else if (BeginsWithAnyCase(s, "encoded")) {
        percentRule("(", "%");
    } else if (BeginsWithAnyCase(s, "splitting") || BeginsWithAnyCase(s, "saving") ||
               BeginsWithAnyCase(s, "iso") || BeginsWithAnyCase(s, "appending")) {
        percentRule("(", "/");
    } else if (Contains(s, "Processing file (") || BeginsWithAnyCase(s, "encoding")) {
        percentRule("(", "%");
    } else if (BeginsWithAnyCase(s, "progress:")) {
        percentRule(":", "%");
    } else if (BeginsWithAnyCase(s, "reading packet no") || BeginsWithAnyCase(s, "writing packet no")) {
        // The packet number is not turned into a percentage, so only the scale is set and Value
        // stays.
        s_.Max = 100;
        Raise(EngineStatus::Processing, s);
        fpsSpeed_ = 0;
    } else {
        Raise(InfoString, s);
    }
}

}  // namespace vyx::engine

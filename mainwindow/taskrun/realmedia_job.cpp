/*
 * Turns three stored video settings into the input of the RealMedia producer. RealMediaValuesOf
 * works out the numbers, ProducerAudienceText writes them into an XML text, and RealMediaCommand
 * builds the command line that names the file holding it. The functions share no state and write
 * no file themselves, so the caller has to save the text under the path it gives to
 * RealMediaCommand before the tool starts.
 */
#include "mainwindow/taskrun/realmedia_job.h"

#include <vector>

#include "platform/runtime/vb.h"

namespace vyx::taskrun {

namespace {

constexpr const char* kAudienceNamespace = "http://ns.real.com/tools/audience.2.0";
constexpr const char* kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";

struct AudioStream {
    const char* codec;
    const char* flavor;
    const char* presentation;
    const char* mode;
};
// One row for each pairing of presentation (with video, audio only) and mode (voice, music). The
// numbers are texts because they go into the XML unchanged.
constexpr AudioStream kAudioStreams[] = {
    {"cook", "14", "audio-video", "voice"},
    {"cook", "25", "audio-video", "music"},
    {"cook", "25", "audio-only", "voice"},
    {"raac", "6", "audio-only", "music"},
};

// Collects the XML line by line in call order. It neither checks that Open and Close match nor
// escapes anything, so callers pair the tags and pass texts free of XML's special characters. Open
// may carry attributes, while Close takes the bare tag name.
class Lines {
public:
    void Open(int indent, const std::string& tag) { lines_.push_back(Pad(indent) + "<" + tag + ">"); }
    void Close(int indent, const std::string& tag) { lines_.push_back(Pad(indent) + "</" + tag + ">"); }
    void Leaf(int indent, const std::string& tag, const std::string& type, const std::string& value) {
        lines_.push_back(Pad(indent) + "<" + tag + " type=\"" + type + "\">" + value + "</" + tag + ">");
    }
    void Raw(const std::string& line) { lines_.push_back(line); }
    std::string Joined() const {
        std::string out;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (i > 0) out += "\r\n";
            out += lines_[i];
        }
        return out;
    }

private:
    // The indent must not be negative: the cast would turn it into a huge length.
    static std::string Pad(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
    std::vector<std::string> lines_;
};

}  // namespace

RealMediaValues RealMediaValuesOf(const std::string& videoCodec, const std::string& videoBitrate,
                                  const std::string& videoFrame) {
    RealMediaValues v;
    // Only "rv10", in any case, selects it; an empty or unknown codec gives "rv8".
    v.codec = vb::LCase(videoCodec) == "rv10" ? "rv10" : "rv8";
    const double rate = vb::Val(videoBitrate);
    if (vb::LCase(videoBitrate).find("vbr") != std::string::npos) {
        v.encodingType = "vbrBitrate";
        // A lower number means higher quality: 1 gives 100, 26 gives 0, and numbers above 26 would
        // go negative. "5vbr" gives (26 - 5) * 4 = 84 and an average of 840000.
        v.quality = vb::CLng((26 - rate) * 4);
        v.avgBitrate = v.quality * 10000;
    } else {
        // Constant rate has a fixed quality, and the number counts thousands: "500" gives an
        // average of 500000 and a maximum of "750000".
        v.encodingType = "cbr";
        v.quality = 70;
        v.avgBitrate = vb::CLng(rate * 1000);
    }
    v.maxBitrate = vb::CStr(static_cast<double>(v.avgBitrate) * 1.5);
    v.maxFrameRate = vb::CLng(vb::Val(videoFrame));
    // Dividing by 3.0 keeps the fraction for CLng to round: 23 frames give 7.67 and so 8, where
    // whole-number division would give 7.
    v.keyFrameInterval = vb::CLng(v.maxFrameRate / 3.0);
    return v;
}

std::string ProducerAudienceText(const RealMediaValues& v) {
    Lines l;
    l.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    l.Raw(std::string("<audience xmlns=\"") + kAudienceNamespace + "\" xmlns:xsi=\"" + kSchemaInstance +
          "\"  xsi:schemaLocation=\"" + kAudienceNamespace + " " + kAudienceNamespace + ".xsd\">");
    l.Leaf(2, "avgBitrate", "uint", vb::CStr(v.avgBitrate));
    l.Leaf(2, "maxBitrate", "uint", v.maxBitrate);
    l.Open(2, "streams");
    l.Open(4, "stream xsi:type=\"videoStream\"");
    l.Leaf(6, "pluginName", "string", "rn-videocodec-realvideo");
    l.Leaf(6, "codecName", "string", v.codec);
    l.Leaf(6, "encodingType", "string", v.encodingType);
    l.Leaf(6, "encodingComplexity", "string", "high");
    l.Leaf(6, "quality", "uint", vb::CStr(v.quality));
    l.Leaf(6, "maxStartupLatency", "double", "4");
    l.Leaf(6, "maxFrameRate", "double", vb::CStr(v.maxFrameRate));
    l.Leaf(6, "maxKeyFrameInterval", "double", vb::CStr(v.keyFrameInterval));
    l.Leaf(6, "enableLossProtection", "bool", "false");
    l.Close(4, "stream");
    // Every row adds ten lines. With 5 lines before the video stream, 11 for it and 2 at the end
    // that makes 58, so a new row changes the total.
    for (const AudioStream& a : kAudioStreams) {
        l.Open(4, "stream xsi:type=\"audioStream\"");
        l.Leaf(6, "pluginName", "string", "rn-audiocodec-realaudio");
        l.Leaf(6, "codecName", "string", a.codec);
        l.Leaf(6, "codecFlavor", "uint", a.flavor);
        l.Leaf(6, "encodingComplexity", "string", "high");
        l.Open(6, "streamContext type=\"bag\"");
        l.Leaf(8, "presentationType", "string", a.presentation);
        l.Leaf(8, "audioMode", "string", a.mode);
        l.Close(6, "streamContext");
        l.Close(4, "stream");
    }
    l.Close(2, "streams");
    l.Close(0, "audience");
    return l.Joined();
}

engine::ToolCommand RealMediaCommand(const std::string& producer, const std::string& windowTitle,
                                     const std::string& title, const std::string& author,
                                     const std::string& copyright, const std::string& audienceFile) {
    engine::ToolCommand c;
    c.Quoted("", producer);
    c.Quoted(" -i ", "#InputFileName#");
    c.Quoted(" -o ", "#OutputFileName#");
    c.Quoted(" -de ", windowTitle);
    // An empty text drops its switch as well, so no switch is left with an empty argument.
    if (!title.empty()) c.Quoted(" -t ", title);
    if (!author.empty()) c.Quoted(" -a ", author);
    if (!copyright.empty()) c.Quoted(" -c ", copyright);
    c.Options(" -dt");
    c.Quoted(" -ad ", audienceFile);
    c.Options(" -rs #VideoWidth#x#VideoHeight#");
    return c;
}

}  // namespace vyx::taskrun

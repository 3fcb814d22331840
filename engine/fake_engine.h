// A recording stand-in for FFmpegX, for tests of the hosts (the task list):
// every property write and method call is recorded in order; reads return
// what was written (or what the test put into `state`); a job plays a script.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/commandline/karaoke_video_script.h"
#include "engine/engine_file_services.h"
#include "engine/engine_interface.h"
#include "engine/engine_settings.h"
#include "engine/status/engine_status.h"
#include "engine/text_cuts.h"
#include "platform/runtime/vb.h"

namespace vyx::engine {

// Stands in for the engine without starting a tool. These macros are expanded once per entry of
// the property list, giving getters that read `state` and setters that log the write to `calls`
// before storing it. Methods with side effects log themselves the same way, then hand over to a
// handler the test installed, or report plain success when there is none. Queries are not logged,
// and the file and text services call the same free functions as the real engine.
#define VYX_FAKE_GET_RW(type, name) prop::type name() const override { return static_cast<prop::type>(state.name); }
#define VYX_FAKE_GET_RO(type, name) VYX_FAKE_GET_RW(type, name)
#define VYX_FAKE_GET_WO(type, name)
// The value is stored as passed: no trimming, no lower-casing and no SettingChanged event. Where
// the real SetFilename ignores an empty text, this one logs "SetFilename=" and empties the field.
#define VYX_FAKE_SET_RW(type, name)                          \
    void Set##name(prop::type v) override {                  \
        calls.push_back("Set" #name "=" + FakeText(v));      \
        state.name = v;                                      \
    }
#define VYX_FAKE_SET_RO(type, name)
#define VYX_FAKE_SET_WO(type, name) VYX_FAKE_SET_RW(type, name)

// Everything is public so that a test can prepare the fields, install handlers and read the
// records without a friend class.
class FakeEngine : public IEngine {
public:
    // Writing here directly leaves no entry in `calls`. It is also the way to fill read-only
    // properties, which get no setter, and to look at write-only ones, which get no getter.
    EngineSettings state;
    std::vector<std::string> calls;
    // Played by StartProcess; the default raises Starting, Processing,
    // Complete with OutputFileName and the closing ProgressChange.
    std::function<void(FakeEngine&)> onStart;

// The access word picks the macro pair; initial value, rule and restore default are ignored here,
// since EngineSettings already applied the initial values.
#define VYX_PROP(acc, type, name, init, rule) VYX_FAKE_GET_##acc(type, name) VYX_FAKE_SET_##acc(type, name)
#define VYX_SAVED(acc, type, name, init, rule, no, restore) VYX_PROP(acc, type, name, init, rule)
#include "engine/engine_properties.inc"
#undef VYX_PROP
#undef VYX_SAVED

    // Runs the whole job before returning. A second call from inside `onStart` finds Processing
    // set, is logged, and gets the AlreadyRunning error instead of a nested job.
    void StartProcess() override {
        calls.push_back("StartProcess");
        if (state.Processing) {
            StatusChange(Error, MessageText(EngineMessage::AlreadyRunning));
            return;
        }
        // Set before the script plays, so that a CancelProcess made during it counts as cancelling
        // a running job.
        state.Processing = true;
        if (onStart) {
            onStart(*this);
        } else {
            Report(Starting, state.Filename);
            // Qualified because the getter of the Processing property hides the status of the same
            // name inside this class.
            Report(EngineStatus::Processing, state.Filename);
            Report(Complete, state.OutputFileName);
            ProgressChange(0, 0, 0, "", "", true);
        }
        // Cleared last: Processing still reads true while Complete and the closing ProgressChange
        // go out.
        state.Processing = false;
    }
    // Stops nothing by itself. A script that should react to a cancel has to look for the entry in
    // `calls`.
    void CancelProcess() override {
        calls.push_back("CancelProcess");
        if (!state.Processing) StatusChange(Error, MessageText(EngineMessage::NotRunning));
    }
    void ClearOutputDir() override {
        calls.push_back("ClearOutputDir");
        state.OutputDir.clear();
    }
    // Logged under the property's name, so the entry looks like a plain write of CommandLine. The
    // separate words go to `toolArguments`, where a test can check how a path with spaces was
    // split.
    void SetToolCommand(const ToolCommand& command) override {
        calls.push_back("SetCommandLine=" + command.Text());
        state.CommandLine = command.Text();
        toolArguments = command.Arguments();
    }
    // Const, so it cannot add to `calls`; without a handler the answer is "", meaning no subtitle
    // was found.
    std::string CheckSubtitle(std::string_view path) const override {
        return checkSubtitle ? checkSubtitle(std::string(path)) : std::string();
    }
    // Recorded with every argument; `onConvert` plays the converter.
    bool ConvertSubtitle(const std::vector<std::string>& files, const std::string& dst,
                         const subtitles::SubtitleOptions& o) override {
        // Files a.srt and b.srt converted to out.ass give "ConvertSubtitle a.srt b.srt ->
        // out.ass". The options are kept apart in `subtitleOptions`, one entry per call.
        std::string line = "ConvertSubtitle";
        for (const auto& f : files) line += " " + f;
        line += " -> " + dst;
        calls.push_back(line);
        subtitleOptions.push_back(o);
        // Without a handler this reports success but writes no output file; a test whose host
        // opens the result must create it in `onConvert`.
        return onConvert ? onConvert(*this, dst) : true;
    }
    bool ConvertImage(const std::string& in, const std::string& out, const std::string& format,
                      const std::string& size, std::int32_t quality, std::int32_t depth, std::int32_t compression,
                      float xDPI, float yDPI, bool raise, bool overwrite) override {
        // The brackets keep an empty size visible: a.bmp to a.jpg with the usual values starts
        // "ConvertImage a.bmp -> a.jpg jpg [] 85 24 6".
        calls.push_back("ConvertImage " + in + " -> " + out + " " + format + " [" + size + "] " +
                        vb::CStr(quality) + " " + vb::CStr(depth) + " " + vb::CStr(compression) + " " +
                        vb::CStr(xDPI) + " " + vb::CStr(yDPI) + " " + vb::CStr(raise) + " " + vb::CStr(overwrite));
        return onConvert ? onConvert(*this, out) : true;
    }
    // Recorded with its arguments (`karaokeScripts` keeps them whole);
    // `onKaraokeScript` plays the writer.
    bool WriteKtvAvsScript(const KaraokeScriptArgs& a, const KaraokeSubtitleSettings& k) override {
        calls.push_back("WriteKtvAvsScript " + a.scriptFile + " " + vb::CStr(a.width) + "x" + vb::CStr(a.height) +
                        " " + vb::CStr(a.lengthSeconds));
        karaokeScripts.push_back(a);
        karaokeSettings.push_back(k);
        return onKaraokeScript ? onKaraokeScript(*this, a) : true;
    }
    // Grows together with `karaokeSettings`, so the same index in both belongs to the same call.
    std::vector<KaraokeScriptArgs> karaokeScripts;
    std::vector<KaraokeSubtitleSettings> karaokeSettings;
    std::function<bool(FakeEngine&, const KaraokeScriptArgs&)> onKaraokeScript;
    std::function<std::string(const std::string&)> checkSubtitle;
    // Shared by ConvertSubtitle and ConvertImage and given only the output path, so a handler
    // serving both must tell them apart by that path.
    std::function<bool(FakeEngine&, const std::string&)> onConvert;
    std::vector<subtitles::SubtitleOptions> subtitleOptions;
    // The arguments of the last SetToolCommand.
    std::vector<std::string> toolArguments;
    std::string GetStatusString(std::int32_t status) const override {
        return engine::GetStatusString(status);
    }
    // Sets Status and raises StatusChange, as the engine's raise sites do.
    void Report(std::int32_t status, const std::string& text) {
        // Stored before the event goes out, so a handler that reads Status sees the value it was
        // just told.
        state.Status = status;
        StatusChange(status, text);
    }

    // Looks at the real file system; `state.Overwrite` is passed along as the engine passes its
    // own setting.
    std::string RenameExists(std::string_view inFile) const override {
        return engine::RenameExists(inFile, state.Overwrite);
    }
    bool FileExists(std::string_view p, bool u = false) const override { return engine::FileExists(p, u); }
    bool DirectoryExists(std::string_view f) const override { return engine::DirectoryExists(f); }
    std::string cPath(std::string_view p) const override { return engine::cPath(p); }
    std::string GetFileString(std::string_view p, std::string_view d, std::int32_t s) const override {
        return engine::GetFileString(p, d, s);
    }
    std::string GetString(std::string_view t, std::string_view a, std::string_view b) const override {
        return engine::GetString(t, a, b);
    }
    std::string GetStreamNumber(std::string_view l) const override { return engine::GetStreamNumber(l); }
    // A fixed name; nothing is created under it.
    std::string TempFileBase() const override { return "/tmp/VYXfake.tmp"; }

    // One overload for each property type, chosen by the setters. A string literal would pick the
    // bool version, because pointer to bool is a built-in conversion and std::string is not.
    static std::string FakeText(const std::string& v) { return v; }
    static std::string FakeText(bool v) { return vb::CStr(v); }
    static std::string FakeText(std::int32_t v) { return vb::CStr(v); }
    static std::string FakeText(std::int16_t v) { return vb::CStr(static_cast<std::int32_t>(v)); }
    static std::string FakeText(float v) { return vb::CStr(v); }
};

#undef VYX_FAKE_GET_RW
#undef VYX_FAKE_GET_RO
#undef VYX_FAKE_GET_WO
#undef VYX_FAKE_SET_RW
#undef VYX_FAKE_SET_RO
#undef VYX_FAKE_SET_WO

}  // namespace vyx::engine

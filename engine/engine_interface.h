// What hosts see of a conversion engine: its five events, its properties
// (generated from engine_properties.inc), its job methods and the file and
// text services the windows call. FFmpegX implements it; FakeEngine records
// what a host does with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commandline/tool_command.h"
#include "engine/engine_types.h"
#include "engine/subtitles/subtitle_options.h"
#include "platform/runtime/event.h"

namespace vyx::engine {

struct KaraokeScriptArgs;        // engine/commandline/karaoke_video_script.h
struct KaraokeSubtitleSettings;  // likewise

#define VYX_IFACE_GET_RW(type, name) virtual prop::type name() const = 0;
#define VYX_IFACE_GET_RO(type, name) virtual prop::type name() const = 0;
#define VYX_IFACE_GET_WO(type, name)
#define VYX_IFACE_SET_RW(type, name) virtual void Set##name(prop::type value) = 0;
#define VYX_IFACE_SET_RO(type, name)
#define VYX_IFACE_SET_WO(type, name) virtual void Set##name(prop::type value) = 0;

class IEngine {
public:
    virtual ~IEngine() = default;

    // Events, in their declared order.
    Event<> FileInfoChange;
    Event<std::int32_t /*Status*/, const std::string& /*StatusText*/> StatusChange;
    Event<std::int32_t /*ProgressValue*/, std::int32_t /*ProgressMax*/, std::int32_t /*FPSSpeed*/,
          const std::string& /*RemainderInfo*/, const std::string& /*OutputInfo*/,
          bool /*LastStatusText*/>
        ProgressChange;
    Event<std::int32_t /*nPriority*/> PriorityChanged;
    Event<const std::string& /*StatusText*/> PipeChange;

    // Properties.
#define VYX_PROP(acc, type, name, init, rule) VYX_IFACE_GET_##acc(type, name) VYX_IFACE_SET_##acc(type, name)
#define VYX_SAVED(acc, type, name, init, rule, no, restore) VYX_PROP(acc, type, name, init, rule)
#include "engine/engine_properties.inc"
#undef VYX_PROP
#undef VYX_SAVED

    // The last Core set did not answer its recognition in time; a host asks it again.
    virtual bool CoreTimedOut() const { return false; }

    // Job.
    virtual void StartProcess() = 0;
    virtual void CancelProcess() = 0;
    // Empties OutputDir, so outputs go beside their sources again (the
    // setter ignores an empty text).
    virtual void ClearOutputDir() = 0;
    virtual std::string GetStatusString(std::int32_t status) const = 0;
    // A line of its own for the next job, as text (CommandLine) and as the
    // arguments to start it with; placeholders are filled inside each
    // argument, so a quote in a path never adds one. SetCommandLine alone
    // splits its text instead.
    virtual void SetToolCommand(const ToolCommand& command) = 0;

    // Side jobs the task run hands the engine.
    // The first subtitle file beside the video at `path`, "" for none.
    virtual std::string CheckSubtitle(std::string_view path) const = 0;
    virtual bool ConvertSubtitle(const std::vector<std::string>& src_SubFile, const std::string& dst_SubFile,
                                 const subtitles::SubtitleOptions& options) = 0;
    virtual bool ConvertImage(const std::string& inFileName, const std::string& outFileName,
                              const std::string& encoderFormat, const std::string& OutImageSize,
                              std::int32_t lngQuality, std::int32_t TIFF_ColorDepth, std::int32_t TIFF_Compression,
                              float xDPI, float yDPI, bool s_RaiseCompleteEvent, bool s_Overwrite) = 0;
    // The karaoke script, its picture list and the converted lyrics; false
    // (after an Error status) when nothing could be written.
    virtual bool WriteKtvAvsScript(const KaraokeScriptArgs& args, const KaraokeSubtitleSettings& settings) = 0;

    // Starts the probe of the source whose task comes next while the current
    // job runs; the Filename setter takes its result for that source. An
    // empty path drops a probe still running.
    virtual void StartProbeAhead(const std::string& path) { (void)path; }

    // Services.
    virtual std::string RenameExists(std::string_view inFile) const = 0;
    virtual bool FileExists(std::string_view path, bool useUnicode = false) const = 0;
    virtual bool DirectoryExists(std::string_view folder) const = 0;
    virtual std::string cPath(std::string_view path) const = 0;
    virtual std::string GetFileString(std::string_view path, std::string_view delim,
                                      std::int32_t style) const = 0;
    virtual std::string GetString(std::string_view text, std::string_view firstTag,
                                  std::string_view secondTag) const = 0;
    virtual std::string GetStreamNumber(std::string_view streamLine) const = 0;
    virtual std::string TempFileBase() const = 0;
};

#undef VYX_IFACE_GET_RW
#undef VYX_IFACE_GET_RO
#undef VYX_IFACE_GET_WO
#undef VYX_IFACE_SET_RW
#undef VYX_IFACE_SET_RO
#undef VYX_IFACE_SET_WO

}  // namespace vyx::engine

// The conversion engine control: holds every conversion setting as a
// property, recognises its console tool, probes sources, runs one job at a
// time as a child process and turns the tool's console text into events.
// Invisible on its window; everything runs on the user-interface thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine_dialogs.h"
#include "engine/engine_interface.h"
#include "engine/engine_settings.h"
#include "engine/status/engine_status.h"
#include "engine/probe_ahead.h"
#include "engine/parsed_probe.h"
#include "engine/probe_cache.h"
#include "engine/tool_answers.h"
#include "engine/commandline/caption_font.h"
#include "engine/commandline/script_writers.h"
#include "engine/subtitles/subtitle_options.h"
#include "platform/draw/drawing_routines.h"
#include "platform/ui/self_subclasser.h"
#include "platform/runtime/vb.h"
#include "platform/tools/ffmpeg_capabilities.h"
#include "platform/tools/mencoder_capabilities.h"
#include "platform/ui/property_bag.h"
#include "platform/ui/types.h"
#include "platform/ui/window_hooks.h"

namespace vyx::platform::process {
class ChildProcess;
}
namespace vyx::subtitles {
class SubtitleConverter;
}
namespace vyx::platform::draw {
class DeviceContext;
class Picture;
}
namespace vyx::platform::ui {
class Form;
class UserControl;
struct AmbientProperties;
}

namespace vyx::engine {

struct CommandLineBuild;  // engine/commandline/command_line_build.h
class EngineWindow;       // engine/engine_window.h
class RunningTool;        // engine/running_tool.h
enum class ToolFailure;  // engine/tool_failure.h
struct KaraokeScriptArgs;        // engine/commandline/karaoke_video_script.h
struct KaraokeSubtitleSettings;  // likewise

// The saved description of an engine: the control host's property bag.
using PropertyBag = platform::ui::PropertyBag;

// Getter and setter of each property, by access and rule.
#define VYX_FX_GET_RW(type, name, rule) VYX_FX_GETR_##rule(type, name)
#define VYX_FX_GET_RO(type, name, rule) VYX_FX_GETR_##rule(type, name)
#define VYX_FX_GET_WO(type, name, rule)
#define VYX_FX_SET_RW(type, name, rule) VYX_FX_SETR_##rule(type, name)
#define VYX_FX_SET_RO(type, name, rule)
#define VYX_FX_SET_WO(type, name, rule) VYX_FX_SETR_##rule(type, name)

#define VYX_FX_GET_FIELD(type, name) prop::type name() const override { return s_.name; }
#define VYX_FX_GETR_Plain(type, name) VYX_FX_GET_FIELD(type, name)
#define VYX_FX_GETR_Trim(type, name) VYX_FX_GET_FIELD(type, name)
#define VYX_FX_GETR_TrimLower(type, name) VYX_FX_GET_FIELD(type, name)
#define VYX_FX_GETR_Lower(type, name) VYX_FX_GET_FIELD(type, name)
#define VYX_FX_GETR_CustomSet(type, name) VYX_FX_GET_FIELD(type, name)
#define VYX_FX_GETR_Source(type, name) prop::type name() const override { return src_.name; }
#define VYX_FX_GETR_SourceTrimLower(type, name) VYX_FX_GETR_Source(type, name)
#define VYX_FX_GETR_AsSingle(type, name) prop::type name() const override { return vb::CLng(s_.name); }
#define VYX_FX_GETR_CustomGet(type, name) prop::type name() const override;

#define VYX_FX_SETR_Plain(type, name) void Set##name(prop::type v) override { s_.name = std::move(v); }
#define VYX_FX_SETR_Source(type, name) VYX_FX_SETR_Plain(type, name)
#define VYX_FX_SETR_Trim(type, name) void Set##name(prop::type v) override { s_.name = vb::Trim(v); }
#define VYX_FX_SETR_TrimLower(type, name) \
    void Set##name(prop::type v) override { s_.name = vb::LCase(vb::Trim(v)); }
#define VYX_FX_SETR_SourceTrimLower(type, name) VYX_FX_SETR_TrimLower(type, name)
#define VYX_FX_SETR_Lower(type, name) void Set##name(prop::type v) override { s_.name = vb::LCase(v); }
#define VYX_FX_SETR_AsSingle(type, name) \
    void Set##name(prop::type v) override { s_.name = static_cast<float>(v); }
#define VYX_FX_SETR_CustomSet(type, name) void Set##name(prop::type v) override;
#define VYX_FX_SETR_CustomGet(type, name)

class FFmpegX : public IEngine {
public:
    FFmpegX();
    ~FFmpegX() override;
    FFmpegX(const FFmpegX&) = delete;
    FFmpegX& operator=(const FFmpegX&) = delete;

#define VYX_PROP(acc, type, name, init, rule) VYX_FX_GET_##acc(type, name, rule) VYX_FX_SET_##acc(type, name, rule)
#define VYX_SAVED(acc, type, name, init, rule, no, restore) VYX_PROP(acc, type, name, init, rule)
#include "engine/engine_properties.inc"
#undef VYX_PROP
#undef VYX_SAVED

    // ---- job
    void StartProcess() override;
    void CancelProcess() override;
    void ClearOutputDir() override;
    std::string GetStatusString(std::int32_t status) const override;
    void SetToolCommand(const ToolCommand& command) override;
    // Asks the running tool to stop by writing the key to its own input.
    // Gives the tool's process id, 0 when no tool runs.
    std::int32_t SendKeyToDos(std::string_view key);
    bool CancelRequested() const { return cancelRequested_; }

    // ---- tool recognition and probe
    std::string RunCoreAndCapture(std::string_view arguments);
    void LoadCoreCapabilities(std::string_view separator);
    // Starts the recognition runs of `path` without waiting for them (none
    // when its answers are kept); the SetCore of that path then takes them.
    void BeginCore(const std::string& path);
    // Whether SetCore would find the begun runs finished; never waits.
    bool CoreAnswersReady();
    // Whether the answers of `path` as it now is are kept: its SetCore runs nothing.
    bool CoreAnswersKept(const std::string& path) const;
    // The encoders of the recognised ffmpeg (core_encoders.cpp): kept with
    // its answers, or listed by a run its recognition began beside the
    // user's work and read when a command line first needs them.
    const platform::tools::FfmpegCapabilities& CoreEncoders() const;
    // The audio and video codecs of a recognised MEncoder, found the same way.
    const platform::tools::MencoderCapabilities& CoreMencoderEncoders() const;
    // The last SetCore found a tool that did not answer within the limit:
    // not recognised (or, when a listing timed out, without its lists).
    bool CoreTimedOut() const override { return coreTimedOut_; }
    std::chrono::milliseconds ToolAnswerLimit() const { return toolAnswerLimit_; }
    void SetToolAnswerLimit(std::chrono::milliseconds limit) { toolAnswerLimit_ = limit; }
    // Where the answers of unchanged tools are kept (default: DefaultToolAnswerFolder).
    void SetToolAnswerFolder(std::string folder) { toolAnswerFolder_ = std::move(folder); }
    std::string ProbeMediaFile(std::string_view path);
    void StartProbeAhead(const std::string& path) override;
    // A recognised ffmpeg on the libavformat this program links describes a
    // file as this process would: the probe then makes that text itself
    // instead of starting the tool (on by default; off asks the tool).
    bool DescribesInProcess() const;
    void SetDescribeInProcess(bool on) { describeInProcess_ = on; }

    // ---- services
    std::string RenameExists(std::string_view inFile) const override;
    bool FileExists(std::string_view path, bool useUnicode = false) const override;
    bool DirectoryExists(std::string_view folder) const override;
    bool DirExists(std::string_view folder) const { return DirectoryExists(folder); }
    std::string cPath(std::string_view path) const override;
    std::string GetFileString(std::string_view path, std::string_view delim,
                              std::int32_t style) const override;
    std::string GetString(std::string_view text, std::string_view firstTag,
                          std::string_view secondTag) const override;
    std::string GetStreamNumber(std::string_view streamLine) const override;
    std::string TempFileBase() const override { return tempFileBase_; }
    bool MakedPath(std::string_view folder) const;
    std::string ReadText(std::string_view path) const;
    void WriteText(std::string_view text, std::string_view path, bool append) const;
    std::string CreateTempFile(std::string_view prefix, std::string& directory) const;
    std::string GetWindowsBaseDirectory() const;
    std::string GetWindowsSystemDirectory() const;
    std::string GetWindowsTempDirectory() const;

    // ---- caption file and the subtitle beside a video (engine/commandline/caption_*)
    // Writes the banner, logo and title captions as the overlay's caption file.
    void WriteCaptionSubtitle(std::string_view path) const;
    // The first subtitle file beside the video at `path`, "" for none.
    std::string CheckSubtitle(std::string_view path) const override;
    // Measures the banner text; empty: the platform's text engine.
    void SetCaptionTextMeasurer(CaptionTextMeasurer measurer) { captionMeasurer_ = std::move(measurer); }
private:
    CaptionTextMeasurer captionMeasurer_;
public:
    // ---- end of the caption block

    // ---- pickers
    void SetDialogs(EngineDialogs* dialogs) { dialogs_ = dialogs; }
    // The desktop's dialogs, owned by the engine's window (after Create).
    void UseDesktopDialogs();
    void SelectFile();
    void SelectFolder(const std::string& info = {});

    // ---- the engine's window on its form (engine/ffmpegx_lifecycle.cpp)
    // Places the engine's window on `container`, a form's window or a
    // control's; false when no window system runs. Without a window the
    // engine works as well, its progress timer then checked in its pumps.
    bool Create(platform::ui::Hwnd container, platform::ui::Form* form, std::string name, float left = 0,
                float top = 0, int index = -1);
    // A newly placed engine (InitProperties) or a saved one (ReadProperties), then Show.
    void LoadNew();
    void Load(const PropertyBag& stored);
    // The saved description, through WriteProperties.
    PropertyBag Save();
    // Terminate, then the window goes (idempotent).
    void Release();
    platform::ui::Hwnd hWnd() const;
    platform::ui::UserControl& Window();
    platform::ui::AmbientProperties& Ambient();
    // Whether the progress timer reaches the engine through its hooked window.
    bool WindowHooked() const { return subclass_.AttachedCount() > 0; }

    // ---- lifecycle and persistence
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    void Show();
    void Resize(std::int32_t widthTwips, std::int32_t heightTwips);
    void Terminate();
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    std::int32_t Width() const { return widthTwips_; }
    std::int32_t Height() const { return heightTwips_; }
    bool IsNTPlatform() const { return isNTPlatform_; }
    bool Restored() const { return restored_; }
    // Whether the saved description changed since it was last written.
    bool DescriptionChanged() const { return descriptionChanged_; }

    // ---- frames, screenshots, picture conversion and drawing (engine/pictures/)
    std::shared_ptr<platform::draw::Picture> GetVideoFrame(const std::string& src_FileName,
                                                           double cur_Position = -1, std::int32_t ImageMaxWidth = 0);
    std::shared_ptr<platform::draw::Picture> hDCToPicture(platform::draw::DeviceContext& hdcSrc, std::int32_t LeftSrc,
                                                          std::int32_t TopSrc, std::int32_t WidthSrc,
                                                          std::int32_t HeightSrc);
    bool Screenshot(std::string& out_FileName, const std::string& src_FileName = {}, double cur_Position = 5,
                    const std::string& out_Format = "jpg", std::int32_t lngQuality = 100, std::int32_t ThumbX = 1,
                    std::int32_t ThumbY = 1, std::int32_t ImageSpacing = 0, std::int32_t ImageMaxWidth = 0,
                    std::int32_t ImageForceSizeW = 0, std::int32_t ImageForceSizeH = 0, std::uint32_t ForeColor = 0,
                    std::uint32_t BackColor = 0xFFFFFF, const std::string& BottomString = {},
                    bool ShowTimeString = true);
    // Screenshot with the grid, spacing, width, colours, comment and time
    // stamps of the Vistrel settings: the still-frame job passes its output,
    // the source, TimeStartPoint, ForceFormat and ImageQuality; the sheet of
    // a finished output is (output + ".Thumb.jpg", output, 5, "jpg", ImageQuality).
    bool VistrelScreenshot(std::string& out_FileName, const std::string& src_FileName, double cur_Position,
                           const std::string& out_Format, std::int32_t lngQuality);
    bool ConvertImage(const std::string& inFileName, const std::string& outFileName,
                      const std::string& encoderFormat = "jpg", const std::string& OutImageSize = {},
                      std::int32_t lngQuality = 85, std::int32_t TIFF_ColorDepth = 24,
                      std::int32_t TIFF_Compression = 6, float xDPI = 0, float yDPI = 0,
                      bool s_RaiseCompleteEvent = true, bool s_Overwrite = false) override;
    // The path ConvertImage wrote last ("" before the first success).
    const std::string& LastImageOutput() const { return lastImageOutput_; }

    static std::int32_t ColorARGB(std::uint8_t Alpha, std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue);
    static void ColorToRGB(std::uint32_t colour, std::int32_t& red, std::int32_t& green, std::int32_t& blue);
    static std::uint32_t RGBToColor(std::int32_t red, std::int32_t green, std::int32_t blue);
    static std::uint32_t AdjustColorBrightness(std::uint32_t colour, float amount);
    static std::string MSecsToClockText(double milliseconds, bool withMilliseconds, const std::string& separator);
    // The shared drawing routines under the engine's names; the arguments and
    // their defaults are those of platform/draw/drawing_routines.h.
    template <typename... Args>
    void DrawCaptionEx(Args&&... args) { controls::DrawCaptionEx(std::forward<Args>(args)...); }
    template <typename... Args>
    void DrawGradient(Args&&... args) { controls::DrawGradient(std::forward<Args>(args)...); }
    template <typename... Args>
    bool DrawTextGDIP(Args&&... args) { return controls::DrawTextGDIP(std::forward<Args>(args)...); }
    template <typename... Args>
    void DrawRectangleToHDC(Args&&... args) { controls::DrawRectangleToHDC(std::forward<Args>(args)...); }
    template <typename... Args>
    void DrawPathGradient(Args&&... args) { controls::DrawPathGradient(std::forward<Args>(args)...); }

    // ---- subtitle conversion (ffmpegx_subtitles.cpp)
    // Converts subtitle or lyric files into one output with the engine's
    // SubtitleEncodeFormat, FileNameSuffix, Overwrite and texts; the
    // converter's events are the engine's, and the engine is busy meanwhile.
    bool ConvertSubtitle(const std::vector<std::string>& src_SubFile, const std::string& dst_SubFile,
                         const subtitles::SubtitleOptions& options = {}) override;
private:
    std::unique_ptr<subtitles::SubtitleConverter> subtitleConverter_;
public:

    // ---- host hooks
    // Lets pending window messages run; the engine calls it where the job
    // hands control to the windows.
    void SetMessagePump(std::function<void()> pump) { pump_ = std::move(pump); }

    // ---- command-line builder (engine/commandline/)
    // The command line of the current tool for the current settings and pass
    // (0 only pass, 1 first, 2 second of two). Names the output, makes its
    // folder, writes the AviSynth script when overlays are on.
    std::string BuildCommandLine(std::int32_t pass, std::int32_t rotation = 0,
                                 const std::string& extraAudio = {});
    // The last built line as the argument vector to start the tool with.
    const std::vector<std::string>& CommandLineArguments() const { return commandArguments_; }
    // The file the tool reads: the AviSynth script, or the first source.
    const std::string& ToolInputFile() const { return toolInputFile_; }
    std::string ColorToHexRGB(std::int32_t color, std::string_view prefix) const;
    std::string RGBToHex(std::int32_t red, std::int32_t green, std::int32_t blue) const;
    std::string HexPad(std::int64_t value, std::int32_t digits) const;

private:
    // Writes the overlay script for `sources` (Filename with its "|").
    void WriteAviSynthScript(const std::string& sources, const std::string& scriptPath,
                             std::int32_t outputWidth, std::int32_t outputHeight);
    // The engine's error report, progress and subtitle conversion for the writers.
    ScriptServices MakeScriptServices();
    std::vector<std::string> commandArguments_;
    // The arguments given with CommandLine by SetToolCommand, valid while
    // CommandLine still holds that text.
    ToolCommand toolCommand_;
    ScriptFiles scriptFiles_;
    // ---- end of the command-line builder

    // ---- AviSynth overlay and karaoke scripts (engine/commandline/avisynth_*, karaoke_*)
public:
    using KaraokeScriptArgs = engine::KaraokeScriptArgs;              // engine/commandline/karaoke_video_script.h
    using KaraokeSubtitleSettings = engine::KaraokeSubtitleSettings;  // likewise
    // Writes the karaoke script and its picture list and converts the lyrics
    // to SSA; sets SubtitleEncodeFormat when there are lyrics. False when a
    // path cannot stand in the script; nothing is written then.
    bool WriteKtvAvsScript(const KaraokeScriptArgs& args, const KaraokeSubtitleSettings& settings) override;

private:
    // Converts one subtitle to exactly `target`, replacing an older file.
    bool ConvertScriptSubtitle(const ScriptSubtitleConversion& job);
    // ---- end of the AviSynth scripts

private:
    friend struct FFmpegXTestAccess;

    void Raise(std::int32_t status, const std::string& text);
    void RaiseMessage(std::int32_t status, EngineMessage m) { Raise(status, MessageText(m)); }
    void DoEvents();
    void MarkDescriptionChanged(std::string_view name);
    void ResetProgress();
    void DeleteScriptFiles();
    std::string PictureOutputName() const;
    bool IsPictureFormat() const;

    // runner and timer (console_runner.cpp, progress_timer.cpp)
    // Runs the tool from the argument vector as built for the old tools (tool first).
    void RunConsoleProcess(const std::vector<std::string>& designArgs);
    // What is wrong with the output a tool run by `toolArgs` has just
    // written (engine/output_check.h); "" when it is whole. The windows are
    // served while the file is read.
    std::string CheckWrittenOutput(const std::vector<std::string>& toolArgs);
    // "Copy /b a + b out": the command interpreter's binary copy, done here.
    static bool IsBinaryCopyLine(const std::vector<std::string>& designArgs);
    // Concatenates the inputs into the output under a temporary name beside
    // it, renamed when whole; progress in KiB, a cancel or failure leaves no
    // file. False when nothing could be started (no inputs, no output).
    bool RunBinaryCopy(const std::vector<std::string>& designArgs);
    // the installed tools' dialects (tool_translation.cpp)
    // Whether `designArgs` start the current Core and it is a modern ffmpeg,
    // whose lines and console text go through the platform's translator.
    bool TranslatesCore(const std::vector<std::string>& designArgs) const;
    // The vector the installed tool is started with.
    std::vector<std::string> LaunchArguments(const std::vector<std::string>& designArgs) const;
    // Everything the tool printed, as the engine reads console text.
    std::string CaptureCore(const std::vector<std::string>& designArgs) const;
    // Why the built line cannot succeed with the installed tools, known
    // before it runs (an encoder the tool lacks, MEncoder without a video
    // stream, an encoder MEncoder lacks); "" when nothing is known against it.
    std::string KnownToolGap(const std::vector<std::string>& designArgs) const;
    // What the source's probed streams rule out for ffmpeg's format: a
    // picture from a source without one, AMV without video and audio.
    std::string SourceStreamGap() const;
    void EnableProgressTimer(bool on);
    void ProgressTimerTick();
    void PollProgressTimer();
    // How long the run may sleep before it looks at the tool's output again.
    std::chrono::milliseconds GatherWait() const;
    // Without windows: until the next progress report is due (or longer when
    // nobody hears the reports).
    std::chrono::milliseconds ReportWait() const;
    // The sleep of a run whose tool is quiet: until the tool ends or the next
    // look at its output is due. On a host that waits on a descriptor too, the
    // windows' input, wake-ups and due timers end it as soon as they come, so
    // it sleeps until the next report or timer instead of waking for a look
    // every GatherWait. True when the tool has ended.
    bool AwaitQuietTool(RunningTool& tool);
    // Runs the windows' wait until `fd` reports one of the poll() `events`,
    // a timer is due or a report's wait is over; false when the windows
    // cannot wait on a descriptor (nothing waited).
    bool AwaitWindowsOrReady(int fd, short events);
    // The engine's window-message hook (the shared SelfSubclasser): the
    // messages handed to zSubclass_Proc (when: 1 after the window's own
    // procedure, 2 before it, 3 both).
    std::int32_t AttachSubclass(platform::ui::Hwnd h);
    void AddSubclassMessage(platform::ui::Hwnd h, platform::ui::MessageId m, std::int32_t when);
    void DetachAllSubclasses();
    void zSubclass_Proc(bool bBefore, bool& bHandled, platform::ui::LResult& lReturn, platform::ui::Hwnd hWnd,
                        platform::ui::MessageId uMsg, platform::ui::WParam wParam, platform::ui::LParam lParam);
    // Hooks the engine's own window for the progress timer.
    void HookOwnWindow();
    // tool recognition (tool_recognition.cpp)
    std::string ToolAnswerFolder() const;
    // The answers of `path`: kept ones, or those of runs begun or started now.
    ToolAnswers CoreAnswers(const std::string& path);
    void ApplyCoreListings(const ToolAnswers& answers, std::string_view separator);
    // After a recognition of a modern ffmpeg or MEncoder: its kept encoders
    // taken, or their listing begun.
    void BeginCoreEncoders(const ToolAnswers& answers);
    // Whether the recognised core's encoders are listed, and whether they were read.
    bool ListsCoreEncoders() const;
    bool CoreEncodersRead() const;
    void ReadCoreEncoders(const ToolAnswer& listing) const;
    void StartCoreEncoders() const;
    // The listing read, waited for when it still runs.
    void AwaitCoreEncoders() const;
    // A finished listing run read (`wait`: or waited for) and kept beside the answers.
    void TakeCoreEncoders(bool wait) const;
    // While a listing runs, a thread timer looks for its end now and then.
    void WatchCoreEncoders();
    void StopWatchingCoreEncoders() const;
    // parser (console_parser.cpp): each line of a chunk on its own
    void ParseConsoleOutput(std::string& chunk);
    void ParseConsoleLine(const std::string& line);

    EngineSettings s_;
    SourceValues src_;
    ProbeCache probeCache_;  // engine/media_probe.cpp
    std::optional<ParsedProbe> lastProbe_;
    engine::ProbeAhead probeAhead_;
    ToolAnswerGather coreAhead_;
    // The encoder listing of the recognised core: the run begun, the core's
    // stamp when it began, and what was read.
    mutable ToolAnswerGather encodersAhead_;
    mutable std::optional<ProbeStamp> encodersStamp_;
    mutable std::optional<platform::tools::FfmpegCapabilities> encoders_;
    mutable std::optional<platform::tools::MencoderCapabilities> mencoderEncoders_;
    mutable std::uintptr_t encodersTimer_ = 0;
    std::optional<std::string> toolAnswerFolder_;
    std::chrono::milliseconds toolAnswerLimit_{std::chrono::seconds(15)};
    bool coreTimedOut_ = false;
    std::string sourceFile_;
    std::string toolInputFile_;
    std::int32_t fpsSpeed_ = 0;
    std::int32_t passNumber_ = 0;
    bool cancelRequested_ = false;
    // The last run's tool reported a failure: a second pass does not follow.
    bool toolFailed_ = false;
    // Why the last built-in binary copy failed (ToolFailure::None: it did not).
    ToolFailure copyFailure_{};
    std::string consoleChunk_;
    // A chunk was parsed since the last report. The parser empties the chunk
    // it has read, and a tick that falls between chunks (the job's own pumps
    // while the tool is quiet) would otherwise report nothing at all.
    bool figuresSinceTick_ = false;
    bool pipeOk_ = false;
    bool modernFfmpeg_ = false;  // the recognised ffmpeg needs the translator
    // The banner of a recognised ffmpeg, held against the media libraries at
    // the first probe: a start that reads no media does not load them.
    std::string coreBanner_;
    mutable std::optional<bool> coreOnLinkedAvformat_;
    bool describeInProcess_ = true;
    std::string tempFileBase_;
    bool isNTPlatform_ = false;

    RunningTool* tool_ = nullptr;  // the running tool, owned by the runner
    std::uintptr_t timerId_ = 0;        // the window timer: the place of the engine's window in the hook table
    platform::ui::Hwnd timerWindow_ = 0;
    // Without a hooked window the timer is a clock checked in the engine's pumps.
    bool timerOn_ = false;
    std::chrono::steady_clock::time_point timerDue_{};
    bool inTick_ = false;

    EngineDialogs* dialogs_ = nullptr;
    std::unique_ptr<EngineDialogs> desktopDialogs_;
    std::function<void()> pump_;
    bool visible_ = true;
    std::int32_t widthTwips_ = 480;
    std::int32_t heightTwips_ = 480;
    bool restored_ = false;
    bool terminated_ = false;
    mutable bool descriptionChanged_ = false;
    std::string lastImageOutput_;  // engine/pictures/
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The hook on the engine's window; after alive_, which its handler reads.
    controls::SelfSubclasser subclass_{[this](bool before, bool& handled, platform::ui::LResult& ret,
                                              platform::ui::Hwnd& h, platform::ui::MessageId& m,
                                              platform::ui::WParam& w, platform::ui::LParam& l) {
        if (*alive_) zSubclass_Proc(before, handled, ret, h, m, w, l);
    }};
    // Last: it calls back into the engine while it goes.
    std::unique_ptr<EngineWindow> window_;
};

}  // namespace vyx::engine

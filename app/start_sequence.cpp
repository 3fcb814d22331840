/*
 * Runs the start as a chain of guarded steps that communicate through the shared Program() state,
 * so their order matters. The variant number picks the settings name, that gives the key path
 * which Setting reads, and the stored build number then decides whether later steps trust stored
 * settings or use defaults. The theme, splash and tools follow, and a missing core tool ends the
 * start before any setting is deleted or written. Otherwise the settings are reset if needed, the
 * build number is stored and the first window opens. A reset leaves a pause in static state, which
 * whoever calls TakeResetPause first uses up.
 */
#include "app/start_sequence.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "app/build_values.h"
#include "app/catalogue/ui_text.h"
#include "app/colour_routines.h"
#include "app/diagnostics_log.h"
#include "app/file_routines.h"
#include "app/msgbox_ex.h"
#include "app/path_routines.h"
#include "app/product_variant.h"
#include "app/program_location.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "app/system_routines.h"
#include "app/theme_colors.h"
#include "app/tool_locator.h"
#include "app/tool_package.h"
#include "platform/runtime/vb.h"
#include "platform/runtime/vb_random.h"
#include "platform/system/system_info.h"
#include "platform/ui/single_instance.h"
#include "platform/ui/window_system.h"

namespace modMain {
namespace {

using modLanguage::UiText;
using modLanguage::UiTextId;

void Log(const std::string& text) { WriteDiagnosticsLog(text, true); }

// Each step runs on its own: a failure is logged and the next step runs.
template <typename Fn>
void Step(const char* what, Fn&& fn) {
    // Nothing thrown by fn gets past this point, so values set before the throw stay and the rest
    // keep what they held. A return inside a step's lambda leaves that step alone, not the whole
    // start.
    try {
        fn();
    } catch (const std::exception& e) {
        Log(std::string("启动步骤失败: ") + what + ": " + e.what());
    } catch (...) {
        Log(std::string("启动步骤失败: ") + what);
    }
}

// Reads under Program().SettingsKeyPath, so it is of use only once the "settings key" step has
// filled that path.
std::string Setting(const std::string& name, const std::string& defaultValue) {
    return modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, Program().SettingsKeyPath, name, defaultValue);
}

// Times are compared by subtraction, so every reading in a start has to come through here and thus
// from the same clock.
std::int32_t Tick(const StartHooks& hooks) { return hooks.tickCount ? hooks.tickCount() : TickCount(); }

// The hook comes first, then the window system, which keeps handling messages while it waits. The
// plain sleep is left for runs without a window system.
void Pause(const StartHooks& hooks, std::uint32_t ms) {
    if (hooks.pause) {
        hooks.pause(ms);
    } else if (auto* sys = vyx::platform::ui::CurrentSystem()) {
        sys->RunFor(ms);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

// The pause after a reset of the settings: held from the reset on, while
// the first window is built, and taken (what is left of it) when the splash
// is about to close or the first window is open.
struct ResetPause {
    bool pending = false;
    std::int32_t from = 0;
    std::function<std::int32_t()> tick;
    std::function<void(std::uint32_t)> pause;
};
// Main fills this one object and TakeResetPause empties it, so a window's load can take the pause
// without being handed anything.
ResetPause& PendingResetPause() {
    static ResetPause p;
    return p;
}
constexpr std::uint32_t kResetPauseMs = 500;

// Does nothing unless a splash is up. The Step keeps a drawing failure from ending the caller's
// work, such as the unpack loop.
void RefreshSplash(const StartHooks& hooks, const std::string& text, std::int32_t percent, std::int32_t colour) {
    if (!Program().SplashShown || !hooks.refreshSplash) return;
    Step("RefreshInfo", [&] { hooks.refreshSplash(text, percent, colour); });
}

// The package exists and the build names a size: unpack it when the size is exact.
void UnpackToolPackage(const BuildValues& build, const StartHooks& hooks) {
    ProgramState& p = Program();
    const std::string package = ProgramFolder() + build.ToolPackageName;
    // A package of any other size is neither opened nor deleted.
    if (GetFileSize64(package) == build.ToolPackageSize) {
        {
            // The inner block ends the archive object's life before the file is unlinked below.
            clsFilePKZ pkz;
            pkz.SetFilename(package);
            pkz.OpenAchive();
            if (pkz.Signature() == "PKZ") {
                const std::int32_t count = pkz.FileCount();
                for (std::int32_t i = 0; i < count; ++i) {
                    // A count the data cannot hold ends at the last entry there is.
                    if (!pkz.HasEntry(i)) {
                        Log("工具安装包已损坏: " + package);
                        break;
                    }
                    // Each entry has its own Step, so one that cannot be extracted is logged and
                    // the loop goes on to the next. Entries without a name are passed over.
                    Step("ExtractFile", [&] {
                        std::string name = pkz.GetFileInfo(i);
                        if (!name.empty()) pkz.ExtractFile(i, p.ToolsFolder + name);
                    });
                    // Dividing as double keeps the fraction: with 3 entries the first gives 33.3
                    // and shows 33, while whole-number division would give 0 until the last entry.
                    const auto percent = vyx::vb::CLng(static_cast<double>(i + 1) / count * 100.0);
                    // The bar itself stays full at 100; the progress is seen only in the text.
                    RefreshSplash(hooks,
                                  UiText(UiTextId::Initializing) + UiText(UiTextId::ToolsWord) + " " +
                                      std::to_string(percent) + "%",
                                  100, AdjustBrightness(0x00FF00, 0.25f));
                }
            }
            pkz.CloseAchive();
        }
        if (::unlink(package.c_str()) != 0) Log("删除工具安装包失败: " + package);
    }
}

// Part of the version texts: "1.0 Build 100".
std::string VersionOf(const BuildValues& build) {
    return std::to_string(build.VersionMajor) + "." + std::to_string(build.VersionMinor) + " Build " +
           std::to_string(build.Revision);
}

}  // namespace

BuildValues DefaultBuildValues() {
    BuildValues b;
    b.VersionMajor = kVersionMajor;
    b.VersionMinor = kVersionMinor;
    b.Revision = kRevision;
    b.ProductVariant = kBuildVariant;
    b.ToolPackageName = std::string(kToolPackageName);
    b.ToolPackageSize = kToolPackageSize;
    return b;
}

// Waits for what is left of the 500 ms. A reset at tick 1000 and a call at tick 1180 leave 320 ms;
// a call at 1500 or later does not wait.
void TakeResetPause() {
    ResetPause& p = PendingResetPause();
    if (!p.pending) return;
    // The shared object is cleared before the wait, because messages handled during it may call
    // this routine again, and that call must find nothing pending. Moving alone would leave the
    // pending flag true.
    ResetPause taken = std::move(p);
    p = ResetPause{};
    // The subtraction is done in 64 bits so it cannot overflow, and a clock that went backwards
    // counts as no time spent, which gives the full pause.
    const std::int64_t spent = std::max<std::int64_t>(0, static_cast<std::int64_t>(taken.tick()) - taken.from);
    if (spent < kResetPauseMs) taken.pause(static_cast<std::uint32_t>(kResetPauseMs - spent));
}

TimeZoneAnswer SystemTimeZone() {
    // A zone has a daylight-saving rule when its offsets in January and July differ.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Gives the offset from UTC, in seconds, at noon on the first of the month in the current
    // year. The -1 in tm_isdst lets mktime decide whether daylight saving applies on that day.
    auto offsetAt = [&](int month) {
        std::tm probe{};
        probe.tm_year = local.tm_year;
        probe.tm_mon = month;
        probe.tm_mday = 1;
        probe.tm_hour = 12;
        probe.tm_isdst = -1;
        std::time_t t = std::mktime(&probe);
        std::tm out{};
        localtime_r(&t, &out);
        return out.tm_gmtoff;
    };
    long january = offsetAt(0);
    long july = offsetAt(6);
    TimeZoneAnswer a;
    // 0 means no rule, 2 that daylight saving is in force now, and 1 that the zone has a rule but
    // is on standard time.
    a.result = january == july ? 0 : (local.tm_isdst > 0 ? 2 : 1);
    // tm_gmtoff counts seconds east of UTC while the bias counts minutes the other way: UTC+8 has
    // 28800, which becomes -480.
    a.biasMinutes = static_cast<std::int32_t>(-local.tm_gmtoff / 60);
    return a;
}

std::string TimeZoneLogLine(std::int32_t biasMinutes) {
    // Dividing as double keeps part hours: a bias of -330 gives 5.5.
    return "当前时区：+" + vyx::vb::CStr(-static_cast<double>(biasMinutes) / 60.0);
}

std::string BuiltInProfileListPath() { return ProgramFolder() + ProgramBaseName() + ".pfs"; }

BuiltInProfiles ParseBuiltInProfiles(const std::string& text) {
    BuiltInProfiles out;
    if (text.rfind("VYX", 0) != 0 || text.find("\r\n") == std::string::npos) return out;
    out.lines = vyx::vb::Split(text, "\r\n");
    // The user-defined entry takes the header's position, so as long as no line is skipped the
    // name at position k comes from lines[k]. "VYX", "a,Movie" and "b,Phone", each ended by a line
    // break, give this text followed by "|Movie|Phone".
    out.names = UiText(UiTextId::UserDefinedProfile);
    // The last piece is what follows the last line break: no profile.
    for (std::size_t i = 1; i + 1 < out.lines.size(); ++i) {
        std::vector<std::string> fields = vyx::vb::Split(out.lines[i], ",");
        if (fields.size() < 2) {
            Log("方案行无名称，已跳过: " + std::to_string(i));
            continue;
        }
        out.names += "|" + fields[1];
    }
    return out;
}

StartOutcome Main(const BuildValues& build, const std::vector<std::string>& arguments, const StartHooks& hooks) {
    ProgramState& p = Program();
    // Lives outside the steps because many of them read it. If the "new build" step fails it stays
    // false and the stored settings are kept.
    bool newBuild = false;
    // Names are made absolute here: a running instance that takes them over
    // works in another folder.
    {
        char cwd[4096];
        // When the working folder cannot be read, an empty string is passed in its place.
        p.CommandText = vyx::platform::ui::CommandTextFromArgs(arguments, ::getcwd(cwd, sizeof cwd) ? cwd : "");
    }

    // Environment and texts.
    Step("LoadTime", [&] {
        // The splash decision measures from this value, so it is taken before any other step.
        p.LoadTime = Tick(hooks);
        Log("----- Main Load -----");
    });
    Step("time zone", [&] {
        TimeZoneAnswer tz = hooks.timeZone ? hooks.timeZone() : SystemTimeZone();
        if (tz.result == 0) Log(TimeZoneLogLine(tz.biasMinutes));
    });
    Step("common controls", [&] { Log("初始化通用控件"); });
    Step("system version", [&] {
        auto v = vyx::platform::system::WindowsVersion();
        // The two numbers are joined and read as one decimal: 6 and 1 give 6.1, which is above 6,
        // while 6 and 0 give exactly 6. The two flags below can therefore never both be true.
        double version = vyx::vb::Val(std::to_string(v.major) + "." + std::to_string(v.minor));
        // Every desktop here composites its windows: the window manager counts as present.
        std::string dwm = "dwmapi.dll";
        Log("系统环境版本: " + vyx::vb::CStr(version) + "，MicroSoft 桌面窗体管理器（dwmapi.dll）: " + dwm);
        p.HasDwmAbove6 = version > 6 && !dwm.empty();
        p.DwmVista = version == 6 && !dwm.empty();
    });
    Step("language", [&] {
        Log("载入语言");
        // Comes before the first step that asks modLanguage for a word or text.
        modLanguage::LoadLanguage();
    });
    Step("globals", [&] {
        Log("全局变量 初始化");
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // The seed is the number of seconds since local midnight: 01:02:03 gives 3723.
        vyx::vb::Randomize(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
        // These defaults precede ApplyVariant, so whatever that sets in the state stands.
        p.VariantFeatures.AboutMenuItem = true;
        p.PlayerUseGdiPlus = false;
        p.UiFontName = "Trebuchet MS";
        p.UiFontSize = 9;
        p.VariantFeatures.SubtitleCreationMenu = false;
        p.VariantFeatures.DvdTaskEnabled = false;
        p.VariantFeatures.TailoredBuildMode = false;
        p.bSearchFileCanceled = true;
        p.ProcessorCount = std::max(1, vyx::platform::system::ProcessorCount());
        p.CurrentSettingsGroup = 99;
    });

    // Variant, settings location and theme.
    Step("variant", [&] {
        Log("版本信息 初始化，取得版本代码");
        // A number without a row falls back to MainVariant, so later comparisons work on a checked
        // value.
        p.ProductVariant = FindVariantRow(build.ProductVariant) ? build.ProductVariant : MainVariant;
    });
    Step("settings key", [&] {
        Log("指定设置源");
        const VariantRow* row = FindVariantRow(p.ProductVariant);
        p.SettingsName = row ? std::string(row->SettingsName) : std::string();
        // Must precede the Setting call below, which reads through this path.
        p.SettingsKeyPath = modRegistry::BuildSettingsKeyPath(p.SettingsName);
        p.ShowSystemEffect = Setting("ShowSystemEffect", modLanguage::YesWord()) == modLanguage::YesWord();
    });
    Step("new build", [&] {
        // With nothing stored the number is 0, so any positive revision counts as new. Stored 99
        // against revision 100 is new; an equal or lower revision is not. InitialNewSetting must
        // also hold the yes word.
        double stored = vyx::vb::Val(Setting("Build", "0"));
        newBuild = build.Revision > stored && Setting("InitialNewSetting", modLanguage::YesWord()) == modLanguage::YesWord();
    });
    Step("variant info", [&] {
        Log("载入版本信息");
        VariantInfo info = GetVariantInfo();
        p.DisplayName = info.DisplayName;
        p.ShowSplash = info.ShowSplash;
    });
    Step("variant switches", [&] {
        // The temporary file name is handed over as a function, so none is made unless
        // ApplyVariant asks for it.
        ApplyVariant(p, newBuild, [] {
            std::string folder = GetTempFolder();
            return GetTempFileNameIn("", folder);
        });
    });
    Step("transparency", [&] {
        Log("指定特殊界面绘制");
        p.ThemeTransparent = 0;
        // On a new build the stored settings are about to be deleted, so this step and the colour
        // and tools folder steps leave them unread.
        if ((p.ProductVariant == MainVariant || p.ProductVariant == TailoredVariant) && !newBuild) {
            if (auto n = ParseWholeNumber(Setting("ThemeTransparent", "0"))) p.ThemeTransparent = *n;
        }
    });
    Step("theme colour", [&] {
        if (p.VariantFeatures.ThemeColorSetting && !newBuild) {
            // "-1" stands for no stored colour. Then, as with text that is no whole number, the
            // base colour already in the state is kept.
            std::string value = Setting("ThemeColor", "-1");
            if (value != "-1") {
                if (auto n = ParseWholeNumber(value)) p.ThemeColors.ThemeBaseColor = *n;
            }
        }
    });
    // Runs after the stored base colour has been read, since every other theme colour is derived
    // from it.
    Step("theme colours", [&] { BuildThemeColors(p.ThemeColors.ThemeBaseColor, p.ThemeColors.ThemeBrightness); });

    // Optional splash.
    std::int32_t spent = 0;
    Step("start time", [&] {
        Log("启动基本时间: " + std::to_string(Tick(hooks) - p.LoadTime));
        spent = Tick(hooks) - p.LoadTime;
    });
    Step("splash", [&] {
        // A start that took 150 ms or less shows no splash. If the timing step failed, spent is
        // still 0 and none is shown either.
        if (arguments.empty() && p.ShowSplash && spent > 150 && hooks.showSplash) {
            Log("加载启动界面");
            hooks.showSplash();
        }
    });

    // Tools.
    Step("tools folder", [&] {
        Log("设置默认工具目录");
        const std::string standard = ProgramFolder() + "Tools";
        // cPath matters here because the unpacking appends entry names directly to this folder.
        p.ToolsFolder = newBuild ? cPath(standard) : cPath(Setting("ToolsFolder", standard));
    });
    Step("tool paths", [&] {
        Log("载入工具路径");
        LoadToolPaths();
    });
    Step("core tool", [&] {
        Log("初次核实基础核心工具是否存在");
        const VariantRow* row = FindVariantRow(p.ProductVariant);
        // Variants with the preset are not checked; they keep the value the state already has.
        if (!(row && row->CoreToolsPreset)) p.CoreToolsPresent = CheckCoreTools(true);
    });
    Step("tool package", [&] {
        Log("获得工具安装包");
        if (p.CoreToolsPresent) return;
        const std::string package = ProgramFolder() + build.ToolPackageName;
        if (build.ToolPackageName.empty() || !FileExists(package) || build.ToolPackageSize == 0) return;
        // The inner Step lets the check below run even when unpacking throws, so the result
        // depends on what is really in place.
        Step("unpack", [&] { UnpackToolPackage(build, hooks); });
        p.CoreToolsPresent = CheckCoreTools(true);
    });

    // Leaving here means the build number is not yet stored, so a new build is still seen as new
    // at the next start.
    if (!p.CoreToolsPresent) {
        Step("missing tool", [&] {
            Log("核心工具不存在，程序结束");
            modMsgBoxEx::MsgBoxEx(UiText(UiTextId::CoreToolsMissing) + "\r\nCode: 00x0834", 48, p.DisplayName, -1,
                                  -1, 0);
        });
        if (p.SplashShown && hooks.closeSplash) Step("close splash", [&] { hooks.closeSplash(); });
        return StartOutcome::CoreToolMissing;
    }

    // Settings reset, profile names and the first window.
    RefreshSplash(hooks, UiText(UiTextId::Initializing), 100, -1);
    Step("new build log", [&] { Log(std::string("甄别版本更新: ") + (newBuild ? "True" : "False")); });
    if (newBuild) {
        RefreshSplash(hooks, UiText(UiTextId::NewBuildSettingsReset), 100, AdjustBrightness(0x0000FF, 0.25f));
        Step("reset settings", [&] {
            modRegistry::DeleteSetting(modRegistry::HKEY_CURRENT_USER, p.SettingsKeyPath);
            p.SettingsWereReset = true;
        });
        Step("pause", [&] {
            // Only the starting point is recorded; the wait comes later, so the time spent
            // building the first window counts towards it.
            ResetPause& pause = PendingResetPause();
            pause.pending = true;
            pause.from = Tick(hooks);
            // Both functions hold their own copy of the hooks, because the static object they are
            // stored in does not end with the caller's hooks.
            pause.tick = [hooks] { return Tick(hooks); };
            pause.pause = [hooks](std::uint32_t ms) { Pause(hooks, ms); };
        });
    }
    Step("write build", [&] {
        const std::string revision = std::to_string(build.Revision);
        // Written after the deletion so that it survives, and on every start that gets this far.
        // Running revision 100 after 120 stores 100, and 120 then counts as new again.
        modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, p.SettingsKeyPath, "Build", revision);
        // The store reports nothing; read back so a settings file that cannot be written is known.
        if (Setting("Build", "") != revision) Log("设置无法保存: Build");
    });
    Step("version texts", [&] {
        Log("加载版本");
        p.VersionText = VersionOf(build);
        p.WindowTitle = p.ProductVariant == TrimVariant ? p.DisplayName : p.DisplayName + " " + p.VersionText;
        p.TaskListCap = 3000;
    });
    Step("profiles", [&] {
        Log("加载方案");
        // Cleared first, so each early return below leaves both empty.
        p.BuiltInProfileLines.clear();
        p.ProfileNames.clear();
        const std::string path = BuiltInProfileListPath();
        if (!p.VariantFeatures.ProfileListEnabled) return;
        if (!FileExists(path)) {
            Log("方案文件不存在: " + path);
            return;
        }
        BuiltInProfiles profiles = ParseBuiltInProfiles(ReadTextFile(path));
        if (profiles.lines.empty()) Log("方案文件无效: " + path);
        p.BuiltInProfileLines = std::move(profiles.lines);
        p.ProfileNames = std::move(profiles.names);
    });
    // The parser puts "|" before each name it adds, so the list stays enabled only when it has an
    // entry to offer. Standing outside the steps, this also runs when reading the profiles failed.
    p.VariantFeatures.ProfileListEnabled = p.ProfileNames.find('|') != std::string::npos;

    Step("first window", [&] {
        Log("开始加载界面");
        if (p.ProductVariant == CaptionTimingVariant) {
            if (hooks.openSubtitleEditor) hooks.openSubtitleEditor();
        } else if (hooks.openMainWindow) {
            hooks.openMainWindow();
        }
    });
    // Finds nothing to do when the window's load has already taken the pause or no reset took
    // place.
    Step("pause", [] { TakeResetPause(); });
    return StartOutcome::FirstWindowOpened;
}

}  // namespace modMain

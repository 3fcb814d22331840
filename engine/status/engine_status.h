// Status codes the engine reports, their English words, and the engine's
// status messages (shown to the user as they are). Header only: the subtitle
// converter below the engine reports with the same codes and texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vyx::engine {

enum EngineStatus : std::int32_t {
    Starting = 0,
    Processing = 1,
    Complete = 2,
    Error = 3,
    Canceled = 4,
    SettingChanged = 5,
    InfoString = 6,
    CreateThumb = 7,
    CancelFailed = 8,
    Searching = 9,
    Checking = 10,  // the tool has ended; its output is being read back
};

enum class EngineMessage : int {
    PipeFailed,            // 无法创建程序
    ProcessFailed,         // 无法创建进程
    CancelFailedPrefix,    // 无法关闭进程 id:
    NoSubtitleContent,     // 没有提取到字幕内容
    NotRunning,            // 尚未执行任务
    AlreadyRunning,        // 正在执行任务
    NoCore,                // 无法设置转换核心程序!
    NoPictureLibrary,      // 无法启动 GDIPLUS
    NoSource,              // 未设置原始来源文件!
    SourceMissing,         // 不能找到原始来源文件!
    OutputDirMissing,      // 不存在的输出路径!
    NoOutputDir,           // 未设置输出路径, 文件将保存到来源路径!
    NoVSFilter,            // 没有指定 VSFilter.dll 路径!
    NoStreams,             // 输出文件未设置包含任何数据流
    OutputTooSmall,        // 已创建文件存在问题
    CannotResample,        // 无法重新采样
    OutputNotCreated,      // 无法正确创建文件
    NoAviSynth,            // 启用但没有安装 AviSynth!
    UnknownFormat,         // 未知的输入或输出格式
    TooManyChannels,       // 不支持重新采样声道数大于 2 个的来源
    GrabFailed,            // 图像获取失败
    SourceNotRegular,      // a pipe, a device or a folder as the source
    SourceNoAnswer,        // the source's file system did not answer
};
inline constexpr int kEngineMessageCount = 23;

// English word of a status code; empty text for any other code.
inline std::string GetStatusString(std::int32_t status) {
    static const std::array<const char*, 11> words = {
        "Starting",       "Processing", "Complete",    "Error",        "Canceled", "SettingChanged",
        "InfoString",     "CreateThumb", "CancelFailed", "Searching",  "Checking"};
    if (status < 0 || status >= static_cast<std::int32_t>(words.size())) return {};
    return words[static_cast<std::size_t>(status)];
}

inline const std::string& MessageText(EngineMessage m) {
    // In the order the engine sets them when it is created.
    static const std::array<std::string, kEngineMessageCount> texts = {
        "无法创建程序",
        "无法创建进程",
        "无法关闭进程 id: ",
        "没有提取到字幕内容",
        "尚未执行任务",
        "正在执行任务",
        "无法设置转换核心程序!",
        "无法启动 GDIPLUS",
        "未设置原始来源文件!",
        "不能找到原始来源文件!",
        "不存在的输出路径!",
        "未设置输出路径, 文件将保存到来源路径!",
        "没有指定 VSFilter.dll 路径!",
        "输出文件未设置包含任何数据流",
        "已创建文件存在问题",
        "无法重新采样",
        "无法正确创建文件",
        "启用但没有安装 AviSynth!",
        "未知的输入或输出格式",
        "不支持重新采样声道数大于 2 个的来源",
        "图像获取失败",
        "来源不是普通文件（管道、设备或文件夹），不能转换!",
        "来源文件所在的位置没有应答，不能转换!",
    };
    const int i = static_cast<int>(m);
    static const std::string empty;
    if (i < 0 || i >= kEngineMessageCount) return empty;
    return texts[static_cast<std::size_t>(i)];
}

}  // namespace vyx::engine

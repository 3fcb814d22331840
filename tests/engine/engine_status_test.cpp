/*
 * Pins the status words and message texts the engine hands out, including the empty text for
 * values just outside each range.
 */
#include <gtest/gtest.h>

#include "engine/status/engine_status.h"
#include "engine/ffmpegx.h"

using namespace vyx::engine;

TEST(EngineStatus, WordsOfEveryCodeAndNothingOutside) {
    // Codes 0 to 10 have words; 11 is the first past the end, and it, -1 and 1000 must all yield
    // an empty word.
    const struct { int code; const char* word; } table[] = {
        {0, "Starting"},   {1, "Processing"},     {2, "Complete"},   {3, "Error"},
        {4, "Canceled"},   {5, "SettingChanged"}, {6, "InfoString"}, {7, "CreateThumb"},
        {8, "CancelFailed"}, {9, "Searching"},    {10, "Checking"},  {11, ""},
        {-1, ""},          {1000, ""},
    };
    FFmpegX engine;
    for (const auto& row : table) {
        EXPECT_EQ(GetStatusString(row.code), row.word) << row.code;
        EXPECT_EQ(engine.GetStatusString(row.code), row.word) << row.code;
    }
}

TEST(EngineStatus, MessagesInTheirOrder) {
    EXPECT_EQ(MessageText(EngineMessage::PipeFailed), "无法创建程序");
    EXPECT_EQ(MessageText(EngineMessage::CancelFailedPrefix), "无法关闭进程 id: ");
    EXPECT_EQ(MessageText(EngineMessage::AlreadyRunning), "正在执行任务");
    EXPECT_EQ(MessageText(EngineMessage::NoOutputDir), "未设置输出路径, 文件将保存到来源路径!");
    EXPECT_EQ(MessageText(EngineMessage::GrabFailed), "图像获取失败");
    for (int i = 0; i < kEngineMessageCount; ++i)
        EXPECT_FALSE(MessageText(static_cast<EngineMessage>(i)).empty()) << i;
    // The count doubles as the first invalid index: the loop above stops at kEngineMessageCount -
    // 1, and this value must give empty text.
    EXPECT_TRUE(MessageText(static_cast<EngineMessage>(kEngineMessageCount)).empty());
}

/*
 * Drives the engine's file and folder pickers with dialogs that answer from a script. Each test
 * queues an answer, calls SelectFile or SelectFolder, then reads the request the dialog was given,
 * the engine's resulting property and the StatusChange events. An empty optional stands for a
 * cancelled dialog and must leave both the property and the event list untouched.
 */
#include <gtest/gtest.h>

#include <deque>

#include "engine/ffmpegx.h"
#include "tests/support/test_media.h"

using namespace vyx::engine;

namespace {
// Queue one answer before each picker call: front() on an empty deque is undefined behaviour.
// files and folders are separate queues, each used in the order pushed.
struct ScriptedDialogs : EngineDialogs {
    std::deque<std::optional<std::vector<std::string>>> files;
    std::deque<std::optional<std::string>> folders;
    OpenFileRequest lastRequest;
    std::string lastPrompt;
    std::optional<std::vector<std::string>> OpenFile(const OpenFileRequest& r) override {
        lastRequest = r;
        auto a = files.front();
        files.pop_front();
        return a;
    }
    std::optional<std::string> BrowseForFolder(const std::string& prompt) override {
        lastPrompt = prompt;
        auto a = folders.front();
        folders.pop_front();
        return a;
    }
};
}  // namespace

TEST(EnginePickers, OpenFileFilterAndChoices) {
    vyx::testing::TempDir dir;
    FFmpegX e;
    ScriptedDialogs d;
    e.SetDialogs(&d);
    std::vector<int> events;
    e.StatusChange.Connect([&](int s, const std::string&) { events.push_back(s); });

    d.files.push_back(std::nullopt);  // cancelled
    e.SelectFile();
    EXPECT_EQ(e.Filename(), "");
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(d.lastRequest.filters.size(), 2u);
    const FileFilter& media = d.lastRequest.filters[0];
    EXPECT_EQ(media.description, media.patterns);
    EXPECT_EQ(media.patterns.rfind("*.webm; *.ogv; ", 0), 0u);
    EXPECT_NE(media.patterns.find("*.ts; *.mp3; *.wma"), std::string::npos);
    EXPECT_NE(media.patterns.find("*.mpc; *.jpg; *.jpeg"), std::string::npos);
    // The last 8 characters are exactly "; *.tiff", so this pins the end of the list, as rfind
    // with position 0 pins its start.
    EXPECT_EQ(media.patterns.substr(media.patterns.size() - 8), "; *.tiff");
    EXPECT_EQ(d.lastRequest.filters[1].description, "All files (*.*)");
    EXPECT_EQ(d.lastRequest.filters[1].patterns, "*.*");
    EXPECT_EQ(d.lastRequest.defaultExtension, "avi");
    EXPECT_TRUE(d.lastRequest.multiSelect);

    d.files.push_back(std::vector<std::string>{dir.file("one.mp4")});
    e.SelectFile();
    EXPECT_EQ(e.Filename(), dir.file("one.mp4"));
    EXPECT_EQ(events, std::vector<int>{5});

    d.files.push_back(std::vector<std::string>{dir.file("x.avi"), dir.file("y.avi")});
    e.SelectFile();
    EXPECT_EQ(e.Filename(), dir.file("y.avi"));  // the last one remains, no probe, no event
    EXPECT_EQ(events.size(), 1u);
}

TEST(EnginePickers, FolderSetsOutputDir) {
    FFmpegX e;
    ScriptedDialogs d;
    e.SetDialogs(&d);
    std::vector<std::pair<int, std::string>> events;
    e.StatusChange.Connect([&](int s, const std::string& t) { events.emplace_back(s, t); });
    d.folders.push_back(std::nullopt);
    e.SelectFolder("选择输出文件夹");
    EXPECT_EQ(d.lastPrompt, "选择输出文件夹");
    EXPECT_EQ(e.OutputDir(), "");
    d.folders.push_back(std::string("/home/user/视频"));
    e.SelectFolder();
    EXPECT_EQ(e.OutputDir(), "/home/user/视频/");
    // The one event comes from the second call, so the cancelled dialog raised none; its text is
    // the folder with the slash the engine appended.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(5, std::string("/home/user/视频/")));
    EXPECT_EQ(e.Status(), 5);
}

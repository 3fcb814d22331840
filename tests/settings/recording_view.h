// A main window for the settings handlers: five real lists on a headless
// form, players and engine that record what they are given, scripted message
// boxes and dialogs, and a log of every other call.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/msgbox_ex.h"
#include "app/program_location.h"
#include "panels/settings/settings_edits.h"
#include "controls/list/ctl_listbox.h"
#include "panels/main_window_view.h"
#include "panels/settings/listbox_row_sink.h"
#include "panels/settings/settings_list.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "fake_panel_player.h"
#include "settings_fixture.h"
#include "tests/support/kept_status_bar.h"

namespace settings_test {

namespace ui = vyx::platform::ui;
namespace controls = vyx::controls;
namespace info = vyx::panels::info;
using vyx::controls::ctlListbox;

// A player that keeps what it is given; a limit shows which value the
// others copy (the first player's accepted one, not the text).
class RecordingPlayer : public vyx::panels::PreviewPlayerSettings {
public:
    float jump = 0;
    double offset = 0;
    // 99 is a value no test expects, so a player that was never written to cannot pass for one
    // that was set to 0.
    std::int32_t transition = 99, aspect = 99;
    bool repeat = false, systemVolume = false, allowSubtitle = false;
    std::string font;
    int refreshes = 0, correctAspects = 0;
    // High enough not to cut ordinary values; a test lowers it on one player to make that player
    // accept less than it was given.
    float jumpLimit = 1e9f;

    float TimeJumpValue() const override { return jump; }
    // Keeps the smaller of value and limit, so TimeJumpValue may return less than was set: 30 with
    // a limit of 10 reads back as 10.
    void SetTimeJumpValue(float v) override { jump = std::min(v, jumpLimit); }
    double SubtitleTimeOffset() const override { return offset; }
    void SetSubtitleTimeOffset(double v) override { offset = v; }
    std::int32_t ImageTransEffects() const override { return transition; }
    void SetImageTransEffects(std::int32_t v) override { transition = v; }
    bool Repeat() const override { return repeat; }
    void SetRepeat(bool v) override { repeat = v; }
    bool ControlSystemVolume() const override { return systemVolume; }
    void SetControlSystemVolume(bool v) override { systemVolume = v; }
    std::int32_t Aspect() const override { return aspect; }
    void SetAspect(std::int32_t v) override { aspect = v; }
    bool AllowLoadSubtitle() const override { return allowSubtitle; }
    void SetAllowLoadSubtitle(bool v) override { allowSubtitle = v; }
    std::string FontName() const override { return font; }
    void SetFontName(const std::string& v) override { font = v; }
    // Counts only requests with true; switching refresh off leaves no trace.
    void SetRefresh(bool v) override { refreshes += v ? 1 : 0; }
    void CorrectAspect() override { ++correctAspects; }
};

// Keeps every value it is given besides the last.
class RecordingStatusBar : public vyx::testing::KeptStatusBar {
public:
    // The whole sequence, so that a test can check each progress step and not just the value left
    // at the end.
    std::vector<double> values;
    void SetValue(double v) override {
        // The base is called as well, so what it keeps stays in step with the recorded list.
        KeptStatusBar::SetValue(v);
        values.push_back(v);
    }
};

// The preview player as the thumbnails use it: records the picture calls,
// does nothing else.
class RecordingPictures : public vyx::panels::PlayerView {
public:
    // One line per picture request, in order, naming the kind of request, then the path if there
    // is one, then the size or second.
    std::vector<std::string> calls;
    std::string image, text;
    bool OpenFile(const std::string&) override { return false; }
    void CloseFile() override {}
    void Play() override {}
    void SetPause(bool) override {}
    void SetSuffixChange(const std::string&) override {}
    std::string DefaultImage() const override { return image; }
    void SetDefaultImage(const std::string& v) override { image = v; }
    std::string Text() const override { return text; }
    void SetText(const std::string& v) override { text = v; }
    void SetMediaInfoString(const std::string&) override {}
    void SetTagStart(double) override {}
    void SetTagEnd(double) override {}
    // Every picture call returns this same object, so a test can tell by comparing pointers that a
    // list row got its picture from here.
    vyx::platform::draw::PicturePtr picture = std::make_shared<vyx::platform::draw::Picture>();
    vyx::platform::draw::PicturePtr GetVideoFrame(const std::string& path, double s) override {
        // The position is cut to whole seconds: 5.0 and 5.9 both give "5".
        calls.push_back("frame " + path + " " + std::to_string(static_cast<int>(s)));
        return picture;
    }
    vyx::platform::draw::PicturePtr ThumbnailOfFile(const std::string& path, int w, int h) override {
        calls.push_back("file " + path + " " + std::to_string(w) + "x" + std::to_string(h));
        return picture;
    }
    // The source picture is not recorded, only the size asked for.
    vyx::platform::draw::PicturePtr ThumbnailOfPicture(const vyx::platform::draw::PicturePtr&, int w,
                                                       int h) override {
        calls.push_back("picture " + std::to_string(w) + "x" + std::to_string(h));
        return picture;
    }
};

// Setters either change a field that the getter reads back, add a line to calls, or do both. Tests
// set the public fields to stage a situation, let the code under test run against the interface,
// then read the fields and calls. Drawing requests, log texts and added tasks go into vectors of
// their own and leave no line in calls.
class RecordingView : public vyx::panels::MainWindowView {
public:
    std::vector<std::string> calls;  // one line per call of the window
    int page = 6;
    bool loadOver = true;
    int windowState = 0;
    std::string outputCaption = "MP4";
    RecordingPlayer players[3];
    // False makes Player return null for each number, as for a window without preview players.
    bool havePlayers = true;
    RecordingStatusBar status;
    RecordingPictures pictures;
    CodecLists codecs = SmallCore();
    // The view owns the lists. It starts with none; ViewTest::SetUp adds five and TearDown clears
    // them before the form goes.
    std::vector<std::unique_ptr<ctlListbox>> lists;  // [0] is ctlListbox1
    std::vector<vyx::panels::ProfileMenuEntry> profileMenu;
    // Runs inside Pump, where a test can change lists or state in the middle of a long operation,
    // as a user's input would.
    std::function<void()> onPump;

    std::intptr_t WindowHandle() const override { return 0; }
    bool LoadOver() const override { return loadOver; }
    int WindowState() const override { return windowState; }
    void HideWindow() override { calls.push_back("HideWindow"); }
    void Pump() override {
        // Recorded before the callback, so lines added by the callback follow the pump that caused
        // them.
        calls.push_back("Pump");
        if (onPump) onPump();
    }
    std::string OutputFormatCaption() const override { return outputCaption; }
    void SetOutputFormatCaption(const std::string& v) override {
        outputCaption = v;
        calls.push_back("OutputFormat " + v);
    }
    void SetCutFieldTitles(const std::string& a, const std::string& b) override {
        calls.push_back("CutTitles " + a + " " + b);
    }
    void SetAviSynthButtonCaption(const std::string& v) override { calls.push_back("AvsButton " + v); }
    vyx::panels::StatusBarView& StatusBar() override { return status; }
    // Numbers start at 1 while the vector starts at 0: 5 gives lists[4]. With five lists, 0 and 6
    // give null. The pointer is borrowed and ends with the view's list.
    ctlListbox* Listbox(int n) override {
        return n >= 1 && n <= static_cast<int>(lists.size()) ? lists[static_cast<std::size_t>(n - 1)].get() : nullptr;
    }
    void SetSettingsListHandCursor() override { calls.push_back("HandCursor"); }
    // Points into the players array, so the address stays good when a test assigns a fresh player
    // to the same place.
    vyx::panels::PreviewPlayerSettings* Player(int n) override {
        return havePlayers && n >= 1 && n <= 3 ? &players[n - 1] : nullptr;
    }
    vyx::panels::PlayerView& MainPlayer() override { return pictures; }
    const modMain::CoreCodecSource& EngineCodecs() const override { return codecs; }
    void SetEngineLog(bool v) override { calls.push_back(std::string("EngineLog ") + (v ? "1" : "0")); }
    void SetEngineStatusRefreshInterval(std::int32_t ms) override {
        // The number is written as received; rounding and limits must already have been applied by
        // the caller.
        calls.push_back("RefreshInterval " + std::to_string(ms));
    }
    void AddInfo(const std::string& text) override { calls.push_back("AddInfo " + text); }
    int InfoPage() const override { return page; }
    // The bool is written as 1 or 0 like the numbers: ShowInfo(0, -1, true, 1) becomes "ShowInfo 0
    // -1 1 1".
    void ShowInfo(int a, int b, bool c, int d) override {
        calls.push_back("ShowInfo " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
                        std::to_string(d));
    }
    void FillInfoGroupList(int p) override { calls.push_back("FillInfoGroupList " + std::to_string(p)); }
    // No spaces between the three flags: true, false, true gives "ApplyTheme 101".
    void ApplyTheme(bool a, bool b, bool c) override {
        calls.push_back("ApplyTheme " + std::to_string(a) + std::to_string(b) + std::to_string(c));
    }
    void SetProfileMenu(const std::vector<vyx::panels::ProfileMenuEntry>& e) override {
        profileMenu = e;
        calls.push_back("ProfileMenu " + std::to_string(e.size()));
    }

    // ---- the information panel
    bool panelVisible = false;
    std::string panelTag = "0";
    int clientWidth = 700, clientHeight = 540, windowWidth = 716, windowHeight = 600;
    int screenWidth = 1280, screenHeight = 1024;
    std::uint32_t style = 0x10000 | 0x80000 | 0x20000;
    bool mainShowsVideo = false;
    bool lockHeld = false;
    bool panelPlayerVisible[2] = {false, false};
    std::string textBoxes[2];
    info::PageButtonModel buttons[6];
    std::vector<info::RectangleDrawing> rectangles;
    std::vector<info::TextDrawing> texts;
    std::vector<info::BackgroundDressing> dressings;
    std::vector<std::string> log;
    // With tickStep at 0 the clock stands still, so code that waits for time to pass needs a step
    // above 0 to finish.
    std::int64_t tick = 1000;
    std::int64_t tickStep = 0;  // added at every reading
    std::vector<std::string> runOutputs;
    std::string console;
    bool aviSynth = true;
    std::vector<controls::AddItemArgs> addedTasks;
    // Lets a test act in the middle of a fade, after the line for that blend has been recorded.
    std::function<void()> onBlend;  // runs inside each blend

    bool PanelVisible() const override { return panelVisible; }
    void SetPanelVisible(bool v) override {
        panelVisible = v;
        calls.push_back(std::string("PanelVisible ") + (v ? "1" : "0"));
    }
    std::string PanelTag() const override { return panelTag; }
    void SetPanelTag(const std::string& v) override { panelTag = v; }
    void PlacePanel() override { calls.push_back("PlacePanel"); }
    int ClientWidth() const override { return clientWidth; }
    int ClientHeight() const override { return clientHeight; }
    int WindowWidth() const override { return windowWidth; }
    int WindowHeight() const override { return windowHeight; }
    int ScreenWidth() const override { return screenWidth; }
    int ScreenHeight() const override { return screenHeight; }
    // Also changes what WindowState returns, so code that sets the state and reads it again sees
    // its own change.
    void SetWindowState(int s) override {
        windowState = s;
        calls.push_back("WindowState " + std::to_string(s));
    }
    void SetWindowSizeLimits(int a, int b, int c, int d) override {
        calls.push_back("Limits " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
                        std::to_string(d));
    }
    std::uint32_t WindowStyle() const override { return style; }
    void SetWindowStyle(std::uint32_t s) override { style = s; }
    void SetMainMenusVisible(bool a, bool b, bool c, bool d, bool e) override {
        calls.push_back(std::string("Menus ") + (a ? "1" : "0") + (b ? "1" : "0") + (c ? "1" : "0") + (d ? "1" : "0") +
                        (e ? "1" : "0"));
    }
    void StopScrollTimer() override { calls.push_back("StopScrollTimer"); }
    bool LockWindowUpdate(bool lock) override {
        calls.push_back(std::string("Lock ") + (lock ? "1" : "0"));
        // Only one lock at a time: a second lock fails and leaves the first in place. Unlocking
        // succeeds even when nothing was locked. The call is recorded in each case, so count lines
        // for attempts, not for locks gained.
        if (lock && lockHeld) return false;
        lockHeld = lock;
        return true;
    }
    void NewPanelBackground() override { calls.push_back("NewBackground"); }
    void ReleasePanelBackground() override { calls.push_back("ReleaseBackground"); }
    void PrintMainViewIntoBackground() override { calls.push_back("PrintMainView"); }
    void PrintPanelIntoBackground() override { calls.push_back("PrintPanel"); }
    bool MainPlayerShowsVideo() const override { return mainShowsVideo; }
    void TakeSnapshot(bool screen) override { calls.push_back(std::string("Snapshot ") + (screen ? "screen" : "print")); }
    void ReleaseSnapshot() override { calls.push_back("ReleaseSnapshot"); }
    void ShowSnapshotOnPanel() override { calls.push_back("ShowSnapshot"); }
    void DressBackground(const info::BackgroundDressing& d) override {
        dressings.push_back(d);
        calls.push_back("Dress");
    }
    // Rectangles and texts are kept whole in their own vectors, so their order relative to calls
    // is not recorded.
    void DrawRectangle(const info::RectangleDrawing& r) override { rectangles.push_back(r); }
    void DrawText(const info::TextDrawing& t) override { texts.push_back(t); }
    void BlendBackgroundOntoPanel(int alpha) override {
        calls.push_back("Blend " + std::to_string(alpha));
        if (onBlend) onBlend();
    }
    void KeepPanelImage() override { calls.push_back("KeepImage"); }
    // The index is used unchecked and must lie between 0 and 5.
    void ApplyPageButton(int i, const info::PageButtonModel& m) override { buttons[i] = m; }
    void FocusList(int n) override { calls.push_back("Focus " + std::to_string(n)); }
    // The panel players and crop frame of the compare and crop pages.
    FakePanelPlayer panelPlayers[2];
    FakePanelFrame cropFrame;
    // Off by default, so the panel has neither players nor a crop frame until a test switches the
    // fakes on or sets real ones.
    bool haveCropControls = false;
    int videoWidth = 0, videoHeight = 0;
    // Real players, when a test gives them, stand in for the fakes.
    vyx::panels::info::PanelPlayer* realPlayers[2] = {nullptr, nullptr};
    // A real player wins over the fake, even with haveCropControls off. Numbers other than 2 and 3
    // give null.
    vyx::panels::info::PanelPlayer* PanelPlayerControl(int n) override {
        if ((n == 2 || n == 3) && realPlayers[n - 2]) return realPlayers[n - 2];
        return haveCropControls && (n == 2 || n == 3) ? &panelPlayers[n - 2] : nullptr;
    }
    vyx::panels::info::PanelFrame* realFrame = nullptr;
    vyx::panels::info::PanelFrame* CropFrame() override {
        if (realFrame) return realFrame;
        return haveCropControls ? &cropFrame : nullptr;
    }
    int EngineVideoWidth() const override { return videoWidth; }
    int EngineVideoHeight() const override { return videoHeight; }
    // Visibility comes from the first source there is: the real player, then the fake, then the
    // plain flag. Unlike PanelPlayerControl it does not check the number, so n must be 2 or 3.
    bool PanelPlayerVisible(int n) const override {
        if (realPlayers[n - 2]) return realPlayers[n - 2]->Visible();
        return haveCropControls ? panelPlayers[n - 2].visible : panelPlayerVisible[n - 2];
    }
    void SetPanelPlayerTransparent(int n, int v) override {
        calls.push_back("PlayerTransparent " + std::to_string(n) + " " + std::to_string(v));
    }
    void SetPanelPlayerEnabled(int n, bool v) override {
        calls.push_back("PlayerEnabled " + std::to_string(n) + " " + std::to_string(v));
    }
    // Resets the flag and the fake together, so both sources agree whichever one
    // PanelPlayerVisible reads. A real player is left as it is, and no line is recorded.
    void ResetPanelPlayer(int n) override {
        panelPlayerVisible[n - 2] = false;
        FakePanelPlayer& p = panelPlayers[n - 2];
        p.visible = false;
        p.file.clear();
        p.status = 0;
        p.pause = false;
    }
    void HidePanelExtras() override { cropFrame.visible = false; }
    void StartCropPlayer() override { calls.push_back("StartCropPlayer"); }
    // Text boxes are numbered 1 and 2; other numbers would reach outside the array.
    std::string TextBox(int n) const override { return textBoxes[n - 1]; }
    void SetTextBox(int n, const std::string& t) override { textBoxes[n - 1] = t; }
    info::TextBoxModel textBoxModels[2];
    void ApplyTextBox(int n, const info::TextBoxModel& m) override { textBoxModels[n - 1] = m; }
    void Log(const std::string& t) override { log.push_back(t); }
    // The step is added before the value is returned: with a tickStep of 10 the first reading is
    // 1010, the next 1020.
    std::int64_t TickCount() override { return tick += tickStep; }
    void Sleep(int ms) override { calls.push_back("Sleep " + std::to_string(ms)); }
    void ExitProgram() override { calls.push_back("ExitProgram"); }
    void PressStartButton() override { calls.push_back("PressStart"); }
    // Keeps the arguments as given and also adds the row to the second list, the task list. The
    // size check lets a view without lists record the task alone.
    void AddToTaskList(const controls::AddItemArgs& a) override {
        addedTasks.push_back(a);
        if (lists.size() > 1) lists[1]->AddItem(a);
    }
    std::vector<std::string> RunOutputList() const override { return runOutputs; }
    std::string ConsoleBuffer() const override { return console; }
    bool IsAviSynthInstalled() const override { return aviSynth; }
    std::string engineFile = "/m/a.mp4";
    std::string streamInfo = "Stream #0.0: Video";
    bool processing = false;
    bool avsEnabled = false;
    bool mainPlayerVisible = true;
    std::string startCaption = "开始";
    std::string EngineFilename() const override { return engineFile; }
    std::string EngineStreamInfo() const override { return streamInfo; }
    bool EngineProcessing() const override { return processing; }
    bool EngineAVSEnabled() const override { return avsEnabled; }
    bool MainPlayerVisible() const override { return mainPlayerVisible; }
    std::string StartButtonCaption() const override { return startCaption; }
    // Shows only the file name: "/opt/tool" gives "v(tool)". Without a slash rfind returns npos,
    // and npos + 1 wraps to 0, so the whole text is used.
    std::string ToolVersion(const std::string& path) override { return "v(" + path.substr(path.rfind('/') + 1) + ")"; }
    void PlayMainPlayer() override { calls.push_back("PlayMain"); }

    // Compares whole lines, arguments included; "Focus" alone would not match "Focus 2".
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }
};

// The settings fixture with the view, its lists wired as the main window
// wires them, scripted boxes (answers in order; none left: Yes) and the
// headless desktop.
class ViewTest : public SettingsTest {
protected:
    // The order of these members matters: sys refers to host, and view comes after form. Members
    // are destroyed in reverse, so each goes before what it was built on.
    ui::HeadlessHost host;
    ui::WindowSystem sys{host};
    ui::HeadlessDesktop desktop;
    std::unique_ptr<ui::ScopedDesktop> scopedDesktop;
    std::unique_ptr<ui::Form> form = std::make_unique<ui::Form>();
    RecordingView view;
    // Prompt and style of each message box in the order shown; the title is not kept.
    std::vector<std::pair<std::string, std::uint32_t>> boxes;
    // Button codes as MsgBox returns them, such as 6 for Yes and 7 for No. Each box takes one from
    // the front.
    std::deque<int> answers;
    modMain::ProgramState saved;

    void SetUp() override {
        SettingsTest::SetUp();
        // Has to come before UseProgram, which overwrites the global program state; TearDown puts
        // this copy back for later tests.
        saved = modMain::Program();
        UseProgram();
        scopedDesktop = std::make_unique<ui::ScopedDesktop>(desktop);
        // The function captures this fixture, so TearDown has to remove it before the fixture is
        // gone. It returns at once, and no test waits for a click.
        modMsgBoxEx::SetPlatformMessageBox([this](const std::string& prompt, std::uint32_t style, const std::string&) {
            boxes.emplace_back(prompt, style);
            if (answers.empty()) return 6;
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
        // A failure here skips the rest of the setup and the test body, but TearDown still runs
        // and has to cope with an empty list vector.
        ASSERT_TRUE(form->Create("主窗口", 0, 0, 900, 600));
        form->SetScaleMode(ui::ScaleMode::Pixels);
        form->Show();
        for (int i = 1; i <= 5; ++i) {
            auto l = std::make_unique<ctlListbox>();
            l->Ambient().UserMode = true;
            // Lists stand side by side, 160 wide every 170 pixels: the first at 10, the fifth at
            // 690, ending at 850 inside the 900 wide form.
            EXPECT_TRUE(l->Create(form->hWnd(), form.get(), "ctlListbox" + std::to_string(i), 10.0f + 170 * (i - 1),
                                  10, 160, 500));
            l->Load({});
            view.lists.push_back(std::move(l));
        }
        // Only the fifth list, the settings list, is wired: a value set there runs the real
        // handler against this view, as an edit on the page would.
        view.lists[4]->ValueChange.Connect(
            [this](std::int32_t& index, std::int32_t&) { modCore::SettingsValueChange(view, index); });
        // Lies below the test's home folder, so code that looks for files beside the program does
        // not reach the real one.
        programFolder_ = home_.file("program");
        std::filesystem::create_directories(programFolder_);
        modMain::SetProgramLocation(programFolder_, "vyx");
    }
    void TearDown() override {
        modMain::SetProgramLocation("", "");
        modMsgBoxEx::SetPlatformMessageBox({});
        // The lists were created on the form's window, so they go before the form, and the form
        // goes before the desktop is put back.
        view.lists.clear();
        form.reset();
        scopedDesktop.reset();
        modMain::Program() = saved;
        SettingsTest::TearDown();
    }
    // The fixture's state and lists become the program's.
    void UseProgram() {
        modMain::Program() = state_;
        // Set after the copy, which replaces the whole program state, name included.
        modMain::Program().SettingsName = "VYX";
        // Builds the parameter lists from the same small codec set that the view reports as
        // EngineCodecs, so lists and engine agree.
        modMain::InitParameterLists(SmallCore());
    }
    ctlListbox& SettingsList() { return *view.lists[4]; }
    // Fills the real settings list with a group's rows from the global program state, so changes a
    // test makes to Program() before the call take effect.
    void ShowGroup(int group) {
        modCore::ListboxRowSink sink(SettingsList());
        modCore::BuildSettingsList(group, sink, modCore::ProgramSettingsContext());
    }
    // The default fallback tells a key that was never saved from one saved as empty text. It reads
    // under the program's current key path, not through the handler's own result.
    std::string Stored(const std::string& key, const std::string& fallback = "<none>") const {
        return modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, modMain::Program().SettingsKeyPath, key, fallback);
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> t;
        for (const auto& b : boxes) t.push_back(b.first);
        return t;
    }
    std::string programFolder_;
};

}  // namespace settings_test

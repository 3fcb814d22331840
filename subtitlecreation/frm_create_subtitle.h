// The subtitle editor window: a media file plays in its preview player while
// the user marks, types and shifts the lines of a subtitle in the line list,
// and loads and saves them in any subtitle format through the window's own
// engine. It is the only window of the caption-timing product and opens
// modally from the main window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/catalogue/ui_text.h"
#include "controls/button/ctl_button.h"
#include "controls/list/ctl_listbox.h"
#include "controls/player/ctl_ds_player.h"
#include "controls/small/slider.h"
#include "engine/ffmpegx.h"
#include "platform/ui/control_array.h"
#include "platform/ui/form.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_bar.h"
#include "subtitlecreation/playback_follow.h"
#include "subtitlecreation/subtitle_lines.h"

class frmCreateSubtitle : public vyx::platform::ui::Form,
                          public vyx::platform::ui::DefaultInstance<frmCreateSubtitle> {
public:
    using Button = vyx::controls::ctlButton;
    using Listbox = vyx::controls::ctlListbox;
    using Player = vyx::controls::player::ctlDSPlayer;

    explicit frmCreateSubtitle(vyx::controls::player::PlayerServices services =
                                   vyx::controls::player::DefaultPlayerServices());
    ~frmCreateSubtitle() override;

    // Creates the window and its controls and runs the set-up; false when no
    // window system is there.
    bool LoadEditor(vyx::platform::ui::Hwnd owner = 0);

    // Makes Current() and shows it without waiting, as the only window of the
    // caption-timing product.
    static void Open();
    // Makes Current(), shows it over `owner` and returns when it is unloaded.
    static void ShowModal(vyx::platform::ui::Hwnd owner);

    // "/" appended unless the path ends with one ("/" for an empty path).
    static std::string cPath(const std::string& path);

    // ---- file hand-over
    void LoadSubtitleFile(const std::string& path);
    void SaveSubtitleFile(const std::string& target, bool overwrite);
    const std::string& EditorMediaFile() const { return editorMediaFile_; }
    const std::string& EditorSubtitleFile() const { return editorSubtitleFile_; }

    // ---- handlers (the controls' events arrive here)
    void ToolbarClick(int index);
    void EditClick(int index);
    void BarKeyDown(int index, int keyCode);
    void BarValueChange(int index);
    // The window's key preview; true when the key was one of the window's.
    bool FormKeyDown(int keyCode, int shift);
    void PlayerStatusReport(double position, double duration);
    void LineListMouseUp(float x, std::int32_t index);
    void PlayerMouseUp(float y);
    void LineListMouseMove(float x);
    void LineListItemChange(std::int32_t count);
    void OptionValueChange(std::int32_t index);

    // The lines as the list holds them.
    std::vector<vyx::subtitleedit::SubtitleLine> Lines() const;

    // ---- the controls
    vyx::platform::ui::ControlArray<Button> ctlButton1, ctlButton2, ctlButton3;
    std::unique_ptr<Player> ctlDSPlayer1;
    std::unique_ptr<Listbox> ctlListbox1, ctlListbox2;
    std::unique_ptr<vyx::controls::ctlSlider> ctlSlider1;
    std::unique_ptr<Button> Label1;  // the slider's label, drawn as a borderless caption
    std::unique_ptr<vyx::engine::FFmpegX> FFmpegX1;
    vyx::platform::ui::MenuBar MenuBar;
    vyx::platform::ui::MenuPtr mnuFileBase;
    vyx::platform::ui::MenuItem* mnuExit = nullptr;

private:
    class PlayerAdapter;
    class LinesAdapter;
    void CreateControls();
    void SetUpControls();
    void SetUpPlayer();
    void SetUpButtons();
    void SetUpLists();
    void InstallKeyPreview();
    void OnQueryUnload(int& cancel);
    void OnUnload();

    void OpenFileCommand(bool mediaFirst);
    void PlayPauseCommand();
    void SaveCommand();
    void SaveAsCommand();
    std::string Setting(const char* key, const char* def) const;
    void StoreSetting(const char* key, const std::string& value) const;
    // Ask's styles and its Yes answer, as the message box numbers them.
    static constexpr std::int32_t kErrorIcon = 16, kYesNoDefaultNo = 4 + 256, kAnswerYes = 6;
    std::int32_t Ask(const std::string& prompt, std::int32_t style);
    // The text of `id` in the interface language.
    static const std::string& T(modLanguage::UiTextId id) { return modLanguage::UiText(id); }
    void DecoderMissing();

    // The selected line's pieces, read afresh.
    vyx::subtitleedit::SubtitleLine SelectedLine() const;
    void SetSelectedRange(const std::string& range);
    void FillBarsFromLine(const vyx::subtitleedit::SubtitleLine& line);
    void SetTagRange(const vyx::subtitleedit::SubtitleLine& line, bool seek);
    void StartMediaWhenIdle();
    void AddLineFromBars();
    std::int32_t OffsetSliderValue() const;
    void Pump();
    void FocusPlayer();

    vyx::controls::player::PlayerServices services_;
    std::unique_ptr<vyx::subtitleedit::FollowPlayer> followPlayer_;
    std::unique_ptr<vyx::subtitleedit::FollowLines> followLines_;
    std::unique_ptr<vyx::subtitleedit::PlaybackFollower> follower_;
    std::string editorMediaFile_;
    std::string editorSubtitleFile_;
    bool modalDone_ = false;
    bool programUnload_ = false;
    bool fillingLines_ = false;
};

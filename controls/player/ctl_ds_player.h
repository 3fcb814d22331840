#pragma once
// The preview player control: opens one media file at a time, plays, pauses,
// seeks and closes it, keeps a play range and two cut points, sets speed,
// balance and volume (its own or the system's), places the video window in
// its face and reports every change to its host through events.
#include <functional>
#include <span>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/self_subclasser.h"
#include "controls/player/paint/face_band_rows.h"
#include "controls/player/paint/face_layer_memo.h"
#include "controls/player/metadata/id3_tags.h"
#include "controls/player/player_state.h"
#include "platform/ui/timer_control.h"
#include "platform/audio/sound_capture.h"
#include "platform/audio/system_mixer.h"
#include "platform/media/media_player.h"
#include "platform/runtime/event.h"
#include "platform/ui/user_control.h"

namespace vyx::controls::player {

namespace paint {
struct TransitionStep;
}

// The outside services a player uses; tests replace them.
struct PlayerServices {
    // Makes the media backend at the first open (one per control until teardown).
    std::function<std::unique_ptr<platform::media::MediaPlayer>()> makeMediaPlayer;
    // Opens the system mixer at creation.
    std::function<std::unique_ptr<platform::audio::SystemMixer>()> openMixer;
    // Makes the sound capture of the spectrum bars at its first start.
    std::function<std::unique_ptr<platform::audio::SoundCapture>()> makeCapture;
    // The longest a wait for the backend may run, in real milliseconds.
    int openTimeoutMs = 10000;
};
PlayerServices DefaultPlayerServices();

// ShowImage's arguments after the style and the file name, with their
// defaults ("no default" reads as 0 or empty).
struct ShowImageOptions {
    PictureValue src_StdPicture;       // used instead of the file when set
    std::string out_FileName;          // save target; empty returns a picture
    std::string out_Format = "jpg";    // jpg jpeg png gif gif_t tif tiff; any other word: bmp
    std::int32_t lngQuality = 85;
    std::int32_t out_Width = -1, out_Height = -1;
    std::int32_t CutX = 0, CutY = 0, CutW = 0, CutH = 0;  // styles 1 and 3
    std::int32_t CutOffset = 0;
    float src_Zoom = 1.0f;
    std::int32_t QualityMode = 7;      // interpolation mode
    Colour out_BackColor = 0xFFFFFF;   // background of a returned picture
    PictureValue out_BackImage;        // drawn centred under the image
    bool src_Thumb = false;
    std::int32_t out_OffsetX = 0, out_OffsetY = 0;
    double out_Alpha = 1.0;
    double out_Reflection = 0;
    float out_DPIx = 0, out_DPIy = 0;
    bool out_KeepExif = false;
    bool out_BackEffect = false;
    DeviceContextValue out_ToHDC = nullptr;  // null: a new canvas
    std::int32_t out_ToHDCX = 0, out_ToHDCY = 0;
    double ImageAlpha = 1.0;           // opacity factor of the shadow
    float ShadowRange = 0;
    Colour ShadowColor = 0;
    std::uint8_t AlphaShadowColor = 255;
    bool LoadFromByte = false;
};

class ctlDSPlayer : public platform::ui::UserControl {
public:
    explicit ctlDSPlayer(PlayerServices services = DefaultPlayerServices());
    ~ctlDSPlayer() override;

    // ---- properties (the table), getters and setters
#define PLAYER_PROPERTY(Name, Type, Initial, Key, KeyDefault, Rule, Getter) \
    Type Name() const;                                                      \
    void Set##Name(Type value);
#define PLAYER_COMPUTED(Name, Type, Access) \
    Type Name() const;                      \
    void Set##Name(Type value);
#include "controls/player/player_properties.inc"
#undef PLAYER_PROPERTY
#undef PLAYER_COMPUTED

    // ---- methods
    bool OpenFile(const std::string& path);
    void Play();
    void CloseFile();
    void CorrectAspect();
    std::string GetSetting(std::int32_t hKey, const std::string& strPath, const std::string& strValue,
                           const std::string& strDefault, const std::string& strINI);
    std::string GetFileString(const std::string& strPath, const std::string& strDelim = ".",
                              std::int32_t StrStyle = 0);
    bool FileExists(const std::string& Filename, bool useUnicode = false);
    std::string cPath(const std::string& Path);

    // ---- pictures
    std::int32_t BlendColors(std::int32_t color1, std::int32_t color2, float PercentInDecimal);
    void DrawGradient(platform::draw::DeviceContext& hdc, std::int32_t X, std::int32_t Y, std::int32_t width,
                      std::int32_t height, float sAngle, Colour lStartColor, Colour lEndColor);
    // A blurred copy of the picture at (0, 0) of OutDC; radii of 100 and more
    // become 100 in the caller's variables.
    bool ImageBlur(const PictureValue& StdPic, DeviceContextValue OutDC, std::int32_t& RadiusX, std::int32_t& RadiusY);
    std::string ImageFilter(platform::draw::Dib& srcHandle, platform::draw::Dib& dstHandle, std::int32_t Wi,
                            std::int32_t He, std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                            std::int32_t EffectIndex);
    // The frame at cur_Position (-1: a random one) of the file ("" : the open
    // file, written back), at most ImageMaxWidth wide; none without video.
    PictureValue GetVideoFrame(std::string& src_FileName, double& cur_Position, std::int32_t& ImageMaxWidth);
    PictureValue GetVideoFrame(const std::string& src_FileName, double cur_Position = -1,
                               std::int32_t ImageMaxWidth = 0);
    // Loads, places, decorates and draws, saves or returns a picture. A
    // picture comes back only when there is neither a target context nor a
    // file name; any failing step ends the call with nothing.
    PictureValue ShowImage(std::int16_t Style, const std::string& src_FileName, const ShowImageOptions& o = {});
    PictureValue hDCToPicture(DeviceContextValue hdcSrc, std::int32_t LeftSrc, std::int32_t TopSrc,
                              std::int32_t WidthSrc, std::int32_t HeightSrc);
    // One frame, or a ThumbX x ThumbY sheet, of a media file written as a
    // picture; out_FileName comes back as the name written. A playing player
    // is paused for the work and plays on afterwards.
    bool Screenshot(std::string& out_FileName, std::string& src_FileName, double& cur_Position,
                    std::string& out_Format, std::int32_t lngQuality, std::int32_t& ThumbX, std::int32_t& ThumbY,
                    std::int32_t& ImageSpacing, std::int32_t& ImageMaxWidth, Colour& ForeColor, Colour& BackColor,
                    std::string& BottomString, bool& ShowTimeString, bool& PreviewImage, bool& ShowTitle,
                    double& TimeStartPoint, double& TimeEndPoint);
    // The same with every argument but the first by value.
    struct ScreenshotOptions {
        std::string src_FileName;
        double cur_Position = -1;
        std::string out_Format = "jpg";
        std::int32_t lngQuality = 100;
        std::int32_t ThumbX = 1, ThumbY = 1, ImageSpacing = 0, ImageMaxWidth = 0;
        Colour ForeColor = 0, BackColor = 0xFFFFFF;
        std::string BottomString;
        bool ShowTimeString = true, PreviewImage = true, ShowTitle = true;
        double TimeStartPoint = 0, TimeEndPoint = 0;
    };
    bool Screenshot(std::string& out_FileName, ScreenshotOptions o);

    // ---- subtitles beside the media, time texts and text files
    // Loads the first subtitle or lyric file beside the open media that gives
    // a cue (plain extensions first, then each language infix).
    void LoadSubtitleToArray();
    // The cues of one subtitle file into SubtitleCues, shifted by
    // s_TimeOffset seconds; true when it gave at least one.
    bool LoadSubtitleFormFile(const std::string& src_SubFile, double s_TimeOffset = 0);
    // A text file's text by its byte-order mark (fmt -1 detects it and comes back set).
    std::string UEFLoadTextFile(const std::string& Filename, std::int32_t& fmt);
    std::string UEFLoadTextFile(const std::string& Filename);
    std::int32_t TimeToMSecs(const std::string& TimeString) const;
    double TimeToSec(const std::string& TimeString, bool MSecUse) const;
    std::string MSecsToTime(double LngMSecs, std::int16_t TimeStyle = 0) const;
    const std::vector<std::string>& SubtitleCues() const { return s_.SubtitleCues; }

    // ---- tags and album art
    // The frames of the last ID3v2 tag read; a list whose only frame has no
    // data counts 0.
    std::int16_t GetID3v2FrameCount() const;
    // Frame Index (1-based) of that list; false, the outputs untouched, outside it.
    bool GetID3v2Frame(std::int16_t Index, std::string& ID, std::string& Data) const;
    const std::vector<id3::ID3v2Frame>& ID3v2FrameList() const { return id3Frames_; }
    std::string DecodeID3Text(const std::string& Data) const { return id3::DecodeID3Text(Data); }
    // Embedded pictures: counted, read (FrameIndex 1 for the first; saved as a
    // JPEG file too when outFileName is given), removed and inserted. A file
    // that changes is written beside itself and renamed over, so a failure
    // leaves it as it was.
    std::int32_t GetAlbumArtCount(const std::string& Filename);
    bool ReadAlbumArt(const std::string& Filename, std::int32_t FrameIndex, PictureValue& AlbumArt,
                      std::int32_t& PictureType, const std::string& outFileName = "");
    bool DeleteAlbumArt(const std::string& Filename, std::int32_t FrameIndex, bool bIgnoreReadOnly = true);
    bool WriteAlbumArt(const std::string& Filename, std::int32_t FrameIndex, const PictureValue& AlbumArt,
                       std::int32_t PictureType = 3, bool bIgnoreReadOnly = true);
    bool ID3Exist(const std::string& Filename);
    // The first cover picture beside the media file, "" when there is none.
    std::string CheckAblumImage(const std::string& Filename);
    struct AlbumArtFrameState {
        std::int32_t TagVersion = 0;
        std::uint64_t AlbumArtFrameSize = 0, AlbumArtFrameOffset = 0;
        std::uint32_t AlbumArtDataLength = 0;
    };
    const AlbumArtFrameState& AlbumArtFrame() const { return albumArt_; }

    // ---- events
    Event<DataObject& /*data*/, std::int32_t& /*Effect*/, std::int16_t /*Button*/, std::int16_t /*Shift*/,
          float /*X*/, float /*Y*/>
        OLEDragDrop;
    Event<> Click;
    Event<> DblClick;
    Event<> MouseEnter;
    Event<> MouseLeave;
    Event<> MouseActivate;
    Event<std::int16_t /*Button*/, std::int16_t /*Shift*/, float /*X*/, float /*Y*/> MouseDown;
    Event<std::int16_t /*Button*/, std::int16_t /*Shift*/, float /*X*/, float /*Y*/> MouseMove;
    Event<std::int16_t /*Button*/, std::int16_t /*Shift*/, float /*X*/, float /*Y*/> MouseUp;
    // 0: the wheel turned away from the user, 1: towards the user.
    Event<std::int16_t /*dMouseWheel*/> MouseWheel;
    Event<const std::string& /*Subtitle*/> SubtitleChange;
    Event<> EnterFocus;
    Event<> ExitFocus;
    Event<> ExitSized;
    Event<> ExitSizeMove;
    Event<> WindowPosChanged;
    Event<bool /*bActivated*/> WindowActivated;
    Event<> WindowMINIMIZE;
    Event<> WindowMAXIMIZE;
    // The control was resized, or its host form is being sized.
    Event<> ResizeEvent;
    // The diagnostic texts ("Mouse Enter", "Form is sizing..."); the Status
    // property is the player status.
    Event<const std::string& /*sStatus*/> StatusEvent;
    Event<double /*Position*/, double /*Duration*/, std::int32_t /*Status*/, double /*TagStart*/,
          double /*TagEnd*/>
        PlayStatus;
    Event<> Opened;
    Event<> Closed;
    Event<> TagChange;
    Event<std::int32_t& /*Status*/, std::int32_t& /*Value*/, std::int32_t& /*Max*/> ProgressChange;
    Event<float /*X*/, float /*Y*/, float /*W*/, float /*H*/, float /*PerW*/, float /*PerH*/> SizeWindows;
    // The shown picture was set; a handler may change the stored path.
    Event<std::string& /*Filename*/> DefaultImageChanged;
    Event<> ImageZoomChange;

    // ---- the state and its collaborators, for the player's parts and tests
    const PlayerState& State() const { return s_; }
    platform::media::MediaPlayer* Backend() const { return media_.get(); }
    platform::audio::SystemMixer* Mixer() const { return mixer_.get(); }
    const platform::ui::TimerControl& PlayTimer() const { return tmrPlayTimer; }
    const platform::ui::TimerControl& TransitionTimer() const { return tmrTimer; }
    // The face a repaint composed and a transition still brings in; null otherwise.
    const platform::draw::DeviceContext* Face() const { return faceDC_.get(); }
    // The mark texts that setters gave the host, in order.
    const std::vector<std::string>& Marks() const { return marks_; }
    void ClearMarks() { marks_.clear(); }

    // Calls the face painter received (its parts come with the face repaint).
    struct RedrawCall {
        bool animate;
        std::int32_t transition;
        bool imagePanning;
        bool hideCaption;
        std::string tag;
    };
    const std::vector<RedrawCall>& RedrawCalls() const { return redraws_; }
    int OverlayCalls() const { return overlays_; }
    // The ShowPositionTip argument of each overlay call, in order.
    const std::vector<bool>& OverlayTips() const { return overlayTips_; }
    void ClearPaintRecord() {
        redraws_.clear();
        overlays_ = 0;
        overlayTips_.clear();
    }

    // The information line of media without video: the album when it is not
    // the title, else the title while art is shown, then " - " and the artist.
    static std::string AudioInformationLine(const ID3TagInfo& tag, const std::string& artSource,
                                            const std::string& title);

    // The lifecycle entry points the host calls.
    void UserControl_EnterFocus() { s_.HasFocus = true; }
    void UserControl_ExitFocus() { s_.HasFocus = false; }

    // ---- spectrum analysis of the captured sound
    // Takes the newest captured block (or the last one again when none
    // arrived) and analyses it; false without an open input or when the
    // input failed.
    bool ReadWaveBuffer();
    bool ProcessWaveBuffer(const std::vector<std::int16_t>& block);
    // A 1024-point transform of x: out(0..511) the magnitudes / 1024,
    // out(512..1023) the real parts of the upper half.
    void ComputeSpectrum(const std::vector<std::int16_t>& x, std::vector<float>& out);
    void InitSpectrumTables();
    static std::int32_t ReverseBits(std::int32_t value, std::int32_t n);
    platform::audio::SoundCapture* Capture() const { return capture_.get(); }

    // The third look's status text: StatusBarString, else the cut points and
    // their length, else the position and the duration.
    std::string StatusText();

    double GetSystemVolume();
    void ClampTagPoints();
    std::string GetImageFileDimensions(const std::string& path);

protected:
#include "controls/common/user_control_events.inc"
    void Resize() override;
    void Terminate() override;
    void ParentUnloading() override;

private:
    // Setter steps shared by the table's rules.
    void Mark(const char* name);
    void AfterTagPointSet(const char* key);
    void Repaint(bool animate, std::int32_t transition, const char* tag);
    void IdleRepaint(const char* tag);
    bool ShownPicturePresent();
    std::int32_t ShownPictureTransition() const;
    void AfterShownPictureSet(const char* name);
    void Fit();
    void Overlay();
    template <typename T>
    void ApplyRule(T& field, T value, SetRule rule, const char* name);

    // The face painter and the neighbours of later parts (stand-ins that
    // record what they are asked).
    void RedrawPlayer(bool Animate, std::int32_t Transition, bool ImagePanning, bool HideCaption,
                      const std::string& CallerTag);
    // A frame of a sheet being made, shown on the idle face: fitted, centred,
    // with its time (empty: none) and the container at the Transparent level.
    void PreviewSheetFrame(const platform::draw::DibPtr& frame, const std::string& timeText);
    void DrawPlaybackOverlay(bool flag);
    // The face's memory context: made anew for each repaint (null for a face of no size).
    platform::draw::DeviceContext* NewFaceDC();
    platform::draw::DeviceContext* FaceDC() const { return faceDC_.get(); }
    platform::draw::Rect FaceDrawingArea() const;
    void DrawShownPicture(platform::draw::DeviceContext& face, bool ImagePanning);
    // The container's picture under the control over DestDC (null: FaceDC).
    void BlendParentBackground(std::uint8_t Level, DeviceContextValue DestDC);
    bool StartWaveCapture();
    bool StopWaveCapture();
    bool HasWaveInDevice();
    bool OpenWaveIn(std::int32_t device);
    bool ReadTagInfo(const std::string& path, ID3TagInfo& info);
    // The window hook (its own window and the host form's) and its events.
    // nullopt when the file was closed or another opened while it read.
    std::optional<bool> LoadCues(const std::string& src_SubFile, double s_TimeOffset);
    void StartWindowHooks();
    void DetachAllSubclasses();
    void zSubclass_Proc(bool bBefore, bool& bHandled, platform::ui::LResult& lReturn, Hwnd& lng_hWnd,
                        platform::ui::MessageId& uMsg, platform::ui::WParam& wParam, platform::ui::LParam& lParam);
    bool ProbeExport(const std::string& procName, const std::string& moduleName);
    void RequestLeaveNotice(Hwnd h);
    void HookMouseEnter(Hwnd h);
    void HookMouseLeave();
    void HookWheel(platform::ui::WParam wParam);
    Hwnd HostFormHwnd() const;
    bool Say(const char* text);  // the Status event; false when the player went away
    template <typename... A, typename... V>
    bool Raise(Event<A...>& e, V&&... args);

    // The mouse over the face.
    void UserControl_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void UserControl_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void UserControl_MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void UserControl_Click();
    void UserControl_DblClick();
    void UserControl_OLEDragDrop(DataObject& data, std::int32_t& Effect, std::int16_t Button, std::int16_t Shift,
                                 float X, float Y);
    bool PictureShown();
    void BarDragMove(std::int16_t Shift, float X);
    void HoverTest(float X, float Y);
    void DragHostForm();
    void SeekAndReport(double seconds);
    platform::ui::LResult MouseMessage(Hwnd h, platform::ui::MessageId m, platform::ui::WParam w,
                                       platform::ui::LParam l);

    // The face repaint, the status bar and the transitions.
    struct FaceTextStyle {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        Colour colour = 0;
        std::int32_t format = 0;
        std::int32_t points = 8;       // without GDI+
        std::string gdipFamily;        // with GDI+
        float gdipPixels = 11;
        bool bold = false;
        bool outline = false;
        bool shadow = false;
        std::int64_t shadowColour = -1;
        std::int32_t alignment = 5;
    };
    Colour ShadeOf(const paint::Shade& s) const;
    void PaintBands(platform::draw::DeviceContext& dc, std::span<const paint::BandRow> rows, bool bar, int W, int H);
    std::string WallpaperPath();
    void FaceText(platform::draw::DeviceContext& dc, const std::string& text, const FaceTextStyle& t);
    void ReleaseFace();
    void ComposeFace(platform::draw::DeviceContext& dc, int W, int H, bool ImagePanning, bool HideCaption);
    void PaintBorder(platform::draw::DeviceContext& dc, int W, int H);
    void PaintAudioFace(platform::draw::DeviceContext& dc, int W, int H);
    bool PaintWallpaper(platform::draw::DeviceContext& dc, int W, int H);
    bool PaintAlbumArt(platform::draw::DeviceContext& dc, int W, int H);
    void FinishFace(bool Animate, std::int32_t Transition, int W, int H);
    platform::draw::DeviceContext* FaceTarget();
    void KeepCanvasAsPicture();
    bool HalfTransparentBar() const;
    void PaintStatusBar(platform::draw::DeviceContext& dc, int W, int H);
    void PaintTimeScale(int W, const std::function<void(int, int, float)>& tick,
                        const std::function<void(int, int, const std::string&)>& label);
    void OverlaySpectrum(platform::draw::DeviceContext& dc, int W, int H);
    void OverlayInfoBox(int W, int H);
    void OverlayStatusBar(platform::draw::DeviceContext& dc, int W, int H, bool ShowPositionTip);
    void LookUpSubtitle();
    void tmrTimer_Timer();
    void FinishTransition(int W, int H);
    void DrawTransitionStep(const paint::TransitionStep& step, int W, int H, std::int32_t a);

    // Playback internals.
    void PlayTick();
    void LetMessagesRun();
    bool EnsureBackend();
    double GraphPosition();
    double GraphDuration();
    double TargetVolume() const;
    void SetGraphVolume(std::int32_t v);
    std::string ContainerHint(const std::string& path) const;
    void ReleaseGraph();
    bool HostUserMode() const;
    void OwnTimers();

    PlayerServices services_;
    PlayerState s_;
    std::unique_ptr<platform::media::MediaPlayer> media_;
    std::unique_ptr<platform::audio::SystemMixer> mixer_;
    std::unique_ptr<platform::audio::SoundCapture> capture_;
    platform::ui::TimerControl tmrTimer;      // transition steps
    platform::ui::TimerControl tmrPlayTimer;  // the play tick
    std::uint64_t openGeneration_ = 0;  // bumped by every open and close
    std::vector<std::string> marks_;
    std::vector<RedrawCall> redraws_;
    int overlays_ = 0;
    std::vector<bool> overlayTips_;
    std::int16_t pressedButtons_ = 0;  // the buttons pressed on the control, as Button bits
    bool leftPressInside_ = false;     // a left press on the control that may become a click
    SelfSubclasser hook_;
    std::vector<id3::ID3v2Frame> id3Frames_;
    AlbumArtFrameState albumArt_;
    // The face being composed; it lives on while a transition brings it in.
    platform::draw::DibPtr faceBitmap_;
    std::unique_ptr<platform::draw::DeviceContext> faceDC_;
    paint::FaceLayerMemo coverMemo_;  // the cover as last drawn over the face
    bool opening_ = false;  // an open waits for the backend
    bool terminated_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Raises an event; a failing host handler is skipped. False when a handler
// destroyed the player.
template <typename... A, typename... V>
bool ctlDSPlayer::Raise(Event<A...>& e, V&&... args) {
    auto alive = alive_;
    try {
        e(std::forward<V>(args)...);
    } catch (...) {
    }
    return *alive;
}

}  // namespace vyx::controls::player

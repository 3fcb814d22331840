#pragma once
// The player's state record: one field per stored property (from the
// property table) and the internal fields the player's parts share.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/draw/picture.h"
#include "platform/ui/font_object.h"
#include "platform/ui/types.h"

namespace vyx::controls::player {

using Colour = std::int32_t;  // 0x00BBGGRR
using FontValue = platform::ui::FontObject;
using PictureValue = platform::draw::PicturePtr;
using DeviceContextValue = platform::draw::DeviceContext*;
using Hwnd = platform::ui::Hwnd;

// What a property's setter does beyond storing the value.
enum class SetRule {
    Custom,               // a setter of its own
    StoreMark,            // store; mark
    StoreRepaint,         // store; repaint(True, 0); mark
    IdleRepaint,          // store; repaint(False, 1) while nothing is open; mark
    SkipEqualMark,        // nothing when equal; store; mark
    SkipEqualRepaintFit,  // nothing when equal; store; repaint(False, 0); fit; mark
    FitMark,              // store; fit; mark
    OverlayMark,          // store; overlay while open; mark
    StoreOnly,            // store
    ReadOnly,
};

enum PlayerStatus : std::int32_t { StatusClosed = 0, StatusPlaying = 1, StatusPaused = 2, StatusOpened = 3 };

struct ID3TagInfo {
    std::string Title, Artist, Album, Comment;
    std::int16_t Year = 0;
    std::uint8_t Genre = 0;
    std::uint8_t Track = 0;
};

// What a drop hands the host: the dropped files.
struct DataObject {
    std::vector<std::string> Files;
    // vbCFFiles (15) is the only format a drop carries.
    bool GetFormat(std::int32_t format) const { return format == 15 && !Files.empty(); }
};

struct VideoRectangle {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const VideoRectangle&, const VideoRectangle&) = default;
};

struct PlayerState {
#define PLAYER_PROPERTY(Name, Type, Initial, Key, KeyDefault, Rule, Getter) Type Name = Initial;
#define PLAYER_COMPUTED(Name, Type, Access)
#include "controls/player/player_properties.inc"
#undef PLAYER_PROPERTY
#undef PLAYER_COMPUTED

    bool GdiplusStarted = false;
    bool FaceRepainting = false;
    std::int32_t TransitionMode = 0;
    std::int32_t TransitionAlpha = 0;
    bool IsWinNT = false;
    bool HasFocus = false;
    std::int32_t StatusBarIdleMs = 0;
    double PlayerVolume = 100;
    double ShownVolume = 100;
    std::int32_t StatusBarHotSpot = -1;
    std::vector<std::string> SubtitleCues;
    std::string CurrentSubtitleText;
    VideoRectangle VideoRect;
    std::int32_t InfoBoxWidth = 0;
    bool WaveCaptureOn = false;
    float FramesPerSecond = 0;
    // Width over height of one source pixel: the video is placed at its
    // display shape, MediaWidth x this by MediaHeight.
    double MediaPixelAspect = 1;
    ID3TagInfo TagInfo;
    // The pan distance of the current or last mouse drag of the shown picture.
    std::int32_t ImageDragOffsetX = 0;
    std::int32_t ImageDragOffsetY = 0;
    float ImageFileWidth = 0;
    float ImageFileHeight = 0;
    bool FullScreenRecorded = false;
    // The master volume control found by the last successful query.
    std::uint32_t MixerMinimum = 0;
    std::uint32_t MixerMaximum = 0;

    // The spectrum capture: the open input, its one block, the analysis tables.
    bool WaveInOpen = false;
    std::vector<std::int16_t> CaptureBuffer;   // 1024 stereo frames, left first
    std::vector<std::int16_t> MonoSamples;
    std::vector<float> SpectrumData;           // magnitudes 0..511, real parts 512..1023
    std::vector<float> SpectrumImag;
    std::vector<std::int32_t> BitReverseTable;
    std::vector<float> TwiddleTable;           // per stage: 2 sin^2(theta / 2), sin(theta)

    // "Album Art" while the tag's picture shows, the cover file's path while a cover shows.
    std::string ArtSource;

    // The window hook.
    bool MouseTrackAvailable = false;  // a leave-tracking entry point exists
    bool TrackMouseInUser32 = false;
    bool MouseInside = false;          // entered, and no leave accepted since
    bool HostActive = false;           // the host form's last activation said so
    bool HostMoving = false;           // the current size-move loop is a move

    // The mouse over the face.
    bool PointerInFace = false;    // the last move was strictly inside the face above the bar
    bool PressedOnFace = false;    // the last press was above the bar
    std::int32_t MouseDragKind = 0;  // 0 none, 1 hover with media open, 2 left press or drag in the bar
    double TagRangeGrabOffset = 0;   // seconds from SetTagStart to where the span was grabbed
    double TagRangeLength = 0;
    std::int32_t ImageDragStartX = 0, ImageDragStartY = 0;
    // ImageDragOffsetX and ImageDragOffsetY are kept with the shown picture above.
};

}  // namespace vyx::controls::player

// Screenshots and contact sheets of a media file: frames grabbed in order,
// placed on a sheet with time stamps, header and footer, and saved through
// the engine's picture writer.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

#include "app/file_routines.h"
#include "app/time_routines.h"
#include "platform/draw/drawing_routines.h"
#include "controls/player/ctl_ds_player.h"
#include "engine/ffmpegx.h"
#include "engine/pictures/cell_frames.h"
#include "engine/pictures/picture_files.h"
#include "engine/pictures/thumbnail_layout.h"
#include "platform/draw/device_context.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/media/frame_batch.h"
#include "platform/media/frame_grabber.h"
#include "platform/runtime/vb.h"

namespace vyx::controls::player {

namespace draw = platform::draw;
namespace gdip = platform::draw::gdip;
namespace pictures = engine::pictures;

namespace {

// Seconds become whole milliseconds first, so 2.0004 gives 2000, and an infinite or NaN time
// counts as 0 instead of reaching the formatter. The separator is the caller's choice: a comma on
// cells and in file names, a point in the sheet header.
std::string TimeText(double seconds, const char* separator) {
    const double ms = std::isfinite(seconds) ? std::nearbyint(seconds * 1000) : 0;
    return engine::FFmpegX::MSecsToClockText(ms, true, separator);
}

// base and extension split at the last point of the last path part.
void SplitName(const std::string& path, std::string& base, std::string& ext) {
    // A point that lies before the last slash belongs to a folder name, so "a.b/pic" has no
    // extension, while "shots/a.tar.gz" splits into "shots/a.tar" and "gz".
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        base = path;
        ext.clear();
        return;
    }
    base = path.substr(0, dot);
    ext = path.substr(dot + 1);
}

// An empty extension adds no point, so a name without one passes through SplitName and back
// unchanged.
std::string JoinName(const std::string& base, const std::string& ext) {
    return ext.empty() ? base : base + "." + ext;
}

}  // namespace

// Shows a grabbed frame in the control itself while a sheet is being made. The frame is centred
// and shrunk to fit with its proportions kept, but never enlarged. Without a canvas, a frame or
// any room inside the border nothing happens.
void ctlDSPlayer::PreviewSheetFrame(const draw::DibPtr& frame, const std::string& timeText) {
    draw::DeviceContext* canvas = CanvasDC();
    if (!canvas || !frame) return;
    const int SW = static_cast<int>(std::nearbyint(ScaleWidth())), SH = static_cast<int>(std::nearbyint(ScaleHeight()));
    // The border takes one pixel on either side, hence two off the width and two off the height.
    const int b = s_.ShowBorder ? 2 : 0;
    const double aw = SW - b, ah = SH - b, W = frame->Width(), H = frame->Height();
    if (aw <= 0 || ah <= 0 || W <= 0 || H <= 0) return;
    double w = W, h = H;
    if (!(W < aw && H < ah)) {
        // Whichever side is tighter sets the scale. A 1920x1080 frame in a 640x480 area would be
        // 853 wide at full height, which is over 640, so the width wins and the result is 640x360.
        if (ah / H * W > aw) {
            w = aw;
            h = aw / W * H;
        } else {
            h = ah;
            w = ah / H * W;
        }
    }
    const int shownW = vb::CLng(w), shownH = vb::CLng(h);
    draw::DeviceContext source(frame);
    canvas->SetStretchBltMode(draw::stretch_mode::Halftone);
    // Centring uses the full control size, border included: the 640x360 result in a 640x480
    // control without a border starts at 0, 60.
    canvas->StretchBlt(vb::CLng((SW - shownW) / 2.0), vb::CLng((SH - shownH) / 2.0), shownW, shownH, &source, 0, 0,
                       static_cast<int>(W), static_cast<int>(H), draw::rop::SrcCopy);
    if (!timeText.empty()) {
        const std::uint32_t white = 0xFFFFFF, shadow = 0xFFFFFFFFu;
        std::int32_t regular = 0;
        DrawTextGDIP(*canvas, timeText, 1, 1, static_cast<float>(SW - 1), static_cast<float>(SH - 1), "Trebuchet MS",
                     10, &regular, 1, white, white, 0, shadow, 255, 255, 255, 60, 2, true, 5, 1, 0);
    }
    // The blend comes after frame and time text so that it works on both, and the canvas is kept
    // as the picture only once it is complete.
    if (s_.Transparent > 0) BlendParentBackground(s_.Transparent, canvas);
    KeepCanvasAsPicture();
    Refresh();
}

// The options are taken by value, so whatever the long form writes back into its reference
// parameters ends in this copy. The caller gets back just the final file name.
bool ctlDSPlayer::Screenshot(std::string& out_FileName, ScreenshotOptions o) {
    return Screenshot(out_FileName, o.src_FileName, o.cur_Position, o.out_Format, o.lngQuality, o.ThumbX, o.ThumbY,
                      o.ImageSpacing, o.ImageMaxWidth, o.ForeColor, o.BackColor, o.BottomString, o.ShowTimeString,
                      o.PreviewImage, o.ShowTitle, o.TimeStartPoint, o.TimeEndPoint);
}

// Pauses a playing film, grabs the frames, composes the sheet and saves it under a free name,
// which is written back to out_FileName. Progress goes out through ProgressChange with state 0 at
// the start, 1 with a percentage, 4 before saving, 2 on success and 3 on failure. State 3 is also
// sent for a single missing frame, after which the run goes on.
bool ctlDSPlayer::Screenshot(std::string& out_FileName, std::string& src_FileName, double& cur_Position,
                             std::string& out_Format, std::int32_t lngQuality, std::int32_t& ThumbX,
                             std::int32_t& ThumbY, std::int32_t& ImageSpacing, std::int32_t& ImageMaxWidth,
                             Colour& ForeColor, Colour& BackColor, std::string& BottomString, bool& ShowTimeString,
                             bool& PreviewImage, bool& ShowTitle, double& TimeStartPoint, double& TimeEndPoint) {
    // Events and the message loop run foreign code that may destroy this player. The flag is read
    // through a local copy, and after each such call it must be checked before a member is touched
    // again.
    auto alive = alive_;
    bool pausedHere = false;
    // A player paused here plays on through the pause's own path: volume
    // fade, play timer and PlayStatus as after a user's resume.
    auto resume = [&] {
        // Playback goes on only if this call paused it and it is still paused. If the user has
        // stopped or resumed the film meanwhile, their choice stands. Clearing the flag makes a
        // second call harmless.
        if (pausedHere && *alive && s_.Status == StatusPaused) SetPause(false);
        pausedHere = false;
    };
    auto progress = [&](std::int32_t st, std::int32_t v) {
        std::int32_t mx = 100;
        // The result tells whether the player still exists after the event handler, not whether
        // the report was accepted.
        ProgressChange(st, v, mx);
        return static_cast<bool>(*alive);
    };
    try {
        // An empty name means the film that is currently set. It is written into the reference
        // parameter, so a caller of the long form sees which file was used.
        if (src_FileName.empty()) src_FileName = s_.Filename;
        if (src_FileName.empty() || !modMain::FileExists(src_FileName) || modMain::FolderExists(src_FileName))
            return false;
        const bool hasGraph = media_ && s_.Status != StatusClosed;
        if (hasGraph && s_.Status == StatusPlaying) {
            SetPause(true);
            if (!*alive) return false;
            // Taken from the status after the request, so a pause that did not take effect is not
            // undone later.
            pausedHere = s_.Status == StatusPaused;
        }
        if (!progress(0, 0)) return false;

        auto grabber = platform::media::FrameGrabber::Open(src_FileName);
        if (!grabber || grabber->Width() <= 0 || grabber->Height() <= 0) {
            // The grabber lets go of the file before playback is resumed; the fail helper below
            // keeps the same order.
            grabber.reset();
            resume();
            return false;
        }
        // Multiplied in 64 bits, since 100000 x 100000 would not fit into 32.
        const std::int64_t cells = static_cast<std::int64_t>(ThumbX) * ThumbY;
        const int sw = grabber->Width(), sh = grabber->Height();
        const pictures::SheetLayout layout =
            pictures::ComputeSheetLayout(ThumbX, ThumbY, ImageSpacing, ImageMaxWidth, 0, 0, sw, sh,
                                         !BottomString.empty(), ShowTitle);
        auto fail = [&] {
            grabber.reset();
            resume();
            if (*alive) progress(3, 0);
            return false;
        };
        if (cells < 1 || ImageSpacing < 0 || !layout.Usable()) return fail();
        const int SW = static_cast<int>(layout.width), SH = static_cast<int>(layout.height);
        const int W = static_cast<int>(layout.cellWidth), H = static_cast<int>(layout.cellHeight);
        const int sp = static_cast<int>(layout.spacing);
        // Just the low 24 bits are kept, so flags in the top byte of a colour value cannot reach
        // the drawing calls.
        const std::uint32_t back = static_cast<std::uint32_t>(BackColor) & 0xFFFFFF;
        const std::uint32_t fore = static_cast<std::uint32_t>(ForeColor) & 0xFFFFFF;
        auto sheet = draw::DeviceContext::CreateCompatibleBitmap(SW, SH);
        if (!sheet) return fail();
        draw::DeviceContext dc(sheet);
        dc.FillRect(draw::Rect{0, 0, SW, SH}, draw::Brush::Solid(back));

        const double D = grabber->Duration();
        std::vector<double> times;
        if (cells == 1) {
            double at;
            // A position of -1 means none was given: then the open film's current position is
            // used, or 5 seconds into the file, or the end of a shorter one. A given position
            // beyond the end is cut to the duration.
            if (cur_Position != -1) at = cur_Position > D ? D : cur_Position;
            else if (media_ && s_.Status != StatusClosed) at = GraphPosition();
            else at = D > 5 ? 5 : D;
            // Other negative values and NaN fall back to the first frame.
            if (!std::isfinite(at) || at < 0) at = 0;
            times.push_back(at);
        } else {
            times = pictures::SheetFrameTimes(static_cast<int>(cells), 0, static_cast<float>(TimeStartPoint),
                                              static_cast<float>(TimeEndPoint), D);
        }
        const std::uint32_t white = 0xFFFFFF, shadow = 0xFFFFFFFFu;
        double lastPosition = 0;
        // Later cells are decoded ahead while this loop draws and reports in order.
        platform::media::FrameBatch ahead(src_FileName, times, W, H, cells > 1 ? 0 : 1, grabber.get());
        // The framed cells with their shadows need no frame: while a frame is
        // still decoding, the next ones are drawn (in order, so each covers
        // what it covers in the cell-by-cell order: a shadow falls only right
        // and down, into the spacing or a later frame).
        pictures::CellFrames cellFrames = pictures::SheetCellFrames(W, H, back);
        int framed = 0;
        // Cells are counted from 0, row by row: with four columns, k = 5 is column 1 of row 1. The
        // counter moves on even when there is no spacing and nothing is drawn, otherwise the loops
        // waiting for it would not end.
        auto frameNextCell = [&] {
            const int k = framed++;
            if (sp <= 0) return;
            cellFrames.Draw(*sheet, dc, static_cast<int>(layout.CellLeft(k % ThumbX)),
                            static_cast<int>(layout.CellTop(k / ThumbX)));
        };
        for (int i = 1; i <= cells; ++i) {
            const int c = (i - 1) % ThumbX, r = (i - 1) / ThumbX;
            const int x = static_cast<int>(layout.CellLeft(c)), y = static_cast<int>(layout.CellTop(r));
            while (framed < i) frameNextCell();
            std::optional<platform::media::FrameBatch::Frame> grabbed;
            const auto index = static_cast<std::size_t>(i - 1);
            // If the batch holds fewer times than there are cells, an empty frame stands in, so
            // the loop does not wait for a result that cannot come.
            if (index >= ahead.Count()) grabbed.emplace();
            while (!grabbed) {
                // As long as cells remain to be framed, the batch is asked without waiting and a
                // miss is used to draw one more cell. Once they are done, it waits in steps of 20
                // ms and lets messages run in between, which keeps the window responsive.
                if (framed < cells && !(grabbed = ahead.Take(index, std::chrono::milliseconds(0)))) {
                    frameNextCell();
                    continue;
                }
                if (grabbed || (grabbed = ahead.Take(index, std::chrono::milliseconds(20)))) break;
                LetMessagesRun();
                if (!*alive) return false;
            }
            const double p = grabbed->position;
            // The position the batch reports, not the requested time, goes into the time stamp and
            // into the file name of a single picture.
            lastPosition = p;
            // A missing frame leaves its cell in the background as drawn so far; it does not end
            // the sheet.
            if (auto frame = grabbed->picture) {
                draw::DeviceContext source(frame);
                dc.BitBlt(x, y, W, H, &source, 0, 0, draw::rop::SrcCopy);
            } else if (!progress(3, 0)) {
                return false;
            }
            // The preview is drawn only while no film is open, as it would otherwise paint over
            // the film's picture.
            if (PreviewImage && s_.Status == StatusClosed) {
                if (i == 1) RedrawPlayer(false, 0, false, true, "Screenshot");
                if (!*alive) return false;
                if (grabbed->picture) PreviewSheetFrame(grabbed->picture, ShowTimeString ? TimeText(p, ",") : "");
            }
            if (!*alive) return false;
            // The time must follow the frame copy, which would cover it.
            if (ShowTimeString) {
                std::int32_t regular = 0;
                DrawTextGDIP(dc, TimeText(p, ","), static_cast<float>(x + 5), static_cast<float>(y + 5),
                             static_cast<float>(x + W - 5), static_cast<float>(y + H - 5), "Trebuchet MS", 10,
                             &regular, 1, white, white, 0, shadow, 255, 255, 255, 60, 2, true, 9, 1, 0);
            }
            LetMessagesRun();
            if (!*alive) return false;
            // The percentage counts finished cells: the first of four reports 25.
            if (!progress(1, vb::CLng(static_cast<double>(i) / static_cast<double>(cells) * 100))) return false;
            LetMessagesRun();
            if (!*alive) return false;
        }
        LetMessagesRun();
        if (!*alive) return false;
        RedrawPlayer(true, 1, false, false, "Screenshot");
        if (!*alive) return false;

        if (!BottomString.empty() && layout.footer > 0) {
            const int FH = static_cast<int>(layout.footer);
            DrawGradient(dc, 0, SH - FH, SW, FH, 270, back, AdjustColorBrightness(back, -0.225f));
            // The colour is compared as one number with 0x800000, so its highest byte decides:
            // 0xFFFFFF takes the positive step, 0x202020 the negative one.
            const std::uint32_t fshadow = AdjustColorBrightness(back, back > 8388608 ? 0.5f : -0.5f);
            std::int32_t regular = 0;
            DrawTextGDIP(dc, BottomString, 20, static_cast<float>(SH - FH), static_cast<float>(SW - 20),
                         static_cast<float>(SH - 5), "Trebuchet MS", 18, &regular, 1, fore, fore, white, fshadow, 255,
                         255, 255, 60, 0, true, 6, 1, 0);
        }
        if (layout.header > 0) {
            const float HH = static_cast<float>(layout.header), right = static_cast<float>(SW - 30);
            std::string details = modMain::FormatFileSize(src_FileName) + ", " + std::to_string(sw) + "x" +
                                  std::to_string(sh) + ", " + TimeText(D, ".");
            // The range is shown only when the end lies after the start; two zeros leave it out.
            if (TimeEndPoint - TimeStartPoint > 0)
                details += " (" + TimeText(TimeStartPoint, ".") + "-" + TimeText(TimeEndPoint, ".") + ")";
            const auto slash = src_FileName.find_last_of("/\\");
            const std::string name = slash == std::string::npos ? src_FileName : src_FileName.substr(slash + 1);
            std::int32_t bold = 1, regular = 0, bold2 = 1;
            DrawTextGDIP(dc, "VYX ScreenShot", 30, 30, right, HH - 30, "Trebuchet MS", 48, &bold, 1, fore, fore,
                         white, shadow, 10, 10, 10, 60, 0, false, 4, 1, 0);
            DrawTextGDIP(dc, details, 30, 30, right, HH - 25, "Trebuchet MS", 14, &regular, 1, fore, fore, white,
                         shadow, 200, 200, 200, 60, 0, false, 3, 1, 0);
            DrawTextGDIP(dc, name, 30, 30, right, HH - 30, "Trebuchet MS", 32, &bold2, 1, fore, fore, white, shadow,
                         200, 200, 200, 60, 0, false, 6, 1, 0);
        }

        std::string base, ext;
        // A single picture carries its time in the name, placed before the extension. Colons
        // become hyphens because Windows does not allow them in file names.
        if (cells == 1) {
            SplitName(out_FileName, base, ext);
            std::string t = TimeText(lastPosition, ",");
            for (char& ch : t)
                if (ch == ':') ch = '-';
            out_FileName = JoinName(base + "_" + t, ext);
        }
        // A taken name gets the clock time, and a counter while still taken:
        // an existing picture is never overwritten.
        if (modMain::FileExists(out_FileName)) {
            // The stamp is added to the name as it stands now, so a single picture keeps its film
            // time in front of the clock time.
            SplitName(out_FileName, base, ext);
            const std::string stamped = base + "_" + modMain::ClockText(false);
            out_FileName = JoinName(stamped, ext);
            for (int n = 1; modMain::FileExists(out_FileName) && n < 100000; ++n)
                out_FileName = JoinName(stamped + "_" + std::to_string(n), ext);
        }
        grabber.reset();

        bool result = false;
        uintptr_t token = 0;
        // GDI+ must be running while the picture is encoded. Shutdown is reached even if the
        // player goes away during the report, since it needs only the local token.
        if (gdip::Startup(token) == gdip::Status::Ok) {
            if (progress(4, 0)) {
                const pictures::EncoderChoice enc = pictures::ScreenshotEncoder(out_Format, lngQuality);
                // The name is tested again because the event handler has just run and the counter
                // above gives up at 100000. Success also requires a file that is not empty.
                result = !modMain::FileExists(out_FileName) && pictures::SaveDibPicture(*sheet, out_FileName, enc) &&
                         modMain::GetFileSize64(out_FileName) > 0;
            }
            gdip::Shutdown(token);
        }
        // Once the file is written, the result holds even if the player is gone; only resuming and
        // the last report are dropped.
        if (!*alive) return result;
        resume();
        if (!*alive) return result;
        progress(result ? 2 : 3, 0);
        return result;
    } catch (...) {
        // pausedHere is declared outside the try block so that an exception at any later step can
        // still undo the pause.
        if (*alive) resume();
        return false;
    }
}

}  // namespace vyx::controls::player

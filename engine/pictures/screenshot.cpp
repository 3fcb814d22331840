// One frame, or a thumbnail sheet of a video (header with file
// information, a grid of frames with their times, an optional comment
// band), written to a picture file.
#include <algorithm>
#include <chrono>
#include <optional>

#include "app/time_routines.h"
#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"
#include "engine/pictures/cell_frames.h"
#include "engine/pictures/picture_files.h"
#include "engine/pictures/thumbnail_layout.h"
#include "engine/size_texts.h"
#include "platform/draw/device_context.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/media/frame_batch.h"
#include "platform/media/frame_grabber.h"
#include "platform/runtime/path_separator.h"

namespace vyx::engine {

namespace draw = platform::draw;
namespace gdip = platform::draw::gdip;

namespace {

// The name beside an existing one: "clip.mp4.Thumb_143015.jpg".
std::string TimedName(const std::string& path) {
    const std::string stamp = modMain::ClockText(false);
    const auto dot = platform::ExtensionDot(path);
    if (dot == std::string::npos) return path + "_" + stamp;
    return path.substr(0, dot) + "_" + stamp + path.substr(dot);
}

}  // namespace

bool FFmpegX::Screenshot(std::string& out_FileName, const std::string& src_FileName, double cur_Position,
                         const std::string& out_Format, std::int32_t lngQuality, std::int32_t ThumbX,
                         std::int32_t ThumbY, std::int32_t ImageSpacing, std::int32_t ImageMaxWidth,
                         std::int32_t ImageForceSizeW, std::int32_t ImageForceSizeH, std::uint32_t ForeColor,
                         std::uint32_t BackColor, const std::string& BottomString, bool ShowTimeString) {
    // Every early way out leaves busy cleared and says why.
    auto fail = [this](EngineMessage why) {
        s_.EndTime = modMain::ClockText(true);
        s_.Processing = false;
        RaiseMessage(Error, why);
        return false;
    };
    try {
        Raise(Starting, sourceFile_);
        Raise(EngineStatus::Processing, sourceFile_);
        if (!engine::FileExists(src_FileName)) return fail(EngineMessage::SourceMissing);
        s_.StartTime = modMain::ClockText(true);
        s_.EndTime.clear();
        Raise(CreateThumb, src_FileName);

        auto grabber = platform::media::FrameGrabber::Open(src_FileName);
        if (!grabber) return fail(EngineMessage::GrabFailed);
        const std::int64_t cells = static_cast<std::int64_t>(ThumbX) * ThumbY;
        const bool segment = pictures::HasSegment(s_.TimeStartPoint, s_.TimeEndPoint);
        // Without a duration every cell would show the first frame.
        if (cells != 1 && !segment && !(grabber->Duration() > 0)) return fail(EngineMessage::GrabFailed);
        const int sw = grabber->Width(), sh = grabber->Height();
        const double duration = grabber->Duration();
        const pictures::SheetLayout layout = pictures::ComputeSheetLayout(
            ThumbX, ThumbY, ImageSpacing, ImageMaxWidth, ImageForceSizeW, ImageForceSizeH, sw, sh, !BottomString.empty());
        if (cells < 1 || !layout.Usable()) return fail(EngineMessage::OutputNotCreated);
        const int W = static_cast<int>(layout.width), H = static_cast<int>(layout.height);
        const int cw = static_cast<int>(layout.cellWidth), ch = static_cast<int>(layout.cellHeight);
        const std::vector<double> times = pictures::SheetFrameTimes(static_cast<int>(cells), cur_Position,
                                                                    s_.TimeStartPoint, s_.TimeEndPoint,
                                                                    duration);
        // The cells' frames are decoded side by side, starting before the
        // sheet is made; they are drawn below as they come. The grabber that
        // read the file decodes the longest run of cells.
        platform::media::FrameBatch frames(src_FileName, times, cw, ch, 0, std::move(grabber));
        auto sheet = draw::DeviceContext::CreateCompatibleBitmap(W, H);
        if (!sheet) return fail(EngineMessage::OutputNotCreated);
        draw::DeviceContext dc(sheet);
        dc.FillRect(draw::Rect{0, 0, W, H}, draw::Brush::Solid(BackColor & 0xFFFFFF));
        s_.Max = static_cast<float>(cells);
        bool canceled = false;
        int grabbed = 0;
        const std::uint32_t back = BackColor & 0xFFFFFF, fore = ForeColor & 0xFFFFFF;
        const std::uint32_t darker = AdjustColorBrightness(back, -0.225f);
        auto drawFooter = [&] {
            if (BottomString.empty() || layout.footer <= 0) return;
            const int top = static_cast<int>(layout.FooterTop()), ft = static_cast<int>(layout.footer);
            DrawGradient(dc, 0, top, W, ft, 270, back, darker);
            std::int32_t regular = 0;
            DrawTextGDIP(dc, BottomString, 20, static_cast<float>(top), static_cast<float>(W - 20),
                         static_cast<float>(top + ft - 5), "Trebuchet MS", 14, &regular, 1, fore, fore, 0xFFFFFF, 2,
                         255, 255, 200, 60, 0, false, 6, 2, 0);
        };
        auto drawHeader = [&] {
            if (layout.header <= 0) return;
            const int hd = static_cast<int>(layout.header);
            DrawGradient(dc, 0, 0, W, hd, 270, darker, back);
            std::string info = FormatFileSize(src_FileName, true) + ", " + std::to_string(sw) + "x" +
                               std::to_string(sh) + ", " + MSecsToClockText(duration * 1000, true, ".");
            if (segment) {
                info += " (" + MSecsToClockText(static_cast<double>(s_.TimeStartPoint) * 1000, true, ".") + "-" +
                        MSecsToClockText(static_cast<double>(s_.TimeEndPoint) * 1000, true, ".") + ")";
            }
            const auto slash = src_FileName.rfind('/');
            const std::string name = slash == std::string::npos ? src_FileName : src_FileName.substr(slash + 1);
            const float right = static_cast<float>(W - 30);
            std::int32_t bold = 1, regular = 0, bold2 = 1;
            DrawTextGDIP(dc, "VYX ScreenShot", 30, 30, right, static_cast<float>(hd - 30), "Trebuchet MS", 48, &bold,
                         1, fore, fore, 0xFFFFFF, 2, 10, 10, 10, 60, 0, false, 4, 2, 0);
            DrawTextGDIP(dc, info, 30, 30, right, static_cast<float>(hd - 25), "Trebuchet MS", 14, &regular, 1, fore,
                         fore, 0xFFFFFF, 2, 200, 200, 200, 60, 0, false, 3, 2, 0);
            DrawTextGDIP(dc, name, 30, 30, right, static_cast<float>(hd - 30), "Trebuchet MS", 32, &bold2, 1, fore,
                         fore, 0xFFFFFF, 2, 200, 200, 200, 60, 0, false, 6, 2, 0);
        };
        // The header and footer bands are drawn while the first pictures
        // decode: the cells, their frames and shadows (given room below the
        // last row) share no pixel with them. Texts that reach the cells'
        // rows are drawn after the cells instead, as they cover them.
        const std::uint32_t plain = sheet->PixelAt(0, 0);
        const bool footerEarly = layout.spacing == 0 || layout.spacing >= 8;
        drawHeader();
        if (footerEarly) drawFooter();
        const bool bandsEarly = pictures::RowsArePlain(*sheet, static_cast<int>(layout.header),
                                                       static_cast<int>(layout.FooterTop()), plain);
        if (!bandsEarly) dc.FillRect(draw::Rect{0, 0, W, H}, draw::Brush::Solid(BackColor & 0xFFFFFF));

        auto noteCancel = [&] {
            s_.Processing = false;
            Raise(Canceled, sourceFile_);
            canceled = true;
            frames.Stop();
        };
        pictures::CellFrames cellFrames = pictures::SheetCellFrames(cw, ch, BackColor);
        // The frames of the cells are drawn ahead while a cell's picture is
        // still decoding, in cell order: a frame and its shadow reach only
        // right and down, into the spacing or a later cell.
        int framed = 0;
        auto frameNextCell = [&] {
            const int k = framed++;
            if (layout.spacing <= 0) return;
            cellFrames.Draw(*sheet, dc, static_cast<int>(layout.CellLeft(k % ThumbX)),
                            static_cast<int>(layout.CellTop(k / ThumbX)));
        };
        const auto timeText = [](double position) { return MSecsToClockText(position * 1000, true, ","); };
        auto drawTime = [&](draw::DeviceContext& on, const std::string& text, int x, int y) {
            std::int32_t bold = 1;
            DrawTextGDIP(on, text, static_cast<float>(x + 5), static_cast<float>(y + 5), static_cast<float>(x + cw - 5),
                         static_cast<float>(y + ch - 5), "Trebuchet MS", 10, &bold, 1, 0xFFFFFF, 0xFFFFFF, 0, 2, 255,
                         255, 255, 60, 2.0f, true, 9, 2, 0);
        };
        const auto cellRect = [&](int k) {
            const int x = static_cast<int>(layout.CellLeft(k % ThumbX)), y = static_cast<int>(layout.CellTop(k / ThumbX));
            return draw::Rect{x, y, x + cw, y + ch};
        };
        // A cell whose frame comes before those of earlier cells is drawn at
        // once when that gives the pixels drawing in cell order gives: every
        // cell up to it keeps its time text within its own room (a dry run of
        // the text tells where its drawing is confined to), so no two cells
        // share a pixel. Otherwise cells wait for their turn. The room is the
        // cell's rectangle and a few pixels of the spacing right of it and
        // below it: no other cell draws there (the next cells' frames begin
        // further out, shadows reach right and down only), and the cell's own
        // frame is drawn before its text in either order.
        const int textOverflow = std::max(0, static_cast<int>(layout.spacing) - 4);
        const auto textRoom = [&](int k) {
            draw::Rect r = cellRect(k);
            r.right += textOverflow;
            r.bottom += textOverflow;
            return r;
        };
        std::vector<double> shownAt(static_cast<std::size_t>(cells), -1);
        int measured = 0, containedUpTo = 0;
        auto measureNextCell = [&] {
            const int k = measured++;
            const double position = platform::media::FrameGrabber::SettledTime(times[static_cast<std::size_t>(k)],
                                                                               duration);
            shownAt[static_cast<std::size_t>(k)] = position;
            bool contained = true;
            if (ShowTimeString) {
                // A dry run paints nothing, so it may run on the sheet itself.
                draw::Rect reach;
                draw::DeviceContext dry(sheet);
                dry.RecordCairoReach(&reach);
                drawTime(dry, timeText(position), cellRect(k).left, cellRect(k).top);
                contained = reach.IsEmpty() || reach.Intersect(textRoom(k)) == reach;
            }
            if (contained && containedUpTo == k) containedUpTo = k + 1;
        };
        std::vector<std::optional<platform::media::FrameBatch::Frame>> ready(static_cast<std::size_t>(cells));
        std::vector<bool> drawn(static_cast<std::size_t>(cells), false);
        int lowest = 0, drawnCount = 0;
        auto drawCell = [&](int k) {
            platform::media::FrameBatch::Frame frame = std::move(*ready[static_cast<std::size_t>(k)]);
            ready[static_cast<std::size_t>(k)].reset();
            drawn[static_cast<std::size_t>(k)] = true;
            while (lowest < cells && drawn[static_cast<std::size_t>(lowest)]) ++lowest;
            while (framed <= k) frameNextCell();
            const draw::Rect r = cellRect(k);
            if (frame.picture) {
                draw::DeviceContext source(frame.picture);
                dc.BitBlt(r.left, r.top, cw, ch, &source, 0, 0, draw::rop::SrcCopy);
                ++grabbed;
            } else {
                dc.FillRect(r, draw::Brush::Solid(0));
                StatusChange(Error, MessageText(EngineMessage::GrabFailed));
            }
            if (ShowTimeString) drawTime(dc, timeText(frame.position), r.left, r.top);
            ++drawnCount;
            s_.Value = static_cast<float>(drawnCount);
            ProgressChange(drawnCount, static_cast<std::int32_t>(cells), 0, s_.RemainderInfo, s_.OutputInfo, false);
            DoEvents();
        };
        // The next cell that may be drawn now: the first one not drawn, or
        // a later one whose frame shows the time its dry run was made for.
        auto nextDrawable = [&]() -> int {
            if (ready[static_cast<std::size_t>(lowest)]) return lowest;
            for (int k = lowest + 1; k < containedUpTo; ++k) {
                const auto& f = ready[static_cast<std::size_t>(k)];
                if (f && f->position == shownAt[static_cast<std::size_t>(k)]) return k;
            }
            return -1;
        };
        std::size_t seen = 0;
        while (drawnCount < cells) {
            if (cancelRequested_) {
                noteCancel();
                break;
            }
            seen = frames.Decoded();
            for (int k = lowest; k < cells; ++k) {
                const auto index = static_cast<std::size_t>(k);
                if (drawn[index] || ready[index]) continue;
                if (index >= frames.Count()) ready[index].emplace();  // no time for the cell: an empty cell
                else ready[index] = frames.Take(index, std::chrono::milliseconds(0));
            }
            if (const int k = nextDrawable(); k >= 0) {
                drawCell(k);
                continue;
            }
            // Nothing to draw yet: frames and dry runs ahead, then a wait.
            if (framed < cells) {
                frameNextCell();
                continue;
            }
            // Dry runs only while a later frame waits for one.
            bool waiting = false;
            for (int k = std::max(lowest + 1, containedUpTo); k < cells && !waiting; ++k)
                waiting = ready[static_cast<std::size_t>(k)].has_value();
            if (waiting && measured < cells) {
                measureNextCell();
                continue;
            }
            if (!frames.WaitForMore(seen, std::chrono::milliseconds(20))) DoEvents();
        }

        if (!bandsEarly) {
            drawFooter();
            drawHeader();
        } else if (!footerEarly) {
            drawFooter();
        }

        // An existing picture is never overwritten, also after a cancel.
        if (engine::FileExists(out_FileName)) {
            std::string timed = TimedName(out_FileName);
            if (engine::FileExists(timed)) timed = engine::RenameExists(timed, false);
            out_FileName = timed;
        }

        bool result = false;
        if (!cancelRequested_ && !canceled && grabbed > 0 && !out_FileName.empty()) {
            uintptr_t token = 0;
            if (gdip::Startup(token) == gdip::Status::Ok) {
                const pictures::EncoderChoice enc = pictures::ScreenshotEncoder(out_Format, lngQuality);
                result = pictures::SaveDibPicture(*sheet, out_FileName, enc) &&
                         engine::GetFileSizeBytes(out_FileName) > 0;
                gdip::Shutdown(token);
            }
        }

        s_.EndTime = modMain::ClockText(true);
        // Complete only for a file that was written.
        if (result) Raise(Complete, out_FileName);
        s_.Max = 100;
        s_.Value = 0;
        s_.RemainderInfo.clear();
        s_.OutputInfo.clear();
        ProgressChange(0, 100, 0, "", "", false);
        s_.Processing = false;
        if (!result && !canceled) RaiseMessage(Error, EngineMessage::OutputNotCreated);
        return result;
    } catch (...) {
        s_.Processing = false;
        return false;
    }
}

bool FFmpegX::VistrelScreenshot(std::string& out_FileName, const std::string& src_FileName, double cur_Position,
                                const std::string& out_Format, std::int32_t lngQuality) {
    const std::string& grid = s_.VistrelThumbMatrix;
    const auto x = grid.find('x');
    const std::int32_t columns = vb::CLng(vb::Val(grid.substr(0, x)));
    const std::int32_t rows = x == std::string::npos ? 0 : vb::CLng(vb::Val(grid.substr(x + 1)));
    // Colour settings are hex digits in blue-green-red order.
    const auto colour = [](const std::string& hex) {
        return static_cast<std::uint32_t>(vb::CLngLng(vb::Val("&H" + hex))) & 0xFFFFFF;
    };
    return Screenshot(out_FileName, src_FileName, cur_Position, out_Format, lngQuality, columns, rows,
                      s_.VistrelThumbSpacing, s_.VistrelMaxWidth, 0, 0, colour(s_.VistrelForeColor),
                      colour(s_.VistrelBackColor), s_.VistrelCommentString, s_.VistrelShowTimeString);
}

}  // namespace vyx::engine

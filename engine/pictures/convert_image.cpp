// Picture conversion: read any picture the codecs read, optionally resize
// it to a size text and set its resolution, and write JPEG, PNG, GIF (also
// with white made transparent), TIFF or BMP.
#include <memory>

#include "app/time_routines.h"
#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"
#include "engine/pictures/image_size_rules.h"
#include "engine/pictures/picture_files.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/draw/gdip/gdip_graphics.h"
#include "platform/runtime/path_separator.h"

namespace vyx::engine {

namespace gdip = platform::draw::gdip;

namespace {

// The whole picture drawn to cover a canvas of the size text's size,
// centred, over white.
std::unique_ptr<gdip::Bitmap> LoadImageResized(const std::string& path, const std::string& sizeText) {
    auto source = gdip::Bitmap::FromFile(path);
    if (!source) return nullptr;
    const double w = source->Width(), h = source->Height();
    // The size rules turn a side they cannot use into the source's own, so a text they do not
    // understand gives a canvas of the source's size.
    const pictures::TargetSize target = pictures::ImageTargetSize(sizeText, w, h);
    auto canvas = gdip::Bitmap::Create(target.width, target.height, gdip::pixel_format::Argb32);
    if (!canvas) return nullptr;
    {
        // The inner block ends the Graphics before ToDib reads the canvas.
        auto g = gdip::Graphics::FromImage(*canvas);
        if (!g) return nullptr;
        g->SetInterpolationMode(gdip::InterpolationMode::HighQualityBicubic);
        // The placement has the source's proportions, not the canvas's: where the two differ, the
        // picture runs over two opposite edges and is cut there instead of being squeezed.
        const pictures::Placement p = pictures::FillPlacement(w, h, target.width, target.height);
        const gdip::RectF dest{static_cast<float>(p.left), static_cast<float>(p.top), static_cast<float>(p.width),
                               static_cast<float>(p.height)};
        const gdip::RectF src{0, 0, static_cast<float>(vb::CLng(w)), static_cast<float>(vb::CLng(h))};
        if (g->DrawImage(*source, dest, src) != gdip::Status::Ok) return nullptr;
    }
    // Flattened over white, so transparent parts of the source come out white in the resized
    // picture, also in formats that could hold alpha.
    auto dib = canvas->ToDib(0xFFFFFF);
    if (!dib) return nullptr;
    return gdip::Bitmap::FromDib(*dib);
}


}  // namespace

// Runs in a fixed order: settle the output name, make its folder, raise Starting and Processing,
// start GDI+, load, set the resolution, encode. A missing input returns false before any event.
// Later failures that are detected raise Error with a message, while an exception only clears
// Processing and returns false. encoderFormat alone picks the encoder; the name's extension has no
// say in it.
bool FFmpegX::ConvertImage(const std::string& inFileName, const std::string& outFileName,
                           const std::string& encoderFormat, const std::string& OutImageSize, std::int32_t lngQuality,
                           std::int32_t TIFF_ColorDepth, std::int32_t TIFF_Compression, float xDPI, float yDPI,
                           bool s_RaiseCompleteEvent, bool s_Overwrite) {
    try {
        if (!engine::FileExists(inFileName)) {
            s_.Processing = false;
            return false;
        }
        std::string out = outFileName;
        // The suffix replaces the extension before the free name is chosen,
        // so a file under the new extension is never overwritten.
        if (!s_.FileNameSuffix.empty()) {
            // With the suffix "jpg", "pics/a.png" becomes "pics/a.jpg".
            out = out.substr(0, platform::ExtensionDot(out)) + "." + s_.FileNameSuffix;
        }
        if (!s_Overwrite) out = engine::RenameExists(out, false);
        s_.StartTime = modMain::ClockText(true);
        s_.EndTime.clear();
        const auto slash = out.rfind('/');
        // A slash at position 0 means the file sits in the root, which needs no making; a name
        // without a slash has no folder part.
        if (slash != std::string::npos && slash > 0) {
            const std::string folder = out.substr(0, slash);
            if (!engine::DirExists(folder)) engine::MakedPath(folder);
        }
        s_.Processing = true;
        Raise(Starting, inFileName);
        Raise(EngineStatus::Processing, inFileName);

        // From here on Processing is true, so each return goes through finish, which clears it;
        // the catch block has to do so itself.
        auto finish = [this](bool ok) {
            s_.Processing = false;
            return ok;
        };
        std::uintptr_t token = 0;
        if (gdip::Startup(token) != gdip::Status::Ok) {
            s_.EndTime = modMain::ClockText(true);
            RaiseMessage(Error, EngineMessage::NoPictureLibrary);
            return finish(false);
        }
        // Declared after Startup has succeeded and before the bitmap. Locals are destroyed in
        // reverse order, so the bitmap is gone before GDI+ shuts down, on every way out including
        // exceptions. Moving the bitmap above this would break that.
        struct Shutdown {
            std::uintptr_t token;
            ~Shutdown() { gdip::Shutdown(token); }
        } shutdown{token};

        std::unique_ptr<gdip::Bitmap> bitmap =
            OutImageSize.empty() ? gdip::Bitmap::FromFile(inFileName) : LoadImageResized(inFileName, OutImageSize);
        if (!bitmap) {
            // Unreadable pictures and sizes no canvas can take end with a reason.
            s_.EndTime = modMain::ClockText(true);
            RaiseMessage(Error, EngineMessage::OutputNotCreated);
            return finish(false);
        }
        // Both values must be given: 300 by 0 leaves the resolution as loaded.
        if (xDPI != 0 && yDPI != 0) bitmap->SetResolution(xDPI, yDPI);

        bool saved = false;
        gdip::EncoderParameters params;
        // Words compare exactly and in lower case; any word not listed below, "JPG" included, is
        // written as BMP.
        const std::string& f = encoderFormat;
        if (out.empty()) {
            saved = false;
        } else if (f == "jpg" || f == "jpeg") {
            params.quality = lngQuality;
            saved = pictures::SavePicture(*bitmap, out, "image/jpeg", params);
        } else if (f == "png") {
            saved = pictures::SavePicture(*bitmap, out, "image/png", params);
        } else if (f == "gif") {
            saved = pictures::SavePicture(*bitmap, out, "image/gif", params);
        } else if (f == "gif_t") {
            auto copy = pictures::WhiteTransparentCopy(*bitmap);
            // No copy means a palette too large to change; saved is then false and the job ends
            // with OutputNotCreated.
            saved = copy && pictures::SavePicture(*copy, out, "image/gif", params);
        } else if (f == "tif" || f == "tiff") {
            params.compression = TIFF_Compression;
            params.colorDepth = TIFF_ColorDepth;
            saved = pictures::SavePicture(*bitmap, out, "image/tiff", params);
        } else {
            saved = pictures::SavePicture(*bitmap, out, "image/bmp", params);
        }
        s_.EndTime = modMain::ClockText(true);
        if (!saved) {
            RaiseMessage(Error, EngineMessage::OutputNotCreated);
            return finish(false);
        }
        // Set only after a successful save, so a failed conversion leaves the path of the one
        // before.
        lastImageOutput_ = out;
        if (s_RaiseCompleteEvent) Raise(Complete, out);
        return finish(true);
    } catch (...) {
        s_.Processing = false;
        return false;
    }
}

}  // namespace vyx::engine

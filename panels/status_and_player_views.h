// The status-bar button and the preview player as the panels and the task run
// drive them. The main window implements both; tests record on fakes.
#pragma once

#include <string>

#include "platform/draw/picture.h"

namespace vyx::panels {

// A button of the status bar that shows a text and a progress fill.
class StatusBarView {
public:
    virtual ~StatusBarView() = default;
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& value) = 0;
    virtual void SetRefresh(bool value) = 0;
    virtual double Max() const = 0;
    virtual void SetMax(double value) = 0;
    virtual double Value() const = 0;
    virtual void SetValue(double value) = 0;
};

// The preview player, as far as the intake, the thumbnails and the panels use it.
class PlayerView {
public:
    virtual ~PlayerView() = default;
    virtual bool OpenFile(const std::string& path) = 0;
    virtual void CloseFile() = 0;
    virtual void Play() = 0;
    virtual void SetPause(bool value) = 0;
    virtual void SetSuffixChange(const std::string& value) = 0;
    virtual std::string DefaultImage() const = 0;
    virtual void SetDefaultImage(const std::string& value) = 0;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& value) = 0;
    virtual void SetMediaInfoString(const std::string& value) = 0;
    virtual void SetTagStart(double seconds) = 0;
    virtual void SetTagEnd(double seconds) = 0;
    // The frame at `seconds` (the last one for a shorter clip); none on failure.
    virtual platform::draw::PicturePtr GetVideoFrame(const std::string& path, double seconds) = 0;
    // A picture file, or a picture, fitted into width × height as a thumbnail.
    virtual platform::draw::PicturePtr ThumbnailOfFile(const std::string& path, int width, int height) = 0;
    virtual platform::draw::PicturePtr ThumbnailOfPicture(const platform::draw::PicturePtr& picture, int width,
                                                          int height) = 0;
};

}  // namespace vyx::panels

// A layer of the face (the cover picture) drawn over a bitmap, kept with the
// bitmap as it was before and after the drawing. Drawing is deterministic:
// the same layer with the same inputs over the same pixels gives the same
// pixels, so a repaint that changed neither takes the result back instead of
// decoding and resampling the picture again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/draw/dib.h"

namespace vyx::controls::player::paint {

class FaceLayerMemo {
public:
    // Runs `draw` over `dib`, unless `key` and the pixels of `dib` are those
    // of the last call: then `dib` gets that call's result.
    void Draw(platform::draw::Dib& dib, const std::string& key, const std::function<void()>& draw);
    void Clear();
    bool LastWasKept() const { return kept_; }

private:
    std::string key_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> before_, after_;
    bool kept_ = false;
};

// The identity of a file for a memo key: path, size and times; "" when missing.
std::string FileKey(const std::string& path);

}  // namespace vyx::controls::player::paint

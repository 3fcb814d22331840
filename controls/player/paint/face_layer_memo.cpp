/*
 * Spares a repeated drawing by keeping the pixels before and after it. Draw copies the stored
 * result only when key, size and all the pixels underneath match; otherwise it runs the callback
 * and stores both states. Without pixels or a key it just draws and forgets what it had.
 */
#include "controls/player/paint/face_layer_memo.h"

#include <cstring>

#include "platform/files/file_info.h"

namespace vyx::controls::player::paint {

void FaceLayerMemo::Draw(platform::draw::Dib& dib, const std::string& key, const std::function<void()>& draw) {
    const std::size_t n = static_cast<std::size_t>(dib.Stride()) * static_cast<std::size_t>(dib.Height());
    std::uint8_t* bits = dib.Bits();
    kept_ = false;
    if (!bits || n == 0 || key.empty()) {
        Clear();
        draw();
        return;
    }
    if (key == key_ && dib.Width() == width_ && dib.Height() == height_ && before_.size() == n &&
        std::memcmp(bits, before_.data(), n) == 0) {
        std::memcpy(bits, after_.data(), n);
        kept_ = true;
        return;
    }
    before_.assign(bits, bits + n);
    // before_ is already new while after_ is still old, so the key stays empty until both belong
    // together, even if draw throws.
    key_.clear();
    draw();
    after_.assign(bits, bits + n);
    key_ = key;
    width_ = dib.Width();
    height_ = dib.Height();
}

void FaceLayerMemo::Clear() {
    key_.clear();
    before_.clear();
    after_.clear();
    before_.shrink_to_fit();
    after_.shrink_to_fit();
    width_ = height_ = 0;
    kept_ = false;
}

std::string FileKey(const std::string& path) {
    const auto info = platform::files::GetFileInfo(path);
    if (!info || info->isFolder) return {};
    return path + '\n' + std::to_string(info->size) + '\n' + std::to_string(info->modified.seconds) + '.' +
           std::to_string(info->modified.nanoseconds) + '\n' + std::to_string(info->changed.seconds) + '.' +
           std::to_string(info->changed.nanoseconds);
}

}  // namespace vyx::controls::player::paint

/*
 * Keeps up to 16 finished drawings for each thread, so no lock is needed. A caller tries Paste
 * first; when that fails it calls Take, draws, and hands the taken pixels to Keep, which reads the
 * result from the target. The box must lie inside the picture, as rows are read and written
 * unchecked.
 */
#include "platform/draw/cairo_memo.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

namespace vyx::platform::draw::cairo_memo {
namespace {

struct Kept {
    std::string what;
    Rect box;
    std::vector<std::uint32_t> before, after;
};

// The latest first.
constexpr std::size_t kKept = 16;
thread_local std::deque<Kept> t_kept;

bool Same(const Dib& target, const Rect& box, const std::vector<std::uint32_t>& pixels) {
    const std::size_t w = static_cast<std::size_t>(box.Width());
    const std::uint32_t* at = pixels.data();
    for (int y = box.top; y < box.bottom; ++y, at += w)
        if (std::memcmp(target.Row(y) + box.left, at, w * sizeof(std::uint32_t)) != 0) return false;
    return true;
}

}  // namespace

bool Paste(Dib& target, const Rect& box, std::string_view what) {
    for (auto it = t_kept.begin(); it != t_kept.end(); ++it) {
        // The cheap tests come first, so pixels are compared only for the same box and text.
        if (it->box != box || it->what.size() != what.size() || it->what != what || !Same(target, box, it->before))
            continue;
        const std::size_t w = static_cast<std::size_t>(box.Width());
        const std::uint32_t* from = it->after.data();
        for (int y = box.top; y < box.bottom; ++y, from += w) std::copy_n(from, w, target.Row(y) + box.left);
        // A hit moves to the front and the others keep their order: A, B, C becomes C, A, B. Keep
        // therefore drops the entry unused for longest.
        if (it != t_kept.begin()) std::rotate(t_kept.begin(), it, it + 1);
        return true;
    }
    return false;
}

std::vector<std::uint32_t> Take(const Dib& target, const Rect& box) {
    std::vector<std::uint32_t> out;
    out.reserve(static_cast<std::size_t>(box.Width()) * box.Height());
    for (int y = box.top; y < box.bottom; ++y)
        out.insert(out.end(), target.Row(y) + box.left, target.Row(y) + box.right);
    return out;
}

void Keep(const Dib& target, const Rect& box, std::string_view what, std::vector<std::uint32_t> before) {
    if (t_kept.size() >= kKept) t_kept.pop_back();
    t_kept.push_front(Kept{std::string(what), box, std::move(before), Take(target, box)});
}

}  // namespace vyx::platform::draw::cairo_memo

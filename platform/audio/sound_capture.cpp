/*
 * Hands out queued blocks first in, first out, and counts the Open, ReadNewest and Close calls,
 * refused ones included.
 */
#include "platform/audio/sound_capture.h"

namespace vyx::platform::audio {

bool ScriptedSoundCapture::Open() {
    ++opens;
    if (open_ || !hasDevice || !openResult) return false;
    open_ = true;
    return true;
}

CaptureRead ScriptedSoundCapture::ReadNewest(CaptureBlock& out) {
    ++reads;
    // Failure is checked before the queue, so queued blocks survive failing reads.
    if (!open_ || failReads) return CaptureRead::Failed;
    if (blocks_.empty()) return CaptureRead::NoneYet;
    out = blocks_.front();
    blocks_.pop_front();
    return CaptureRead::Fresh;
}

bool ScriptedSoundCapture::Close() {
    ++closes;
    if (!open_) return false;
    open_ = false;
    return true;
}

}  // namespace vyx::platform::audio

// The encoders of the recognised ffmpeg, which the translator needs to stand
// in for missing ones. They are kept beside the tool's other answers, so a
// start with an unchanged tool lists nothing; otherwise the listing is begun
// when the recognition ends, runs while nobody waits for it, and is read when
// a command line first needs it.
#include "engine/ffmpegx.h"
#include "engine/tool_answers.h"
#include "platform/ui/window_system.h"

namespace vyx::engine {

namespace {
// How often a pumping window thread looks whether a listing has ended.
constexpr std::uint32_t kEncodersLookMs = 50;
}  // namespace

void FFmpegX::WatchCoreEncoders() {
    platform::ui::WindowSystem* sys = platform::ui::WindowSystem::Current();
    if (!sys || encodersTimer_ != 0) return;
    const std::weak_ptr<bool> alive = alive_;
    encodersTimer_ = sys->SetTimer(0, 0, kEncodersLookMs, [this, alive](platform::ui::Hwnd, platform::ui::MessageId,
                                                                        std::uintptr_t, std::uint32_t) {
        const std::shared_ptr<bool> live = alive.lock();
        if (!live || !*live) return;
        TakeCoreEncoders(false);
        if (encoders_ || !encodersAhead_.Pending()) StopWatchingCoreEncoders();
    });
}

void FFmpegX::StopWatchingCoreEncoders() const {
    if (encodersTimer_ == 0) return;
    if (platform::ui::WindowSystem* sys = platform::ui::WindowSystem::Current()) sys->KillTimer(0, encodersTimer_);
    encodersTimer_ = 0;
}

void FFmpegX::BeginCoreEncoders(const ToolAnswers& answers) {
    StopWatchingCoreEncoders();
    encoders_.reset();
    encodersStamp_.reset();
    encodersAhead_.Drop();
    if (!modernFfmpeg_) return;
    try {
        if (answers.encoders.answered) {
            encoders_ = platform::tools::ParseFfmpegEncoderListing(answers.encoders.output);
            return;
        }
        encodersStamp_ = StampOfFile(s_.Core);
        encodersAhead_.StartEncoders(s_.Core, toolAnswerLimit_);
        WatchCoreEncoders();
    } catch (...) {
    }
}

void FFmpegX::TakeCoreEncoders(bool wait) const {
    if (encoders_ || !encodersAhead_.Pending() || encodersAhead_.Core() != s_.Core) return;
    if (!wait && !encodersAhead_.Ready()) return;
    StopWatchingCoreEncoders();
    const ToolAnswer listing = encodersAhead_.Take().encoders;
    // Not answered: every encoder counts as present, as without a listing.
    encoders_ = listing.answered ? platform::tools::ParseFfmpegEncoderListing(listing.output)
                                 : platform::tools::FfmpegCapabilities{};
    // Kept with the answers of the tool as it was recognised, while it still is that tool.
    if (!listing.answered || !encodersStamp_ || StampOfFile(s_.Core) != encodersStamp_) return;
    const std::string folder = ToolAnswerFolder();
    std::optional<ToolAnswers> kept = LoadToolAnswers(folder, s_.Core, *encodersStamp_);
    if (!kept) return;
    kept->encoders = listing;
    StoreToolAnswers(folder, s_.Core, *encodersStamp_, *kept);
}

const platform::tools::FfmpegCapabilities& FFmpegX::CoreEncoders() const {
    static const platform::tools::FfmpegCapabilities unknown;
    try {
        if (!encoders_ && modernFfmpeg_) {
            if (!encodersAhead_.Pending() || encodersAhead_.Core() != s_.Core) {
                encodersStamp_ = StampOfFile(s_.Core);
                encodersAhead_.StartEncoders(s_.Core, toolAnswerLimit_);
            }
            TakeCoreEncoders(true);
        }
    } catch (...) {
    }
    return encoders_ ? *encoders_ : unknown;
}

}  // namespace vyx::engine

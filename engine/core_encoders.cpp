// The encoders of the recognised core: a modern ffmpeg's, which the
// translator needs to stand in for missing ones, and MEncoder's audio and
// video codecs, which a line may need and a build may lack. They are kept
// beside the tool's other answers, so a start with an unchanged tool lists
// nothing; otherwise the listing is begun when the recognition ends, runs
// while nobody waits for it, and is read when a command line first needs it.
#include "engine/ffmpegx.h"
#include "engine/tool_answers.h"
#include "platform/ui/window_system.h"

namespace vyx::engine {

namespace {
// How often a pumping window thread looks whether a listing has ended.
constexpr std::uint32_t kEncodersLookMs = 50;
constexpr std::int32_t kMEncoderCore = 2;
}  // namespace

bool FFmpegX::ListsCoreEncoders() const { return modernFfmpeg_ || s_.CoreStatus == kMEncoderCore; }

bool FFmpegX::CoreEncodersRead() const {
    return s_.CoreStatus == kMEncoderCore ? mencoderEncoders_.has_value() : encoders_.has_value();
}

void FFmpegX::ReadCoreEncoders(const ToolAnswer& listing) const {
    // Not answered: every encoder counts as present, as without a listing.
    if (s_.CoreStatus == kMEncoderCore)
        mencoderEncoders_ = listing.answered ? platform::tools::ParseMencoderEncoderListing(listing.output)
                                             : platform::tools::MencoderCapabilities{};
    else
        encoders_ = listing.answered ? platform::tools::ParseFfmpegEncoderListing(listing.output)
                                     : platform::tools::FfmpegCapabilities{};
}

void FFmpegX::StartCoreEncoders() const {
    encodersStamp_ = StampOfFile(s_.Core);
    encodersAhead_.StartEncoders(s_.CoreStatus == kMEncoderCore
                                     ? platform::tools::MencoderEncoderListingCommand(s_.Core)
                                     : platform::tools::FfmpegEncoderListingCommand(s_.Core),
                                 toolAnswerLimit_);
}

void FFmpegX::WatchCoreEncoders() {
    platform::ui::WindowSystem* sys = platform::ui::WindowSystem::Current();
    if (!sys || encodersTimer_ != 0) return;
    const std::weak_ptr<bool> alive = alive_;
    encodersTimer_ = sys->SetTimer(0, 0, kEncodersLookMs, [this, alive](platform::ui::Hwnd, platform::ui::MessageId,
                                                                        std::uintptr_t, std::uint32_t) {
        const std::shared_ptr<bool> live = alive.lock();
        if (!live || !*live) return;
        TakeCoreEncoders(false);
        if (CoreEncodersRead() || !encodersAhead_.Pending()) StopWatchingCoreEncoders();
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
    mencoderEncoders_.reset();
    encodersStamp_.reset();
    encodersAhead_.Drop();
    if (!ListsCoreEncoders()) return;
    try {
        if (answers.encoders.answered) {
            ReadCoreEncoders(answers.encoders);
            return;
        }
        StartCoreEncoders();
        WatchCoreEncoders();
    } catch (...) {
    }
}

void FFmpegX::TakeCoreEncoders(bool wait) const {
    if (CoreEncodersRead() || !encodersAhead_.Pending() || encodersAhead_.Core() != s_.Core) return;
    if (!wait && !encodersAhead_.Ready()) return;
    StopWatchingCoreEncoders();
    const ToolAnswer listing = encodersAhead_.Take().encoders;
    ReadCoreEncoders(listing);
    // Kept with the answers of the tool as it was recognised, while it still is that tool.
    if (!listing.answered || !encodersStamp_ || StampOfFile(s_.Core) != encodersStamp_) return;
    const std::string folder = ToolAnswerFolder();
    std::optional<ToolAnswers> kept = LoadToolAnswers(folder, s_.Core, *encodersStamp_);
    if (!kept) return;
    kept->encoders = listing;
    StoreToolAnswers(folder, s_.Core, *encodersStamp_, *kept);
}

void FFmpegX::AwaitCoreEncoders() const {
    try {
        if (!CoreEncodersRead() && ListsCoreEncoders()) {
            if (!encodersAhead_.Pending() || encodersAhead_.Core() != s_.Core) StartCoreEncoders();
            TakeCoreEncoders(true);
        }
    } catch (...) {
    }
}

const platform::tools::FfmpegCapabilities& FFmpegX::CoreEncoders() const {
    static const platform::tools::FfmpegCapabilities unknown;
    if (!modernFfmpeg_) return unknown;
    AwaitCoreEncoders();
    return encoders_ ? *encoders_ : unknown;
}

const platform::tools::MencoderCapabilities& FFmpegX::CoreMencoderEncoders() const {
    static const platform::tools::MencoderCapabilities unknown;
    if (s_.CoreStatus != kMEncoderCore) return unknown;
    AwaitCoreEncoders();
    return mencoderEncoders_ ? *mencoderEncoders_ : unknown;
}

}  // namespace vyx::engine

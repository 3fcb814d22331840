#pragma once
// A scripted player for tests on the headless host: the file's facts come
// from a script keyed by path, the position follows the host's virtual clock
// times the rate while running (held at the duration at the end), and every
// call is recorded in order.
#include <map>
#include <string>
#include <vector>

#include "platform/media/media_player.h"

namespace vyx::platform::media {

struct FakeMedia {
    double duration = 10.0;
    int width = 640;
    int height = 360;
    double frameTime = 0.04;
    OpenOutcome outcome = OpenOutcome::Loaded;
    int pumpsBeforeAnswer = 1;  // pumps the open runs before it answers
    double pixelAspect = 1;     // width over height of one source pixel
};

class FakeMediaPlayer final : public MediaPlayer {
public:
    // Files not in the script fail to open.
    void Script(const std::string& path, FakeMedia media) { script_[path] = media; }

    OpenOutcome Open(const OpenRequest& request, const PumpFunction& pump) override;
    void Stop() override;
    bool Loaded() const override { return loaded_; }
    void Run() override;
    void Pause() override;
    bool Running() const override { return running_; }
    double Duration() override { return loaded_ ? media_.duration : 0; }
    double Position() override;
    bool Seek(double seconds) override;
    bool SetRate(double rate) override;
    std::int32_t Volume() const override { return volume_; }
    bool SetVolume(std::int32_t v) override;
    std::int32_t Balance() const override { return balance_; }
    bool SetBalance(std::int32_t b) override;
    int VideoWidth() const override { return loaded_ ? media_.width : 0; }
    int VideoHeight() const override { return loaded_ ? media_.height : 0; }
    double AverageTimePerFrame() const override { return loaded_ ? media_.frameTime : 0; }
    double PixelAspect() const override { return loaded_ ? media_.pixelAspect : 1; }
    void SetVideoOwner(ui::Hwnd owner, ui::Hwnd drain) override;
    bool SetVideoPosition(int left, int top, int width, int height) override;
    ui::Hwnd VideoWindow() const override { return 0; }
    bool FullScreen() const override { return fullScreen_; }
    bool SetFullScreen(bool on) override;

    // "Open <path> [hint]", "Stop", "Run", "Pause", "Seek <s>", "Rate <r>",
    // "Volume <v>", "Balance <b>", "Owner", "Position <l> <t> <w> <h>", "FullScreen <0|1>".
    const std::vector<std::string>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    const OpenRequest& LastRequest() const { return lastRequest_; }
    double Rate() const { return rate_; }

private:
    std::uint32_t Now() const;
    void Settle();  // folds the running time into the base position
    std::map<std::string, FakeMedia> script_;
    FakeMedia media_;
    OpenRequest lastRequest_;
    bool loaded_ = false;
    bool running_ = false;
    double base_ = 0;
    std::uint32_t since_ = 0;
    double rate_ = 1;
    std::int32_t volume_ = 0;
    std::int32_t balance_ = 0;
    bool fullScreen_ = false;
    std::vector<std::string> calls_;
};

}  // namespace vyx::platform::media

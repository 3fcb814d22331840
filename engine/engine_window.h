// The engine's window on its form: the control host's side of FFmpegX. It
// hands the host's lifecycle calls to the engine and has no face of its own.
#pragma once

#include "engine/ffmpegx.h"
#include "platform/ui/user_control.h"

namespace vyx::engine {

class EngineWindow : public platform::ui::UserControl {
public:
    explicit EngineWindow(FFmpegX& engine) : UserControl("VyxEngine"), engine_(engine) {}

protected:
    void InitProperties() override {
        try {
            engine_.InitProperties();
        } catch (...) {
        }
    }
    void ReadProperties(platform::ui::PropertyBag& bag) override {
        try {
            engine_.ReadProperties(bag);
        } catch (...) {
        }
    }
    void WriteProperties(platform::ui::PropertyBag& bag) override {
        try {
            engine_.WriteProperties(bag);
        } catch (...) {
        }
    }
    void Resize() override {
        try {
            engine_.Resize(static_cast<std::int32_t>(Width()), static_cast<std::int32_t>(Height()));
        } catch (...) {
        }
    }
    void Show() override {
        try {
            engine_.Show();
        } catch (...) {
        }
    }
    void Terminate() override {
        try {
            engine_.Terminate();
        } catch (...) {
        }
    }
    bool CanGetFocus() const override { return false; }

private:
    FFmpegX& engine_;
};

}  // namespace vyx::engine

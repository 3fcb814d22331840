// The program-wide state for one test: the settings in a private folder
// ($VYX_CONFIG_HOME) under a key of the test's own, and the program state and
// the variable as they were once the scope ends.
//
//   vyx::testing::ProgramStateScope program(dir.file("config"), "VYX_MainWindow_Test");
//   vyx::testing::UseMainWindowVariant(program.State());
//   program.Store("ShowTip", "否");
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/settings/registry.h"

namespace vyx::testing {

// An environment variable set (or removed, for nullopt) until the end of a scope.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        if (value) ::setenv(name_.c_str(), value->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

class ProgramStateScope {
public:
    ProgramStateScope(const std::string& configFolder, const std::string& settingsName)
        : saved_(modMain::Program()), config_("VYX_CONFIG_HOME", configFolder) {
        modMain::Program().SettingsKeyPath = modRegistry::BuildSettingsKeyPath(settingsName);
    }
    ~ProgramStateScope() { modMain::Program() = saved_; }
    ProgramStateScope(const ProgramStateScope&) = delete;
    ProgramStateScope& operator=(const ProgramStateScope&) = delete;

    modMain::ProgramState& State() const { return modMain::Program(); }
    void Store(const std::string& key, const std::string& value) const {
        modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, State().SettingsKeyPath, key, value);
    }
    // The stored value, "<none>" when there is none.
    std::string Stored(const std::string& key) const {
        return modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, State().SettingsKeyPath, key, "<none>");
    }

private:
    modMain::ProgramState saved_;
    ScopedEnv config_;
};

// The product the main-window tests run: the main variant taking video files
// with both player features, titled "VYX", before its load.
inline void UseMainWindowVariant(modMain::ProgramState& p) {
    p.ProductVariant = modMain::MainVariant;
    p.VariantFeatures.AcceptVideoFiles = true;
    p.VariantFeatures.PlayerFeatures = {true, true};
    p.WindowTitle = "VYX";
    p.DisplayName = "VYX";
    p.ExitNow = false;
    p.LoadOver = false;
    p.bSearchFileCanceled = true;
}

}  // namespace vyx::testing

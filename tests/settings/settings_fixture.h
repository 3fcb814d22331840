// A private home for each test: settings, desktop and data folders all live
// in a temp folder, and a program state per product variant.
#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/parameter_value_lists.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "panels/settings/settings_builder.h"
#include "platform/files/whole_file.h"
#include "platform/settings/settings_store.h"
#include "tests/support/codec_lists.h"
#include "tests/support/test_media.h"

namespace settings_test {

using vyx::testing::CodecLists;

// A short, fixed set of codec lists and the default for UseVariant, so the choices a row offers do
// not depend on the codecs of the machine that runs the tests.
inline CodecLists SmallCore() {
    CodecLists e;
    e.video = "COPY|LIBX264|MPEG4";
    e.audio = "COPY|AAC|LIBMP3LAME";
    e.subtitle = "COPY|SRT";
    e.formats = "AVI|MP4|MKV";
    return e;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old values are kept before the first setenv; kept later, they would be the temp
        // paths, and TearDown would restore those.
        ASSERT_FALSE(home_.path().empty());
        Keep("HOME");
        Keep("VYX_CONFIG_HOME");
        Keep("XDG_CONFIG_HOME");
        Keep("XDG_DATA_HOME");
        Keep("XDG_DESKTOP_DIR");
        ::setenv("HOME", home_.path().c_str(), 1);
        ::setenv("VYX_CONFIG_HOME", home_.file("config").c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("XDG_DESKTOP_DIR");
        UseVariant(modMain::MainVariant);
    }
    void TearDown() override {
        // A variable that was unset before is unset again, not set to an empty text, since a
        // program can tell the two apart.
        for (int i = 0; i < kept_; ++i) {
            if (saved_[i].present) ::setenv(saved_[i].name, saved_[i].value.c_str(), 1);
            else ::unsetenv(saved_[i].name);
        }
    }

    // The state the start routine makes for the variant, with lists from `core`.
    void UseVariant(std::int32_t variant, const CodecLists& core = SmallCore()) {
        // A fresh state drops what an earlier variant or a test's own edits left, so one test can
        // go through several variants.
        state_ = modMain::ProgramState{};
        state_.ProductVariant = variant;
        const modMain::VariantRow* row = modMain::FindVariantRow(variant);
        // A failure here ends UseVariant alone; the calling test goes on with the failure
        // recorded.
        ASSERT_NE(row, nullptr);
        state_.DisplayName = std::string(row->DisplayName);
        state_.SettingsKeyPath = modRegistry::BuildSettingsKeyPath(row->SettingsName);
        state_.ProcessorCount = 4;
        modMain::ApplyVariant(state_, true, [] { return std::string(); });
        lists_ = modMain::BuildParameterLists(variant == modMain::RealMediaVariant, core);
        // The context points into the fixture, so a test that edits state_ sees the change at its
        // next Rows call without another UseVariant.
        context_.State = &state_;
        context_.Lists = &lists_;
        context_.CurrentYear = [] { return 2031; };
        context_.ShortcutPresent = nullptr;
    }

    void Store(const std::string& key, const std::string& value) {
        // Writes under the path of the variant chosen last, so a test that changes variant must
        // store its values again afterwards.
        modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, state_.SettingsKeyPath, key, value);
    }
    std::string StoreFileBytes() const {
        return vyx::platform::files::ReadFileBytes(vyx::platform::settings::HiveFilePath(
                                                       vyx::platform::settings::Hive::CurrentUser))
            .value_or("<none>");
    }
    std::vector<modCore::SettingRow> Rows(std::int32_t group) const { return modCore::BuildSettingsRows(group, context_); }
    // The row with the key; fails the test when there is none.
    modCore::SettingRow Row(std::int32_t group, const std::string& key) const {
        for (const auto& r : Rows(group))
            if (r.ListKey == key) return r;
        // Recorded without ending the test, which goes on with a default row.
        ADD_FAILURE() << "no row " << key << " in group " << group;
        return {};
    }

    vyx::testing::TempDir home_;
    modMain::ProgramState state_;
    modMain::ParameterValueLists lists_;
    modCore::SettingsContext context_;

private:
    struct Saved {
        const char* name;
        bool present;
        std::string value;
    };
    void Keep(const char* name) {
        const char* v = std::getenv(name);
        saved_[kept_++] = {name, v != nullptr, v ? v : ""};
    }
    // Room for eight names, of which SetUp uses five; Keep does not check the bound, so enlarge
    // the array before keeping a ninth.
    Saved saved_[8];
    int kept_ = 0;
};

}  // namespace settings_test

// The test programs' main: what the engine keeps without $VYX_CONFIG_HOME
// (the tools' answers) goes to a folder of the run's own, never below $HOME.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/tool_answers.h"
#include "platform/settings/settings_store.h"
#include "platform/system/user_folders.h"
#include "tests/support/program_state_scope.h"

namespace {

TEST(TestMain, TheEnginesDataAndTheSettingsStayOutOfTheHomeFolder) {
    vyx::testing::ScopedEnv noConfig("VYX_CONFIG_HOME", std::nullopt);
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string data = vyx::platform::system::DataHome();
    ASSERT_FALSE(data.empty());
    EXPECT_NE(data.find("/vyx-test-home-"), std::string::npos) << data;
    EXPECT_EQ(vyx::engine::DefaultToolAnswerFolder(), data + "/vyx");
    if (!home.empty()) {
        EXPECT_NE(data.rfind(home + "/", 0), 0u) << data;
        const std::string settings = vyx::platform::settings::ConfigFolder();
        EXPECT_NE(settings.rfind(home + "/", 0), 0u) << settings;
    }
}

}  // namespace

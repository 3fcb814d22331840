// The main of every test program: the user's data and settings folders
// ($XDG_DATA_HOME, $XDG_CONFIG_HOME) point into a folder of the run's own,
// removed at the end, so what the program keeps there (the tools' answers,
// settings without $VYX_CONFIG_HOME) never lands in the real home folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (base.empty()) base = "/tmp";
    std::string folder = base + "/vyx-test-home-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        std::perror("test main: no temporary home folder");
        return 1;
    }
    const std::string data = folder + "/data", config = folder + "/config";
    std::filesystem::create_directories(data, ec);
    std::filesystem::create_directories(config, ec);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    std::filesystem::remove_all(folder, ec);
    return rc;
}

// A private temp folder per test, removed afterwards; settings go there too.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace startup_test {

// Puts a test's files and settings under one fresh folder: SetUp makes it and points
// VYX_CONFIG_HOME at its config subfolder before the test body runs, and TearDown deletes the
// tree, ignoring errors. A derived fixture that overrides SetUp must call this one before using
// dir_ or Path.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vyx-startup-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so tmpl holds the real name afterwards; a
        // failure leaves SetUp here.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        std::filesystem::create_directories(dir_ + "/config");
        ::setenv("VYX_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string dir_;
};

}  // namespace startup_test

/*
 * Lets a test without a display start its own program again under xvfb-run and take over that
 * run's exit code.
 */
#include "tests/support/xvfb_rerun.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "tests/support/test_media.h"

extern char** environ;

namespace vyx::testing {

bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

int RerunUnderXvfb(const std::string& filter) {
    if (!HaveTool("xvfb-run")) return -1;
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return -1;
    // readlink does not terminate the text; the buffer kept one byte free for this.
    self[n] = 0;
    std::string f = "--gtest_filter=" + filter;
    std::vector<char*> argv = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                               const_cast<char*>("-s"), const_cast<char*>("-screen 0 1280x1024x24"), self,
                               f.data(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xvfb-run", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0) return -1;
    // A run ended by a signal counts as 1, a failure, and not as the -1 that makes the caller
    // skip.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

std::string CurrentTestName() {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test the filter is "*", which matches every test.
    return t ? std::string(t->test_suite_name()) + "." + t->name() : std::string("*");
}

}  // namespace vyx::testing

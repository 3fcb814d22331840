/*
 * Starts the running test binary a second time with a filter and an extended environment, then
 * waits for it and reports how it ended.
 */
#include "tests/support/fresh_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vyx::testing {

int RunInFreshProcess(const std::string& filter, const std::vector<std::string>& env) {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return -1;
    self[n] = 0;
    std::string f = "--gtest_filter=" + filter;
    std::vector<char*> argv = {self, f.data(), nullptr};
    std::vector<std::string> all;
    for (char** e = environ; *e; ++e) all.emplace_back(*e);
    all.insert(all.end(), env.begin(), env.end());
    all.emplace_back("VYX_FRESH_PROCESS=1");
    std::vector<char*> envp;
    // The pointers are taken only once the list is complete, because a growing vector could move
    // its strings and leave them dangling.
    for (std::string& e : all) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, self, nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0) return -1;
    // A child killed by a signal has no exit code; it counts as 1, so a crash never passes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace vyx::testing

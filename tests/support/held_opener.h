// An opener program of the test's own that records what it was asked to open
// and its pid, then waits until the test lets it end, with the exit code the
// test gives: the caller sees an opener that is still deciding for as long as
// the test likes, with no clock involved.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/files/whole_file.h"
#include "tests/support/test_media.h"

namespace vyx::testing {

class HeldOpener {
public:
    explicit HeldOpener(const TempDir& dir)
        : program_(dir.file("held-opener")), go_(dir.file("held-opener.go")), pid_(dir.file("held-opener.pid")),
          opened_(dir.file("held-opener.arg")) {
        EXPECT_EQ(::mkfifo(go_.c_str(), 0600), 0);
        platform::files::WriteFileBytes(program_,
                                        "#!/bin/sh\nd=$(dirname \"$0\")\nprintf '%s' \"$1\" > \"$d/held-opener.arg\"\n"
                                        "echo $$ > \"$d/held-opener.pid.new\" && mv \"$d/held-opener.pid.new\" "
                                        "\"$d/held-opener.pid\"\nread code < \"$d/held-opener.go\"\nexit $code\n");
        ::chmod(program_.c_str(), 0755);
    }
    // One still waiting (a failed test never let it go) ends, so none is left behind.
    ~HeldOpener() {
        const int fd = ::open(go_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) return;  // no opener waits
        const ssize_t n = ::write(fd, "1\n", 2);
        (void)n;
        ::close(fd);
    }
    HeldOpener(const HeldOpener&) = delete;
    HeldOpener& operator=(const HeldOpener&) = delete;
    const std::string& Program() const { return program_; }
    // Lets the opener end with `code`; waits (in the FIFO's open) until it
    // has reached its wait, so call it only once it was started.
    void Release(int code) {
        const int fd = ::open(go_.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const std::string line = std::to_string(code) + "\n";
        EXPECT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        ::close(fd);
    }
    // What it was asked to open ("" before it started).
    std::string Opened() const { return platform::files::ReadFileBytes(opened_).value_or(""); }
    // Its pid once it has started, else 0.
    int Pid() const {
        const std::string text = platform::files::ReadFileBytes(pid_).value_or("");
        return text.empty() ? 0 : std::stoi(text);
    }
    // True once it is gone and reaped (a zombie still takes signal 0).
    bool Reaped() const {
        const int pid = Pid();
        return pid > 0 && ::kill(pid, 0) != 0;
    }

private:
    std::string program_, go_, pid_, opened_;
};

}  // namespace vyx::testing

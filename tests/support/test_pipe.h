// A pipe for the tests of descriptor watches: a byte written and taken, the
// writer closed (the reader's hang-up); both ends closed with it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

namespace vyx::testing {

struct TestPipe {
    int fd[2] = {-1, -1};
    TestPipe() { EXPECT_EQ(::pipe(fd), 0); }
    ~TestPipe() {
        for (int f : fd)
            if (f >= 0) ::close(f);
    }
    TestPipe(const TestPipe&) = delete;
    TestPipe& operator=(const TestPipe&) = delete;
    void Write() { EXPECT_EQ(::write(fd[1], "x", 1), 1); }
    void Drain() {
        char c;
        EXPECT_EQ(::read(fd[0], &c, 1), 1);
    }
    void CloseWriter() {
        ::close(fd[1]);
        fd[1] = -1;
    }
};

}  // namespace vyx::testing

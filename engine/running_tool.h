// The tool a job runs: one child process, or two joined by a pipe (a disc
// read by MEncoder into ffmpeg). The runner reads, stops and reaps it the
// same way; only the polite stop differs.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/process/child_process.h"
#include "platform/process/process_pipe.h"
#include "platform/process/priority.h"

namespace vyx::engine {

class RunningTool {
public:
    virtual ~RunningTool() = default;
    virtual platform::process::ReadResult Read(std::size_t maxBytes, std::chrono::milliseconds timeout) = 0;
    // Sleeps until the tool ends or the time passes; its output gathers meanwhile.
    virtual bool AwaitEnd(std::chrono::milliseconds timeout) = 0;
    // What AwaitEnd sleeps on, for a wait that also wakes for the windows.
    virtual platform::process::EndWatch EndWatched() = 0;
    // True when it has ended within the time (and is reaped).
    virtual bool Wait(std::chrono::milliseconds timeout) = 0;
    virtual void Terminate() = 0;
    virtual void Kill() = 0;
    virtual bool Running() = 0;
    virtual pid_t Pid() const = 0;
    // The process group that holds the tool and whatever it starts.
    virtual pid_t Group() const = 0;
    // How it ended, once reaped; no value while it runs.
    virtual std::optional<platform::process::ExitStatus> Exit() = 0;
    // The tool's own way to stop: the key on its input, or for a pipe SIGINT
    // to the second and SIGTERM to the first.
    virtual void AskToStop(std::string_view key) = 0;
    virtual void SetNice(int nice) = 0;
};

class SingleTool : public RunningTool {
public:
    explicit SingleTool(platform::process::ChildProcess& c) : c_(c) {}
    platform::process::ReadResult Read(std::size_t n, std::chrono::milliseconds t) override { return c_.Read(n, t); }
    bool AwaitEnd(std::chrono::milliseconds t) override { return c_.AwaitEnd(t); }
    platform::process::EndWatch EndWatched() override { return c_.EndWatched(); }
    bool Wait(std::chrono::milliseconds t) override { return c_.Wait(t).has_value(); }
    void Terminate() override { c_.Terminate(); }
    void Kill() override { c_.Kill(); }
    bool Running() override { return c_.Running(); }
    pid_t Pid() const override { return c_.Pid(); }
    pid_t Group() const override { return c_.Pid(); }
    std::optional<platform::process::ExitStatus> Exit() override { return c_.TryWait(); }
    void AskToStop(std::string_view key) override { c_.WriteInput(key); }
    void SetNice(int nice) override { platform::process::SetProcessNice(c_.Pid(), nice); }

private:
    platform::process::ChildProcess& c_;
};

class PipedTools : public RunningTool {
public:
    explicit PipedTools(platform::process::ProcessPipe& p) : p_(p) {}
    platform::process::ReadResult Read(std::size_t n, std::chrono::milliseconds t) override { return p_.Read(n, t); }
    bool AwaitEnd(std::chrono::milliseconds t) override { return p_.AwaitEnd(t); }
    platform::process::EndWatch EndWatched() override { return p_.EndWatched(); }
    bool Wait(std::chrono::milliseconds t) override { return p_.Wait(t).has_value(); }
    void Terminate() override { p_.Terminate(); }
    void Kill() override { p_.Kill(); }
    bool Running() override { return p_.Running(); }
    pid_t Pid() const override { return p_.Pid(); }
    pid_t Group() const override { return p_.FirstPid(); }
    std::optional<platform::process::ExitStatus> Exit() override { return p_.TryWait(); }
    void AskToStop(std::string_view) override { p_.Stop(); }
    void SetNice(int nice) override {
        platform::process::SetProcessNice(p_.FirstPid(), nice);
        platform::process::SetProcessNice(p_.Pid(), nice);
    }

private:
    platform::process::ProcessPipe& p_;
};

}  // namespace vyx::engine

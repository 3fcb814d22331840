// Starting a program: the child is cloned sharing our memory and runs on a
// stack inside the caller's frame until it replaces itself with the program,
// as vfork does. The caller sleeps meanwhile; nothing is mapped or sized per
// start, which a start for every job would pay.
#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <pthread.h>
#include <string>
#include <vector>

#include "platform/process/spawn.h"

extern char** environ;

namespace vyx::platform::process::detail {

namespace {

// Everything the child needs, made ready by the parent: between the clone and
// the exec the child may make system calls only (no allocation, no locks).
struct ChildPlan {
    const char* path = nullptr;
    char* const* argv = nullptr;
    char* const* envp = nullptr;
    int in = -1, out = -1, err = -1;
    pid_t group = 0;
    pid_t parent = 0;              // 0: the child may outlive its starter
    const char* folder = nullptr;  // null: ours
    sigset_t defaults{};           // reset to the default even where ignored
    volatile int error = 0;        // set by a child that could not start the program
};

// The kernel's own sigaction: the C library's would go through wrappers that
// may not run in a child sharing our memory.
struct KernelSigaction {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    std::uint64_t mask;
};

// What runs in the child is not instrumented: the sanitizers' bookkeeping
// would write into memory the parent goes on using.
#define VYX_CHILD_CODE __attribute__((no_sanitize("address", "undefined"), always_inline)) inline

VYX_CHILD_CODE long Call(long number, long a = 0, long b = 0, long c = 0, long d = 0) {
    return ::syscall(number, a, b, c, d);
}

// Standard descriptor `target` reads or writes `fd`; a descriptor already in
// place only loses its close-on-exec flag.
VYX_CHILD_CODE bool PlaceDescriptor(int fd, int target) {
    if (fd == target) return Call(SYS_fcntl, fd, F_SETFD, 0) == 0;
    return Call(SYS_dup2, fd, target) == target;
}

[[noreturn]] VYX_CHILD_CODE void Fail(ChildPlan* plan) {
    plan->error = errno != 0 ? errno : ECHILD;
    ::syscall(SYS_exit, 127);
    __builtin_unreachable();
}

__attribute__((no_sanitize("address", "undefined"))) int ChildMain(void* argument) {
    auto* plan = static_cast<ChildPlan*>(argument);
    // Our handlers live in memory the program will not have; the signals the
    // tools expect at their default are reset whatever we did with them.
    for (int sig = 1; sig < _NSIG; ++sig) {
        if (sig == SIGKILL || sig == SIGSTOP || sig == 32 || sig == 33) continue;  // 32, 33: the threads library's
        KernelSigaction now{};
        const bool reset = sigismember(&plan->defaults, sig) == 1;
        if (!reset) {
            if (Call(SYS_rt_sigaction, sig, 0, reinterpret_cast<long>(&now), 8) != 0) continue;
            if (now.handler == SIG_DFL || now.handler == SIG_IGN) continue;
        }
        KernelSigaction dfl{};
        dfl.handler = SIG_DFL;
        Call(SYS_rt_sigaction, sig, reinterpret_cast<long>(&dfl), 0, 8);
    }
    if (Call(SYS_setpgid, 0, plan->group) != 0) Fail(plan);
    if (plan->parent != 0) {
        // The signal comes when the starting thread ends; a starter gone
        // before this call (a kill while we were cloned) is seen as a new
        // parent.
        if (Call(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL) != 0) Fail(plan);
        if (Call(SYS_getppid) != plan->parent) ::syscall(SYS_exit, 127);
    }
    if (!PlaceDescriptor(plan->in, 0) || !PlaceDescriptor(plan->out, 1) || !PlaceDescriptor(plan->err, 2))
        Fail(plan);
    if (Call(SYS_close_range, 3, ~0U, 0) != 0) {
        for (int fd = 3; fd < 4096; ++fd) Call(SYS_close, fd);
    }
    if (plan->folder && Call(SYS_chdir, reinterpret_cast<long>(plan->folder)) != 0) Fail(plan);
    const std::uint64_t none = 0;
    Call(SYS_rt_sigprocmask, SIG_SETMASK, reinterpret_cast<long>(&none), 0, 8);
    Call(SYS_execve, reinterpret_cast<long>(plan->path), reinterpret_cast<long>(plan->argv),
         reinterpret_cast<long>(plan->envp));
    Fail(plan);
}

// A program file we may run.
bool Runnable(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A name without a separator is looked for along our PATH, as a shell does;
// "" and the error when it is nowhere.
std::string FindProgram(const std::string& name, int& error) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    const std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    error = ENOENT;
    for (std::size_t at = 0; at <= dirs.size();) {
        std::size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = end > at ? dirs.substr(at, end - at) : ".";
        const std::string candidate = dir + "/" + name;
        if (Runnable(candidate)) return candidate;
        if (::access(candidate.c_str(), F_OK) == 0) error = EACCES;
        at = end + 1;
    }
    return {};
}

}  // namespace

int Spawn(const std::vector<std::string>& args, int in, int out, int err, pid_t group, const SpawnOptions& options,
          pid_t& pid) {
    if (args.empty() || args[0].empty()) return ENOENT;
    int missing = 0;
    const std::string program = FindProgram(args[0], missing);
    if (program.empty()) return missing;

    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Our own environment as it stands needs no copy.
    std::vector<std::string> envs;
    std::vector<char*> envp;
    if (!options.environment.empty()) {
        envs = Environment(options);
        for (std::string& e : envs) envp.push_back(e.data());
        envp.push_back(nullptr);
    }

    ChildPlan plan;
    plan.path = program.c_str();
    plan.argv = argv.data();
    plan.envp = options.environment.empty() ? environ : envp.data();
    plan.in = in;
    plan.out = out;
    plan.err = err;
    plan.group = group;
    plan.parent = options.endWithStarter ? ::getpid() : 0;
    plan.folder = options.workingFolder.empty() ? nullptr : options.workingFolder.c_str();
    sigemptyset(&plan.defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&plan.defaults, sig);

    // No handler of ours may run in the child before it has reset them.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    // The child's stack, in our frame: we sleep until it has started the
    // program or failed, and its few calls need little room.
    alignas(64) char stack[32 * 1024];
    int rc = 0;
    const pid_t child = ::clone(ChildMain, stack + sizeof stack, CLONE_VM | CLONE_VFORK | SIGCHLD, &plan);
    if (child < 0) {
        rc = errno;
    } else if (plan.error != 0) {
        // It ended without the program: reaped here, its reason ours.
        rc = plan.error;
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    } else {
        pid = child;
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return rc;
}

}  // namespace vyx::platform::process::detail

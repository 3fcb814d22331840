/*
 * Opens a list of shared libraries on first demand and looks up the functions wanted from them, or
 * tells why that is not possible. Load runs LoadNow once, which takes the names, opens them
 * through OpenLibraries and fills the address table through FindFunction. Problem answers from
 * that outcome once there is one, and until then searches the loader's folders for the files. The
 * outcome is final: a failed load is not tried again.
 */
#include "platform/system/late_library.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/runtime/vb.h"

namespace vyx::platform::system {
namespace late_library {
namespace {

// The folders the dynamic loader looks in for a bare name, in its order:
// LD_LIBRARY_PATH, the folders of /etc/ld.so.conf.d, the system's own
// (the C library's folder among them).
std::vector<std::string> LoaderFolders() {
    // LibraryFileProblem asks just whether some folder holds the file, so repeated folders, or
    // conf.d files in the order readdir gives them, do not change its answer.
    std::vector<std::string> out;
    auto split = [&](const std::string& list) {
        std::size_t at = 0;
        while (at <= list.size()) {
            // Empty parts are skipped: "/a::/b" gives /a and /b.
            const std::size_t end = list.find_first_of(":;", at);
            const std::string d = list.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (!d.empty()) out.push_back(d);
            if (end == std::string::npos) break;
            at = end + 1;
        }
    };
    if (const char* p = std::getenv("LD_LIBRARY_PATH")) split(p);
    std::ifstream conf("/etc/ld.so.conf");
    std::vector<std::string> confFiles;
    for (std::string line; std::getline(conf, line);)
        if (line.rfind("include ", 0) != 0 && !line.empty() && line[0] == '/') out.push_back(line);
    // The conf.d files name one folder a line.
    if (DIR* d = ::opendir("/etc/ld.so.conf.d")) {
        while (dirent* e = ::readdir(d)) {
            const std::string f = e->d_name;
            if (f.size() > 5 && f.compare(f.size() - 5, 5, ".conf") == 0) confFiles.push_back("/etc/ld.so.conf.d/" + f);
        }
        ::closedir(d);
    }
    for (const std::string& f : confFiles) {
        std::ifstream in(f);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] == '/') out.push_back(line);
    }
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&::malloc), &info) && info.dli_fname) {
        std::string libc = info.dli_fname;
        if (const auto slash = libc.rfind('/'); slash != std::string::npos) {
            const std::string dir = libc.substr(0, slash);
            out.push_back(dir);
            // A C library found in /lib/x86_64-linux-gnu adds /usr/lib/x86_64-linux-gnu as well; a
            // folder already under /usr/ is not prefixed again.
            if (dir.rfind("/usr/", 0) != 0) out.push_back("/usr" + dir);
        }
    }
    for (const char* d : {"/lib", "/usr/lib", "/usr/local/lib"}) out.push_back(d);
    return out;
}

bool IsFile(const std::string& p) {
    struct stat st {};
    // stat follows symbolic links, so a versioned library name that links to the real file counts.
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace
}  // namespace late_library

std::vector<std::string> LibraryNames(const char* variable, std::vector<std::string> builtIn) {
    const char* v = std::getenv(variable);
    if (!v || !*v) return builtIn;
    std::vector<std::string> out;
    for (std::string& name : vb::Split(v, ":"))
        if (!name.empty()) out.push_back(std::move(name));
    return out;
}

bool OpenLibraries(const std::vector<std::string>& names, std::vector<void*>& handles, std::string& problem) {
    for (const std::string& name : names) {
        // RTLD_NOW makes unresolved symbols fail here, where the reason can be reported, instead
        // of at a later call. RTLD_LOCAL keeps the library's symbols out of the global scope.
        void* h = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char* why = ::dlerror();
            problem = why ? why : name + ": cannot be loaded";
            return false;
        }
        handles.push_back(h);
    }
    return true;
}

// A lookup by handle searches that library and its dependencies, so it does not find the program's
// own forwarding definition of the same name.
void* FindFunction(const std::vector<void*>& handles, const char* function) {
    for (void* h : handles)
        if (void* p = ::dlsym(h, function)) return p;
    return nullptr;
}

std::string LibraryFileProblem(const std::string& name) {
    const std::string missing = name + ": cannot open shared object file";
    if (name.find('/') != std::string::npos) return late_library::IsFile(name) ? "" : missing;
    for (const std::string& d : late_library::LoaderFolders())
        if (late_library::IsFile(d + "/" + name)) return "";
    return missing;
}

LateLibraries::LateLibraries(NameList names, std::vector<const char*> functions)
    : names_(names), functions_(std::move(functions)) {}

bool LateLibraries::Load() {
    // call_once makes other threads wait until LoadNow is done, so ok_ and the addresses are
    // complete when they are read after it.
    std::call_once(once_, [this] { LoadNow(); });
    return ok_;
}

void LateLibraries::LoadNow() {
    const std::vector<std::string> names = names_();
    std::vector<void*> handles;
    if (OpenLibraries(names, handles, problem_)) {
        bool all = true;
        for (const char* fn : functions_) {
            // A missing function still takes its place as nullptr, which keeps addresses_[i] in
            // step with functions_[i]. The first one missing is the one reported.
            addresses_.push_back(FindFunction(handles, fn));
            if (!addresses_.back() && all) {
                all = false;
                problem_ = vb::Join(names, ", ") + ": " + fn + " is missing";
            }
        }
        ok_ = all;
    }
    // Set last: Problem does not go through once_, and reads ok_ and problem_ only after it has
    // seen this flag.
    tried_ = true;
}

std::string LateLibraries::Problem() const {
    if (tried_) return ok_ ? "" : problem_;
    for (const std::string& name : names_())
        if (std::string why = LibraryFileProblem(name); !why.empty()) return why;
    return "";
}

}  // namespace vyx::platform::system

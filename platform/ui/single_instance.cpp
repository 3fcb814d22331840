#include "platform/ui/single_instance.h"

#include "platform/text/hex_digits.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>

namespace vyx::platform::ui {

namespace {

constexpr int kIoTimeoutMs = 3000;
// A busy instance takes hand-overs only when its message loop next pumps.
constexpr int kReceiptTimeoutMs = 10000;

bool Exists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}

// Waits for `events` on fd; false on time-out or error.
bool WaitFd(int fd, short events, int ms) {
    pollfd p{fd, events, 0};
    for (;;) {
        int r = ::poll(&p, 1, ms);
        if (r > 0) return true;
        if (r == 0) return false;
        if (errno != EINTR) return false;
    }
}

bool WriteAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        if (!WaitFd(fd, POLLOUT, kIoTimeoutMs)) return false;
        ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
        if (w < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool ReadAll(int fd, char* data, std::size_t n) {
    while (n > 0) {
        if (!WaitFd(fd, POLLIN, kIoTimeoutMs)) return false;
        ssize_t r = ::recv(fd, data, n, 0);
        if (r == 0) return false;
        if (r < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        data += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

bool MakeAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A connected socket to a listening instance; -1 when nobody listens.
int ConnectTo(const std::string& path, bool& refused) {
    refused = false;
    sockaddr_un addr;
    if (!MakeAddress(path, addr)) return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
    int e = errno;
    if (e == EAGAIN || e == EINPROGRESS) {
        // The listener's backlog is full: it is alive but busy.
        if (WaitFd(fd, POLLOUT, kIoTimeoutMs)) {
            int err = 0;
            socklen_t len = sizeof err;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0) return fd;
        }
        ::close(fd);
        return -2;
    }
    ::close(fd);
    refused = e == ECONNREFUSED || e == ENOENT;
    return -1;
}

}  // namespace

std::string DefaultInstanceId(const std::string& programName, int major, int minor) {
    return programName + std::to_string(major) + std::to_string(minor);
}

namespace {

// The encoded form: the mark, then every argument after a blank, each byte
// that could be taken for a separator, a quote or a line end as %XX.
constexpr char kEncodedMark = '*';

bool NeedsEncoding(const std::string& a) {
    if (!a.empty() && (a.front() == ' ' || a.back() == ' ')) return true;  // the quoted form trims pieces
    for (unsigned char c : a)
        if (c == '"' || c < 0x20 || c == 0x7F) return true;
    return false;
}

std::string Encoded(const std::string& a) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : a) {
        if (c == '%' || c == '"' || c <= 0x20 || c == 0x7F) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Decoded(std::string_view piece) {
    std::string out;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const int hi = piece[i] == '%' && i + 2 < piece.size() ? text::HexDigitValue(piece[i + 1]) : -1;
        const int lo = hi >= 0 ? text::HexDigitValue(piece[i + 2]) : -1;
        if (lo >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += piece[i];
        }
    }
    return out;
}

// The encoded pieces of an encoded text, as they stand.
std::vector<std::string_view> EncodedPieces(std::string_view text) {
    std::vector<std::string_view> out;
    text.remove_prefix(1);
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        if (blank != 0) out.push_back(text.substr(0, blank));
        if (blank == std::string_view::npos) break;
        text.remove_prefix(blank + 1);
    }
    return out;
}

}  // namespace

std::string CommandTextFromArgs(const std::vector<std::string>& args, const std::string& cwd) {
    std::vector<std::string> names;
    bool encode = false;
    for (auto a : args) {
        // Every name is resolved here: the receiving instance works in a
        // folder of its own. Options stay words.
        if (!a.empty() && a[0] != '/' && !cwd.empty()) {
            std::string rel = a;
            while (rel.size() > 2 && rel.compare(0, 2, "./") == 0) rel.erase(0, 2);
            std::string full = cwd + (cwd.back() == '/' ? "" : "/") + rel;
            if (Exists(full) || a[0] != '-') a = full;
        }
        encode = encode || NeedsEncoding(a);
        names.push_back(std::move(a));
    }
    std::string out;
    if (encode) {
        out += kEncodedMark;
        for (const std::string& a : names) out += ' ' + Encoded(a);
        return out;
    }
    for (const std::string& a : names) {
        if (!out.empty()) out += ' ';
        out += '"' + a + '"';
    }
    return out;
}

std::optional<std::vector<std::string>> EncodedCommandArgs(const std::string& text) {
    if (text.empty() || text.front() != kEncodedMark) return std::nullopt;
    std::vector<std::string> out;
    for (std::string_view piece : EncodedPieces(text)) out.push_back(Decoded(piece));
    return out;
}

std::vector<std::string> HandOverParts(const std::string& text, std::size_t limit) {
    if (limit == 0) limit = 1;
    if (text.size() <= limit) return {text};
    if (text.front() == kEncodedMark) {
        // Between encoded arguments, each part with its own mark; no
        // argument is longer than a part (a file name never is).
        std::vector<std::string> parts;
        std::string part;
        for (std::string_view piece : EncodedPieces(text)) {
            if (!part.empty() && part.size() + 1 + piece.size() > limit) parts.push_back(std::exchange(part, {}));
            if (part.empty()) part = std::string(1, kEncodedMark);
            part.append(" ").append(piece);
        }
        if (!part.empty()) parts.push_back(std::move(part));
        return parts;
    }
    static const std::string sep = "\" \"";
    std::vector<std::string> pieces;
    for (std::size_t at = 0;;) {
        std::size_t next = text.find(sep, at);
        if (next == std::string::npos) {
            pieces.push_back(text.substr(at));
            break;
        }
        pieces.push_back(text.substr(at, next - at));
        at = next + sep.size();
    }
    // Each part in quotation marks of its own, as a whole command text.
    auto quoted = [](const std::string& p) {
        std::string q = !p.empty() && p.front() == '"' ? p : '"' + p;
        if (q.size() < 2 || q.back() != '"') q.push_back('"');
        return q;
    };
    std::vector<std::string> parts;
    std::string part;
    auto flush = [&] {
        if (!part.empty()) parts.push_back(quoted(part));
        part.clear();
    };
    for (std::string& piece : pieces) {
        // A piece longer than a part on its own (no file name is) is cut.
        while (piece.size() + 2 > limit && limit > 2) {
            flush();
            part = piece.substr(0, limit - 2);
            flush();
            piece.erase(0, limit - 2);
        }
        if (!part.empty() && part.size() + sep.size() + piece.size() + 2 > limit) flush();
        if (!part.empty()) part += sep;
        part += piece;
    }
    flush();
    return parts;
}

std::string SessionDisplay() {
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return "";
}

std::string DisplayFileTag(const std::string& display) {
    std::string d = display;
    // ":1.0" and ":1" are the same X server.
    if (auto colon = d.rfind(':'); colon != std::string::npos) {
        auto dot = d.find('.', colon);
        if (dot != std::string::npos && dot + 1 < d.size() &&
            d.find_first_not_of("0123456789", dot + 1) == std::string::npos)
            d.erase(dot);
    }
    std::string tag;
    for (unsigned char c : d) tag += std::isalnum(c) || c == '.' || c == '-' ? static_cast<char>(c) : '_';
    constexpr std::size_t kMaxTag = 40;  // the socket path has room for 107 bytes
    if (tag.size() > kMaxTag) {
        std::uint32_t h = 2166136261u;  // FNV-1a of the whole name keeps long names apart
        for (unsigned char c : display) h = (h ^ c) * 16777619u;
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", h);
        tag = tag.substr(tag.size() - (kMaxTag - 9)) + "-" + hex;
    }
    return tag;
}

namespace {

// A folder of this user's own that nobody else can open; with `followLink`
// false the name itself must be the folder, not a link to one.
bool PrivateFolder(const std::string& dir, bool followLink) {
    struct stat st {};
    int r = followLink ? ::stat(dir.c_str(), &st) : ::lstat(dir.c_str(), &st);
    return r == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0077) == 0;
}

}  // namespace

std::string InstanceRuntimeFolder() {
    // The session's runtime folder is the user's own by definition; a value
    // that is not is ignored.
    if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x && PrivateFolder(x, true)) return x;
    std::string dir = "/tmp/vyx-" + std::to_string(::getuid());
    ::mkdir(dir.c_str(), 0700);
    struct stat st {};
    if (::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0077) != 0)
        ::chmod(dir.c_str(), 0700);  // ours, but left open by someone: closed again
    return PrivateFolder(dir, false) ? dir : "";
}

SingleInstance::SingleInstance(std::string instanceId, std::string folder, std::string display)
    : id_(std::move(instanceId)), folder_(std::move(folder)), display_(std::move(display)) {
    if (folder_.empty() || id_.empty()) return;
    const std::string tag = DisplayFileTag(display_);
    path_ = folder_ + "/" + id_ + (tag.empty() ? "" : "-" + tag) + ".instance";
}

SingleInstance::~SingleInstance() {
    alive_.reset();  // handlers still running see the object gone
    // The watch goes before the socket closes, window or no window.
    if (sys_ && watch_) sys_->UnwatchDescriptor(watch_);
    if (sys_ && hidden_ && sys_->IsWindow(hidden_) && hook_) sys_->RemoveHook(hidden_, hook_);
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        // Only our own socket goes; a successor may have taken the name over.
        ::unlink(path_.c_str());
    }
}

SingleInstance::Role SingleInstance::Claim(const std::string& commandText) {
    if (role_ != Role::Undecided) return role_;
    sockaddr_un addr;
    if (!MakeAddress(path_, addr)) return role_ = Role::Alone;

    // Everything between the test for a running instance and listen() happens
    // under one lock, so two starts at once leave exactly one listener, and
    // a socket nobody listens on is stale.
    std::string lockPath = path_ + ".lock";
    int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    bool locked = false;
    if (lockFd >= 0) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!(locked = ::flock(lockFd, LOCK_EX | LOCK_NB) == 0) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto unlock = [&] {
        if (lockFd >= 0) {
            if (locked) ::flock(lockFd, LOCK_UN);
            ::close(lockFd);
            lockFd = -1;
        }
    };

    bool refused = false;
    int fd = ConnectTo(path_, refused);
    if (fd == -2) {
        unlock();
        return role_ = Role::Second;  // alive but not taking anything: the hand-over is lost
    }
    if (fd >= 0) {
        unlock();
        // One frame per part, each answered by a receipt: a text too long
        // for one frame goes over whole, in parts cut between arguments.
        received_ = true;
        for (const std::string& part : HandOverParts(commandText, kMaxHandOver)) {
            const auto n = static_cast<std::uint32_t>(part.size());
            unsigned char head[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                     static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
            char ack = 0;
            if (!WriteAll(fd, reinterpret_cast<char*>(head), 4) || !WriteAll(fd, part.data(), n) ||
                !WaitFd(fd, POLLIN, kReceiptTimeoutMs) || !ReadAll(fd, &ack, 1) || ack != 'K') {
                received_ = false;
                break;
            }
        }
        ::close(fd);
        return role_ = Role::Second;
    }

    // Nobody listens: a stale socket of a crashed instance, or none at all.
    ::unlink(path_.c_str());
    int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) {
        unlock();
        return role_ = Role::Alone;
    }
    mode_t old = ::umask(0077);
    bool bound = ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::umask(old);
    if (!bound || ::listen(s, 64) != 0) {
        ::close(s);
        unlock();
        return role_ = Role::Alone;
    }
    listenFd_ = s;
    unlock();
    return role_ = Role::First;
}

bool SingleInstance::Attach(WindowSystem& sys, Hwnd hidden) {
    if (!sys.IsWindow(hidden)) return false;
    sys_ = &sys;
    hidden_ = hidden;
    instanceMessage_ = sys.RegisterWindowMessage("PREV_INSTANCE");
    nextMessage_ = sys.RegisterWindowMessage("VYX_NEXT_HANDOVER");
    std::weak_ptr<bool> alive = alive_;
    hook_ = sys.AddHook(hidden, [this, alive](Hwnd h, MessageId m, WParam w, LParam l, const NextProc& next) -> LResult {
        if (alive.expired()) return next(h, m, w, l);
        if (m == nextMessage_) {
            DeliverNext();
            return 0;
        }
        LResult r = next(h, m, w, l);
        if (m == instanceMessage_ && !alive.expired() && awaiting_) {
            awaiting_ = false;
            // The next hand-over waits until the hooks outside this one read this one.
            if (!queue_.empty() && sys_->IsWindow(hidden_)) sys_->PostMessage(hidden_, nextMessage_);
        }
        return r;
    });
    // The message loop watches the socket: a start that hands over wakes
    // it, and nothing else does.
    if (listenFd_ >= 0)
        watch_ = sys.WatchDescriptor(listenFd_, POLLIN, [this, alive] {
            if (!alive.expired()) Poll();
        });
    DeliverNext();
    return true;
}

void SingleInstance::ReadConnection(int fd) {
    // Frames until the sender closes; each one read whole is kept and answered.
    for (;;) {
        unsigned char head[4];
        if (!ReadAll(fd, reinterpret_cast<char*>(head), 4)) return;
        std::uint32_t n = head[0] | (head[1] << 8) | (head[2] << 16) | (static_cast<std::uint32_t>(head[3]) << 24);
        if (n > kMaxHandOver) return;
        std::string text(n, '\0');
        if (n && !ReadAll(fd, text.data(), n)) return;
        queue_.push_back(std::move(text));
        char ack = 'K';
        if (!WriteAll(fd, &ack, 1)) return;
    }
}

void SingleInstance::Poll() {
    if (listenFd_ < 0) return;
    for (;;) {
        int c = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) break;
        ReadConnection(c);
        ::close(c);
    }
    if (!awaiting_) DeliverNext();
}

void SingleInstance::DeliverNext() {
    if (!sys_ || !sys_->IsWindow(hidden_) || awaiting_ || queue_.empty()) return;
    std::string text = std::move(queue_.front());
    queue_.pop_front();
    awaiting_ = true;
    // An empty hand-over leaves the window text alone, as the sender's side does.
    if (!text.empty()) sys_->SetWindowText(hidden_, text);
    sys_->PostMessage(hidden_, instanceMessage_, 0, 0);
}

}  // namespace vyx::platform::ui

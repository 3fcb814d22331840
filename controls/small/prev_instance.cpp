/*
 * Hands this start's command text to an instance that already runs, or takes that role and
 * receives the texts of later starts. The constructor hooks a hidden window for one registered
 * message; PrevInstanceCheck marks the window with the instance id, searches the top-level windows
 * for another one marked alike, and then asks the transport. A received text goes from the
 * window's text to ParseCommandText, which sorts it and raises the event, or waits in pending_
 * until SetReady(true) replays it. Sender and receiver rely on the text being set before the
 * message is posted.
 */
#include "controls/small/prev_instance.h"

#include <sys/stat.h>

#include "app/build_values.h"
#include "app/diagnostics_log.h"
#include "platform/runtime/vb.h"
#include "platform/system/system_info.h"

namespace vyx::controls {

namespace {

constexpr int kOnPrevInstanceMessage = 1;  // the owner's last routine
constexpr int kFindInstanceWindow = 2;

// Without a slash, npos + 1 wraps to 0 and the whole string is the name. "/opt/tool.bin" gives
// "tool", "a.b.c" gives "a.b", and ".tool" stays whole because its dot comes first.
std::string FileTitle(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    auto dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string RemoveQuotes(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '"') out += c;
    return out;
}

}  // namespace

std::string clsPrevInstance::DefaultId() {
    std::string name = FileTitle(platform::system::ProgramFilePath());
    if (name.empty()) name = "vyx";
    return ui::DefaultInstanceId(name, modMain::kVersionMajor, modMain::kVersionMinor);
}

clsPrevInstance::clsPrevInstance(std::string ownCommandText, std::string socketFolder)
    : ownCommand_(std::move(ownCommandText)), socketFolder_(std::move(socketFolder)) {
    // The routines hold a weak reference as well as this, so a call that arrives during or after
    // destruction sees the flag gone or does no work with a dead object.
    std::weak_ptr<bool> alive = alive_;
    routines_.hookRoutines[kOnPrevInstanceMessage] = [this, alive](bool b, bool& h, ui::LResult& r, ui::Hwnd w,
                                                                   ui::MessageId m, ui::WParam wp, ui::LParam lp,
                                                                   std::int32_t& u) {
        if (!alive.expired()) OnPrevInstanceMessage(b, h, r, w, m, wp, lp, u);
    };
    routines_.callbackRoutines[kFindInstanceWindow] = [this, alive](const std::vector<std::intptr_t>& a) {
        return alive.expired() ? std::intptr_t{0} : FindInstanceWindow(static_cast<ui::Hwnd>(a[0]), a[1]);
    };
    // The machinery keeps a pointer to routines_, not a copy. routines_ is declared before stubs_
    // and therefore outlives it.
    stubs_ = std::make_unique<StubMachinery>(
        "clsPrevInstance", [](std::string_view line) { modMain::WriteDiagnosticsLog(line, true); }, &routines_);

    if (ui::WindowSystem* sys = ui::WindowSystem::Current()) {
        ui::CreateParams p;
        p.className = "STATIC";  // never shown, a top-level window the search walks over
        instanceWindow_ = sys->CreateWindow(p);
        instanceMessage_ = sys->RegisterWindowMessage("PREV_INSTANCE");
        if (stubs_->ssc_Subclass(instanceWindow_, 0, kOnPrevInstanceMessage))
            stubs_->ssc_WatchMessage(instanceWindow_, instanceMessage_, HOOK_AFTER);
    }
    // Queued like a received text and ahead of all of them, so the first SetReady(true) reports
    // this process's own arguments first.
    if (!ownCommand_.empty()) pending_.push_back(ownCommand_);
}

clsPrevInstance::~clsPrevInstance() {
    *alive_ = false;
    // Hook and transport both use the hidden window, so they are let go before it is destroyed.
    stubs_->ssc_ReleaseAll();
    stubs_->scb_ReleaseAll();
    transport_.reset();
    if (ui::WindowSystem* sys = ui::WindowSystem::Current(); sys && sys->IsWindow(instanceWindow_))
        sys->DestroyWindow(instanceWindow_);
}

ui::Hwnd clsPrevInstance::PrevInstanceCheck(const std::string& sAppID, const std::string& sCommand) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys) return 0;
    instanceId_ = sAppID.empty() ? DefaultId() : sAppID;
    // The property's value is the window's own handle, which is what FindInstanceWindow compares
    // with. It is set before the search, so that another instance searching at a later moment can
    // find this one.
    sys->SetProp(instanceWindow_, instanceId_, instanceWindow_);
    const std::string& text = sCommand.empty() ? ownCommand_ : sCommand;

    // Cleared on each check, or a window found by an earlier call would be taken for a new result.
    foundWindow_ = 0;
    if (const CallbackStub* enumerate = stubs_->scb_SetCallbackAddr(2, kFindInstanceWindow)) {
        // The callback answers -1 to go on and 0 to stop, in the manner of a window enumeration. A
        // stub that is no longer valid also answers 0 and ends the walk.
        for (ui::Hwnd h : sys->TopLevelWindows())
            if ((*enumerate)({h, 0}) == 0) break;
    }
    if (foundWindow_ != 0) {
        // The text goes first because the receiver reads it when it handles the posted message.
        if (!text.empty()) sys->SetWindowText(foundWindow_, text);
        sys->PostMessage(foundWindow_, instanceMessage_, 0, 0);
        handOverReceived_ = true;  // the window's text is set before this returns
        return foundWindow_;
    }

    // Another process: the transport's claim is atomic and reads every hand-over whole.
    if (!transport_) {
        transport_ = socketFolder_.empty() ? std::make_unique<ui::SingleInstance>(instanceId_)
                                           : std::make_unique<ui::SingleInstance>(instanceId_, socketFolder_);
    }
    switch (transport_->Claim(text)) {
    case ui::SingleInstance::Role::Second: handOverReceived_ = transport_->Received(); return -1;
    // From here on, hand-overs from other processes are directed at the hidden window, the same
    // place where the search within one window system delivers them.
    case ui::SingleInstance::Role::First: transport_->Attach(*sys, instanceWindow_); return 0;
    default: return 0;
    }
}

std::string clsPrevInstance::Display() const {
    return transport_ ? transport_->Display() : ui::SessionDisplay();
}

std::intptr_t clsPrevInstance::FindInstanceWindow(ui::Hwnd hWnd, std::intptr_t) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    // This object's own window carries the property as well, so it is ruled out by handle.
    if (sys && sys->GetProp(hWnd, instanceId_) == hWnd && hWnd != instanceWindow_) {
        foundWindow_ = hWnd;
        return 0;
    }
    return -1;
}

std::string clsPrevInstance::ReadInstanceWindowText() const {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    return sys ? sys->GetWindowText(instanceWindow_) : std::string();
}

void clsPrevInstance::OnPrevInstanceMessage(bool, bool&, ui::LResult&, ui::Hwnd, ui::MessageId uMsg, ui::WParam,
                                            ui::LParam, std::int32_t&) {
    if (uMsg != instanceMessage_) return;
    std::string text = vb::Trim(ReadInstanceWindowText());
    // Cleared once read, so that a later message sent without a text does not repeat the old
    // command.
    if (ui::WindowSystem* sys = ui::WindowSystem::Current()) sys->SetWindowText(instanceWindow_, "");
    if (ready_) {
        ParseCommandText(text);
        return;
    }
    if (!text.empty()) pending_.push_back(text);
    List empty;
    std::string none;
    bool notReady = false;
    // The handler gets a local false and one shared empty list; what it writes there is dropped,
    // and the real text stays in pending_ for the replay.
    PrevInstance(none, notReady, empty, empty, empty);
}

void clsPrevInstance::ParseCommandText(const std::string& text) {
    List files, folders, parameters;
    std::string command;
    if (!text.empty()) {
        command = text;
        const std::optional<List> encoded = ui::EncodedCommandArgs(text);
        // The plain form is cut between the arguments: "/a/x" "/a/y z" becomes "/a/x and /a/y z",
        // each with one stray outer mark that RemoveQuotes takes off. The cut keeps the blank
        // inside the second name.
        for (const std::string& raw : encoded ? *encoded : vb::Split(text, "\" \"")) {
            // An encoded argument is the name exactly as it was given.
            std::string piece = encoded ? raw : vb::Trim(RemoveQuotes(raw));
            if (piece.empty()) continue;
            struct stat st {};
            bool found = ::stat(piece.c_str(), &st) == 0;
            if (!found && !encoded) {
                // Names here may hold a quotation mark of their own: only the
                // marks around the piece belong to the command text.
                std::string outer = vb::Trim(raw);
                if (!outer.empty() && outer.front() == '"') outer.erase(0, 1);
                if (!outer.empty() && outer.back() == '"') outer.pop_back();
                if (outer != piece && !outer.empty() && ::stat(outer.c_str(), &st) == 0) {
                    piece = outer;
                    found = true;
                }
            }
            if (found) {
                // Folders are reported with exactly one slash added where none ends the name:
                // "/a/docs" becomes "/a/docs/", and "/a/docs/" stays as it is.
                if (S_ISDIR(st.st_mode)) folders.push_back(piece.back() == '/' ? piece : piece + "/");
                else files.push_back(piece);
            } else {
                // Something that names no existing path is taken as words: "-v  fast" gives "-v"
                // and "fast", the empty piece between the two blanks being dropped.
                for (const std::string& word : vb::Split(piece, " "))
                    if (std::string w = vb::Trim(word); !w.empty()) parameters.push_back(w);
            }
        }
    }
    // The event passes its arguments by reference, so handlers get a copy and cannot change ready_
    // this way.
    bool ready = ready_;
    PrevInstance(command, ready, files, folders, parameters);
}

void clsPrevInstance::SetReady(bool v) {
    ready_ = v;
    if (!v) return;
    // Handlers may pump and receive more; take the queue first.
    List queued = std::move(pending_);
    pending_.clear();
    std::weak_ptr<bool> alive = alive_;
    for (const std::string& text : queued) {
        ParseCommandText(text);
        // A handler may destroy this object. The loop's own variables survive that, but the next
        // ParseCommandText would not.
        if (alive.expired()) return;
    }
}

void clsPrevInstance::ShowForm(ui::Hwnd frmClient) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys || !sys->IsWindow(frmClient)) return;
    if (sys->IsIconic(frmClient)) sys->ShowWindow(frmClient, ui::SW_RESTORE);
    sys->ShowWindow(frmClient, ui::SW_SHOWNORMAL);
    sys->SetForegroundWindow(frmClient);
}

std::size_t CommandTextItems(const std::string& text) {
    if (const std::optional<std::vector<std::string>> encoded = ui::EncodedCommandArgs(text)) return encoded->size();
    std::size_t n = 0;
    // Uses the same cut as ParseCommandText but counts arguments, not words: "/a/x" "-v fast"
    // counts 2, even if the second is later reported as two parameters.
    for (const std::string& raw : vb::Split(text, "\" \""))
        if (!vb::Trim(RemoveQuotes(raw)).empty()) ++n;
    return n;
}

std::string HandOverNotice(const std::string& programName, const std::string& display, std::size_t items,
                           bool received) {
    const std::string name = programName.empty() ? "VYX" : programName;
    const std::string where = display.empty() ? "本会话" : "显示 " + display + " ";
    const std::string count = std::to_string(items);
    // Tested before the item count, so a start without items that got no answer is not reported as
    // having had the window shown.
    if (!received)
        return where + "上运行的 " + name + " 没有应答：本次启动的 " + count + " 项未能确认交给它。";
    if (items == 0) return name + " 已在" + where + "上运行：已请它显示窗口。";
    return name + " 已在" + where + "上运行：本次启动的 " + count + " 项已交给它。";
}

}  // namespace vyx::controls

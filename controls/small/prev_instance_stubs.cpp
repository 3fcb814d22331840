/*
 * Turns an owner's numbered routines into window hooks and callbacks that can be released even
 * while they run. A routine is looked up once, when its hook or callback is made, and copied into
 * a registry entry keyed by window handle or ordinal. Messages come through the shared subclasser
 * into OnMessage, which counts nested calls so that a hook released from inside its own routine is
 * detached later. Callbacks carry a validity flag instead, and a released one is kept and answers
 * 0. Exceptions thrown by the routines are swallowed here and do not reach the caller.
 */
#include "controls/small/prev_instance_stubs.h"

#include <algorithm>

namespace vyx::controls {

namespace {

bool Listed(const std::vector<ui::MessageId>& table, std::int32_t count, ui::MessageId m) {
    // A negative count stands for all messages. Otherwise just the first count slots matter, and a
    // 0 in them is an empty slot: with count 2 and the table 5, 0, 7, message 5 is listed while 0
    // and 7 are not.
    if (count < 0) return true;
    for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(table.size()); ++i)
        if (table[static_cast<std::size_t>(i)] == m && m != 0) return true;
    return false;
}

std::string Key(std::intptr_t id) { return "h" + std::to_string(id); }

}  // namespace

std::intptr_t CallbackStub::operator()(std::vector<std::intptr_t> args) const {
    if (!*valid_ || !routine_) return 0;
    // Missing arguments become 0 and surplus ones are cut, so a routine may index up to its count
    // without checking: with a count of 2, the single argument 7 arrives as 7, 0.
    args.resize(static_cast<std::size_t>(count_));  // exactly the N arguments the stub takes
    try {
        return routine_(args);
    } catch (...) {
        return 0;
    }
}

StubMachinery::StubMachinery(std::string className, std::function<void(std::string_view)> report, StubOwner* self)
    : className_(std::move(className)),
      report_(std::move(report)),
      self_(self),
      subclasser_(
          [this](bool before, bool& handled, ui::LResult& ret, ui::Hwnd& h, ui::MessageId& m, ui::WParam& w,
                 ui::LParam& l) { OnMessage(before, handled, ret, h, m, w, l); },
          SubclasserOptions{true, className_, report_}) {}

StubMachinery::~StubMachinery() {
    *alive_ = false;
    subclasser_.DetachAllSubclasses();
    for (Entry& e : stubs_)
        if (e.stub) *e.stub->valid_ = false;
}

void StubMachinery::Report(std::string_view routine, std::string_view text) const {
    if (!report_) return;
    try {
        report_(className_ + "." + std::string(routine) + ": " + std::string(text));
    } catch (...) {
    }
}

bool StubMachinery::ssc_Subclass(ui::Hwnd hWnd, std::int32_t lUserValue, int nOrdinal, StubOwner* oCallback,
                                 bool bUnicode) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    StubOwner* owner = oCallback ? oCallback : self_;
    if (sys && sys->IsWindow(hWnd)) {
        // Without an owner the iterator is a mere placeholder; the next line tests the owner
        // first, so it is never compared or read.
        auto it = owner ? owner->hookRoutines.find(nOrdinal) : decltype(owner->hookRoutines.end()){};
        if (!owner || it == owner->hookRoutines.end() || !it->second) {
            Report("ssc_Subclass", "Callback method not found");
            return false;
        }
        // An ended hook still has its entry and still counts here. The handle can be hooked again
        // after ssc_Release has removed that entry.
        for (const Entry& e : hooks_)
            if (e.key == Key(hWnd)) {
                Report("ssc_Subclass", "Window handle is already subclassed");
                return false;
            }
        // The shared hook checks once more (and reports a dead window itself).
        if (subclasser_.AttachSubclass(hWnd) < 0) return false;
        auto hook = std::make_shared<Hook>();
        hook->hWnd = hWnd;
        hook->routine = it->second;
        hook->userValue = lUserValue;
        hook->unicode = bUnicode;  // every window of the layer is a Unicode one
        hooksMade_ = true;
        hooks_.push_back({Key(hWnd), hook, nullptr});
        return true;
    }
    subclasser_.AttachSubclass(hWnd);  // reports "Invalid window handle"
    return false;
}

// Finds the entry or reports why there is none. The pointer leads into the registry's vector, so
// it must not be used after an entry has been added or erased.
StubMachinery::Entry* StubMachinery::Map(std::intptr_t id, std::int32_t kind) {
    if (kind < 0 || kind > 2) {
        Report("zMap_Vfunction", "Invalid thunk type passed");
        return nullptr;
    }
    const bool made = kind == kCallbackKind ? stubsMade_ : hooksMade_;
    if (!made || kind == 1) {
        Report("zMap_VFunction", "Thunk hasn't been initialized");
        return nullptr;
    }
    auto& reg = kind == kCallbackKind ? stubs_ : hooks_;
    for (Entry& e : reg)
        if (e.key == Key(id)) return &e;
    Report("zMap_VFunction", "Thunk type for ID of " + std::to_string(id) + " does not exist");
    return nullptr;
}

// An entry alone is not enough: the hook must not have ended and the window must still exist.
// Unlike Map, this asks without reporting.
bool StubMachinery::HookValid(ui::Hwnd hWnd) const {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    for (const Entry& e : hooks_)
        if (e.key == Key(hWnd)) return !e.hook->ended && sys && sys->IsWindow(hWnd);
    return false;
}

int StubMachinery::NestingDepth(ui::Hwnd hWnd) const {
    for (const Entry& e : hooks_)
        if (e.key == Key(hWnd)) return e.hook->depth;
    return 0;
}

std::size_t StubMachinery::RegistryCount(std::int32_t kind) const {
    return kind == kCallbackKind ? stubs_.size() : kind == kWindowHookKind ? hooks_.size() : 0;
}

void StubMachinery::ssc_WatchMessage(ui::Hwnd hWnd, ui::MessageId uMsg, std::int32_t when) {
    // An unknown handle is reported by Map, while a known one whose hook has ended or whose window
    // is gone is passed over silently.
    if (Entry* e = Map(hWnd, kWindowHookKind); e && HookValid(hWnd)) subclasser_.AddSubclassMessage(hWnd, uMsg, when);
}

void StubMachinery::ssc_UnwatchMessage(ui::Hwnd hWnd, ui::MessageId uMsg, std::int32_t when) {
    if (Entry* e = Map(hWnd, kWindowHookKind); e && HookValid(hWnd))
        subclasser_.RemoveSubclassMessage(hWnd, uMsg, when);
}

ui::LResult StubMachinery::ssc_CallPrevious(ui::Hwnd hWnd, ui::MessageId uMsg, ui::WParam wParam, ui::LParam lParam) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys || !Map(hWnd, kWindowHookKind) || !HookValid(hWnd)) return 0;
    // The record supplies the hook's own handle, which lets the call start below this hook instead
    // of running it again.
    for (const SubclassRecord& r : subclasser_.Records())
        if (r.hWnd == hWnd) return sys->CallBelowHook(hWnd, r.hook, uMsg, wParam, lParam);
    return 0;
}

std::int32_t StubMachinery::ssc_ReadUserValue(std::intptr_t id, std::int32_t kind) {
    if (kind == kCallbackKind) return 0;
    Entry* e = Map(id, kind);
    return e && e->hook && HookValid(static_cast<ui::Hwnd>(id)) ? e->hook->userValue : 0;
}

void StubMachinery::ssc_WriteUserValue(std::intptr_t id, std::int32_t kind, std::int32_t value) {
    if (kind == kCallbackKind) return;
    if (Entry* e = Map(id, kind); e && e->hook && HookValid(static_cast<ui::Hwnd>(id))) e->hook->userValue = value;
}

void StubMachinery::EndHook(Hook& h) {
    if (h.ended) return;
    // Set before detaching, so a second call, such as the deferred one from ReleaseStub, returns
    // at once.
    h.ended = true;
    subclasser_.DetachSubclass(h.hWnd);
}

void StubMachinery::OnMessage(bool before, bool& handled, ui::LResult& ret, ui::Hwnd h, ui::MessageId m,
                              ui::WParam w, ui::LParam l) {
    // Holds a share of the hook, because the routine may release it and thereby erase the registry
    // entry during this call.
    std::shared_ptr<Hook> hook;
    for (const Entry& e : hooks_)
        if (e.key == Key(h)) hook = e.hook;
    if (!hook || hook->ended) return;
    bool listedAfter = false;
    for (const SubclassRecord& r : subclasser_.Records())
        if (r.hWnd == h) listedAfter = Listed(r.afterTable, r.afterCount, m);
    // One depth step spans the before and the after call of a message.
    auto held = std::find(hook->heldByBefore.rbegin(), hook->heldByBefore.rend(), m);
    const bool continues = !before && held != hook->heldByBefore.rend();
    // std::next(held).base() is the forward iterator to the element the reverse iterator points
    // at, which erase needs.
    if (continues) hook->heldByBefore.erase(std::next(held).base());
    else ++hook->depth;
    std::weak_ptr<bool> alive = alive_;
    const bool destroying = m == ui::WM_DESTROY;
    if (destroying && !before) {
        hook->releasePending = true;  // the hook ends once WM_DESTROY went through
    } else if (hook->routine) {
        StubHookRoutine routine = hook->routine;  // a copy: the owner may release inside
        try {
            routine(before, handled, ret, h, m, w, l, hook->userValue);
        } catch (...) {
        }
        // The routine may have destroyed this object. From here on no member may be touched in
        // that case.
        if (alive.expired()) return;
    }
    if (destroying) {
        handled = false;  // WM_DESTROY always reaches the previous procedure
        hook->releasePending = true;
    }
    // A handled message gets no after call, so its depth step has to be closed now. Otherwise the
    // step stays open and the message is noted for its partner.
    const bool afterFollows = before && !handled && listedAfter;
    if (before && afterFollows) {
        hook->heldByBefore.push_back(m);
        return;
    }
    if (--hook->depth <= 0) {
        hook->depth = 0;
        // A release asked for in an inner call is carried out by the outermost one. If WM_DESTROY
        // arrives at depth 2, the depth drops to 1 and the outer message ends the hook; at depth
        // 1, the next line marks it as ended without detaching it here.
        if (hook->releasePending && !destroying) EndHook(*hook);
        if (destroying) hook->ended = true;
    }
}

void StubMachinery::ReleaseStub(std::intptr_t id, std::int32_t kind) {
    auto& reg = kind == kCallbackKind ? stubs_ : hooks_;
    Entry* e = Map(id, kind);
    if (!e) return;
    if (kind == kWindowHookKind) {
        std::shared_ptr<Hook> hook = e->hook;
        if (HookValid(hook->hWnd)) {
            hook->releasePending = true;
            // The message lists are emptied at once, so that a hook which must stay attached a
            // little longer no longer asks for messages.
            subclasser_.RemoveSubclassMessage(hook->hWnd, ALL_MESSAGES, HOOK_BEFORE | HOOK_AFTER);
            if (hook->depth == 0) {
                EndHook(*hook);
            } else if (ui::WindowSystem* sys = ui::WindowSystem::Current()) {
                // Inside a call of the hook: it ends when the outermost call has returned.
                std::weak_ptr<bool> alive = alive_;
                // If the routine released the hook in a before call that an after call follows,
                // the entry is gone by then, the after call finds no hook and the depth never
                // reaches 0. This deferred call ends the hook in that case.
                sys->DeleteLater([this, alive, hook] {
                    if (!alive.expired()) EndHook(*hook);
                });
            }
        }
    } else if (e->stub) {
        *e->stub->valid_ = false;
        retired_.push_back(e->stub);  // a caller may still hold its address
    }
    // Copied because e points into the vector, whose elements are moved while erase_if runs.
    const std::string key = e->key;
    std::erase_if(reg, [&](const Entry& x) { return x.key == key; });
}

void StubMachinery::ReleaseKind(std::int32_t kind) {
    auto& reg = kind == kCallbackKind ? stubs_ : hooks_;
    // Runs backwards because ReleaseStub erases the entry: removing index 2 of three leaves 0 and
    // 1 in place. The bound is checked again on each pass in case more than one entry has gone.
    for (int i = static_cast<int>(reg.size()) - 1; i >= 0; --i) {
        if (static_cast<std::size_t>(i) >= reg.size()) continue;
        const Entry& e = reg[static_cast<std::size_t>(i)];
        const bool valid = kind == kCallbackKind ? e.stub && e.stub->Valid() : HookValid(e.hook->hWnd);
        if (!valid) continue;  // ended stubs keep their entries
        ReleaseStub(kind == kCallbackKind ? e.stub->Ordinal() : e.hook->hWnd, kind);
    }
}

void StubMachinery::ssc_Release(ui::Hwnd hWnd) { ReleaseStub(hWnd, kWindowHookKind); }
void StubMachinery::ssc_ReleaseAll() {
    if (hooksMade_) ReleaseKind(kWindowHookKind);
}

const CallbackStub* StubMachinery::scb_SetCallbackAddr(int nParamCount, int nOrdinal, StubOwner* oCallback) {
    // A stub already made for the ordinal is returned as it is, whatever count or owner is passed
    // now. clsPrevInstance relies on this when it checks more than once.
    if (stubsMade_)
        for (const Entry& e : stubs_)
            if (e.key == Key(nOrdinal)) return e.stub.get();
    if (nParamCount < 0) {
        Report("scb_SetCallbackAddr", "Invalid Parameter count");
        return nullptr;
    }
    StubOwner* owner = oCallback ? oCallback : self_;
    auto it = owner ? owner->callbackRoutines.find(nOrdinal) : decltype(owner->callbackRoutines.end()){};
    if (!owner || it == owner->callbackRoutines.end() || !it->second) {
        Report("scb_SetCallbackAddr", "Callback address not found.");
        return nullptr;
    }
    auto stub = std::make_shared<CallbackStub>();
    stub->routine_ = it->second;
    stub->count_ = nParamCount;
    stub->ordinal_ = nOrdinal;
    stubsMade_ = true;
    stubs_.push_back({Key(nOrdinal), nullptr, stub});
    // The address stays good while the registry grows, since the vector holds shared pointers and
    // not the stubs. After a release retired_ keeps the stub, so the address lasts as long as this
    // object.
    return stub.get();
}

void StubMachinery::scb_Release(int nOrdinal) { ReleaseStub(nOrdinal, kCallbackKind); }
void StubMachinery::scb_ReleaseAll() {
    if (stubsMade_) ReleaseKind(kCallbackKind);
}

}  // namespace vyx::controls

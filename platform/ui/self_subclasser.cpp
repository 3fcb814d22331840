/*
 * Routes chosen messages of hooked windows to one owner handler. AttachSubclass must come first:
 * it makes a record with empty tables and puts a hook in the window's chain, and
 * AddSubclassMessage then names the messages that pass. For each message the hook looks up its
 * record by index, tests the before or after table, and calls a copy of the handler. Records and
 * handler live in a shared State that hooks hold only weakly, so a hook that outlives its owner
 * finds nothing to call.
 */
#include "platform/ui/self_subclasser.h"
#include "platform/runtime/vb.h"

#include <cstdio>


namespace vyx::controls {

namespace {

bool g_noMouseTracking = false;

bool InTable(const std::vector<ui::MessageId>& table, std::int32_t count, ui::MessageId m) {
    // A negative count stands for every message, whatever the table still holds. Otherwise message
    // 0 never matches, because 0 marks a hole.
    if (count < 0) return true;
    for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(table.size()); ++i)
        if (table[static_cast<std::size_t>(i)] == m && m != 0) return true;
    return false;
}

}  // namespace

SelfSubclasser::SelfSubclasser(SubclassProc handler, SubclasserOptions options)
    : options_(std::move(options)), state_(std::make_shared<State>()) {
    state_->handler = std::move(handler);
}

SelfSubclasser::~SelfSubclasser() {
    try {
        // An exception leaving a destructor would end the program, so whatever detaching throws is
        // dropped here.
        DetachAllSubclasses();
    } catch (...) {
    }
}

int SelfSubclasser::FindRecord(ui::Hwnd hWnd) const {
    // Free records have hWnd 0, so a search for 0 would otherwise find one of them.
    if (hWnd == 0) return -1;
    const auto& recs = state_->records;
    // The last record is the one with the highest index, not the latest attach: if record 0 is
    // free and record 1 holds h, attaching h again fills 0, and this still returns 1.
    for (int i = static_cast<int>(recs.size()) - 1; i >= 0; --i)
        if (recs[static_cast<std::size_t>(i)].hWnd == hWnd) return i;
    return -1;
}

int SelfSubclasser::AttachedCount() const {
    int n = 0;
    for (const SubclassRecord& r : state_->records) n += r.hWnd != 0 ? 1 : 0;
    return n;
}

void SelfSubclasser::Fail(std::string_view routine, std::string_view text) const {
    if (!options_.log) return;
    std::string line = options_.className;
    line += ".";
    line += routine;
    line += ": ";
    line += text;
    // A logger that throws must not turn a reported failure into an exception for the caller.
    try {
        options_.log(line);
    } catch (...) {
    }
}

std::int32_t SelfSubclasser::AttachSubclass(ui::Hwnd hWnd) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys || !sys->IsWindow(hWnd)) {
        if (options_.singleInstance) Fail("ssc_Subclass", "Invalid window handle");
        return -1;
    }
    // The shared form passes this test, and a second attach gets its own record, hook and tables.
    if (options_.singleInstance && FindRecord(hWnd) >= 0) {
        Fail("ssc_Subclass", "Window handle is already subclassed");
        return -1;
    }
    auto& recs = state_->records;
    int idx = -1;
    for (int i = static_cast<int>(recs.size()) - 1; i >= 0; --i)
        if (recs[static_cast<std::size_t>(i)].hWnd == 0) {
            idx = i;
            break;
        }
    if (idx < 0) {
        recs.emplace_back();
        idx = static_cast<int>(recs.size()) - 1;
    }
    // The record is complete (empty tables) before the window can call the hook.
    recs[static_cast<std::size_t>(idx)] = SubclassRecord{};
    recs[static_cast<std::size_t>(idx)].hWnd = hWnd;

    std::weak_ptr<State> weak = state_;
    // The hook's id is known only after AddHook returns, so the closures share this cell, which is
    // filled afterwards. Until then both ids are 0 and match, but the empty tables let nothing
    // through.
    auto myId = std::make_shared<ui::HookId>(0);
    // The place is kept as an index because a later attach may grow the vector and move its
    // records; it stays valid since the list never shrinks.
    const std::size_t place = static_cast<std::size_t>(idx);
    auto wants = [weak, myId, place](ui::MessageId m, bool before) {
        auto st = weak.lock();
        if (!st || place >= st->records.size()) return false;
        const SubclassRecord& r = st->records[place];
        // A cleared record, or one since taken by another attach with its own hook id, silences
        // this hook.
        if (r.hWnd == 0 || r.hook != *myId) return false;
        return before ? InTable(r.beforeTable, r.beforeCount, m) : InTable(r.afterTable, r.afterCount, m);
    };
    ui::WindowHook hook = ui::MakeBeforeAfterHook(
        [weak](bool before, bool& handled, ui::LResult& ret, ui::Hwnd h, ui::MessageId& m, ui::WParam& w,
               ui::LParam& l) {
            SubclassProc fn;
            if (auto st = weak.lock()) fn = st->handler;  // a copy: the owner may end inside
            if (!fn) return;
            try {
                // The handler takes the handle by reference, so it gets a copy and cannot change
                // the one the chain uses; changes to m, w and l do go through.
                ui::Hwnd hw = h;
                fn(before, handled, ret, hw, m, w, l);
            } catch (...) {
            }
        },
        [wants](ui::MessageId m) { return wants(m, true); }, [wants](ui::MessageId m) { return wants(m, false); });
    const ui::HookId id = sys->AddHook(hWnd, std::move(hook));
    *myId = id;
    recs[place].hook = id;
    return idx;
}

void SelfSubclasser::AddTo(std::vector<ui::MessageId>& table, std::int32_t& count, ui::MessageId uMsg) {
    if (uMsg == ALL_MESSAGES) {
        count = -1;
        return;
    }
    if (count < 0) return;  // every message already
    for (std::int32_t i = 0; i < count; ++i) {
        ui::MessageId& e = table[static_cast<std::size_t>(i)];
        if (e == uMsg) return;
        // Reusing a hole leaves the count as it is: {5, 7} becomes {0, 7} when 5 is removed and
        // {9, 7} when 9 is added.
        if (e == 0) {
            e = uMsg;
            return;
        }
    }
    // Reached only when no hole was found, so a table of 32 entries with a hole still takes a
    // message.
    if (options_.singleInstance && count >= MSG_ENTRIES) {
        Fail("zAddMsg",
             "Message table overflow. Either increase the value of Const MSG_ENTRIES or use ALL_MESSAGES instead of "
             "specific message values");
        return;
    }
    table.resize(static_cast<std::size_t>(count));
    table.push_back(uMsg);
    ++count;
}

void SelfSubclasser::RemoveFrom(std::vector<ui::MessageId>& table, std::int32_t& count, ui::MessageId uMsg) {
    if (uMsg == ALL_MESSAGES) {
        count = 0;
        table.clear();
        return;
    }
    // With a count of -1 the loop does not run: taking one message out of "every message" changes
    // nothing, and the single-instance form reports it as not found.
    for (std::int32_t i = 0; i < count; ++i) {
        ui::MessageId& e = table[static_cast<std::size_t>(i)];
        if (e == uMsg) {
            e = 0;
            return;
        }
    }
    if (options_.singleInstance) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(uMsg));
        Fail("zDelMsg", std::string("Message &H") + hex + " not found in table");
    }
}

void SelfSubclasser::AddSubclassMessage(ui::Hwnd hWnd, ui::MessageId uMsg, std::int32_t when) {
    const int i = FindRecord(hWnd);
    if (i < 0) return;
    SubclassRecord& r = state_->records[static_cast<std::size_t>(i)];
    // BeforeBit and AfterBit read the mask by form: 1 selects the after table in the shared form
    // and the before table in the single-instance form, while 3 selects both.
    if (BeforeBit(when)) AddTo(r.beforeTable, r.beforeCount, uMsg);
    if (AfterBit(when)) AddTo(r.afterTable, r.afterCount, uMsg);
}

void SelfSubclasser::RemoveSubclassMessage(ui::Hwnd hWnd, ui::MessageId uMsg, std::int32_t when) {
    const int i = FindRecord(hWnd);
    if (i < 0) return;
    SubclassRecord& r = state_->records[static_cast<std::size_t>(i)];
    if (BeforeBit(when)) RemoveFrom(r.beforeTable, r.beforeCount, uMsg);
    if (AfterBit(when)) RemoveFrom(r.afterTable, r.afterCount, uMsg);
}

void SelfSubclasser::DetachSubclass(ui::Hwnd hWnd) {
    const int i = FindRecord(hWnd);
    if (i < 0) return;
    SubclassRecord& r = state_->records[static_cast<std::size_t>(i)];
    // Taken out before the record is cleared, since r refers to the record itself and RemoveHook
    // still needs the id.
    const ui::HookId id = r.hook;
    // Counts first, so a call still under way reaches nobody; then the chain.
    r = SubclassRecord{};
    if (ui::WindowSystem* sys = ui::WindowSystem::Current())
        if (sys->IsWindow(hWnd)) sys->RemoveHook(hWnd, id);
}

void SelfSubclasser::DetachAllSubclasses() {
    for (int i = static_cast<int>(state_->records.size()) - 1; i >= 0; --i) {
        // The size is read anew each round, so the walk stays in bounds even if removing a hook
        // runs code that changes the list.
        if (static_cast<std::size_t>(i) >= state_->records.size()) continue;
        SubclassRecord& r = state_->records[static_cast<std::size_t>(i)];
        if (r.hWnd == 0) continue;
        const ui::Hwnd h = r.hWnd;
        const ui::HookId id = r.hook;
        r = SubclassRecord{};
        // A window already gone has no chain to edit; its record is freed all the same.
        if (ui::WindowSystem* sys = ui::WindowSystem::Current())
            if (sys->IsWindow(h)) sys->RemoveHook(h, id);
    }
}

bool SelfSubclasser::IsApiAvailable(std::string_view functionName, std::string_view moduleName) {
    // The switch affects this answer alone; TrackMouseLeave does not read it.
    if (g_noMouseTracking) return false;
    return (vyx::vb::TextEquals(functionName, "TrackMouseEvent") && vyx::vb::TextEquals(moduleName, "User32")) ||
           (vyx::vb::TextEquals(functionName, "_TrackMouseEvent") && vyx::vb::TextEquals(moduleName, "Comctl32"));
}

void SelfSubclasser::SetMouseTrackingUnavailableForTests(bool unavailable) { g_noMouseTracking = unavailable; }

bool SelfSubclasser::TrackMouseLeave(ui::Hwnd hWnd) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    return sys && sys->TrackMouseLeave(hWnd);
}

}  // namespace vyx::controls

// The single-instance object's own window hooks and callback stubs, over the
// shared SelfSubclasser in its single-instance form (32-entry tables, checked
// attach, failure lines): what that hook lacks is added here — a routine
// chosen by ordinal that takes the user value by reference, the hook's
// nesting depth with a release deferred to the outermost call, the hook
// ending itself on WM_DESTROY, passing a message to the previous procedure,
// and callback stubs (closures) handed to the window enumeration. Failures
// are written as "<class>.<routine>: <text>" through the report function.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/self_subclasser.h"

namespace vyx::controls {

constexpr std::int32_t HOOK_BEFORE = 1, HOOK_AFTER = 2;
// Stub kinds.
constexpr std::int32_t kWindowHookKind = 0, kCallbackKind = 2;

// A window hook's routine: called before and/or after the previous procedure.
using StubHookRoutine = std::function<void(bool bBefore, bool& bHandled, ui::LResult& lReturn, ui::Hwnd lng_hWnd,
                                           ui::MessageId uMsg, ui::WParam wParam, ui::LParam lParam,
                                           std::int32_t& lUserValue)>;
// A callback routine: the arguments the caller passes, in their order.
using StubCallbackRoutine = std::function<std::intptr_t(const std::vector<std::intptr_t>& args)>;

// The routines of an owner, found by ordinal (1 = its last routine).
struct StubOwner {
    std::map<int, StubHookRoutine> hookRoutines;
    std::map<int, StubCallbackRoutine> callbackRoutines;
};

// What the system calls back: the owner's routine with the arguments. A
// stub that was released answers 0 without calling anything.
class CallbackStub {
public:
    std::intptr_t operator()(std::vector<std::intptr_t> args) const;
    int ArgumentCount() const { return count_; }
    int Ordinal() const { return ordinal_; }
    bool Valid() const { return *valid_; }

private:
    friend class StubMachinery;
    StubCallbackRoutine routine_;
    int count_ = 0;
    int ordinal_ = 0;
    std::shared_ptr<bool> valid_ = std::make_shared<bool>(true);
};

class StubMachinery {
public:
    StubMachinery(std::string className, std::function<void(std::string_view)> report, StubOwner* self);
    ~StubMachinery();
    StubMachinery(const StubMachinery&) = delete;
    StubMachinery& operator=(const StubMachinery&) = delete;

    bool ssc_Subclass(ui::Hwnd hWnd, std::int32_t lUserValue, int nOrdinal, StubOwner* oCallback = nullptr,
                      bool bUnicode = false);
    void ssc_WatchMessage(ui::Hwnd hWnd, ui::MessageId uMsg, std::int32_t when = HOOK_AFTER);
    void ssc_UnwatchMessage(ui::Hwnd hWnd, ui::MessageId uMsg, std::int32_t when = HOOK_AFTER);
    ui::LResult ssc_CallPrevious(ui::Hwnd hWnd, ui::MessageId uMsg, ui::WParam wParam, ui::LParam lParam);
    std::int32_t ssc_ReadUserValue(std::intptr_t id, std::int32_t kind);
    void ssc_WriteUserValue(std::intptr_t id, std::int32_t kind, std::int32_t value);
    void ssc_Release(ui::Hwnd hWnd);
    void ssc_ReleaseAll();

    // The stub of the ordinal, made on the first request and the same one
    // on every later request; nullptr on failure.
    const CallbackStub* scb_SetCallbackAddr(int nParamCount, int nOrdinal, StubOwner* oCallback = nullptr);
    void scb_Release(int nOrdinal);
    void scb_ReleaseAll();

    // Registry entries of a kind (ended hooks keep theirs).
    std::size_t RegistryCount(std::int32_t kind) const;
    // Whether the window's hook stands and can still be called.
    bool HookValid(ui::Hwnd hWnd) const;
    // Calls in progress of the window's hook.
    int NestingDepth(ui::Hwnd hWnd) const;
    const SelfSubclasser& Subclasser() const { return subclasser_; }

private:
    struct Hook {
        ui::Hwnd hWnd = 0;
        StubHookRoutine routine;
        std::int32_t userValue = 0;
        bool unicode = false;
        int depth = 0;
        bool releasePending = false;
        bool ended = false;
        std::vector<ui::MessageId> heldByBefore;  // before calls whose after call is still to come
    };
    struct Entry {
        std::string key;
        std::shared_ptr<Hook> hook;          // kind 0
        std::shared_ptr<CallbackStub> stub;  // kind 2
    };
    void Report(std::string_view routine, std::string_view text) const;
    // zMap_VFunction: the registry entry of an id; reports and gives nullptr on failure.
    Entry* Map(std::intptr_t id, std::int32_t kind);
    void EndHook(Hook& h);
    void ReleaseStub(std::intptr_t id, std::int32_t kind);
    void ReleaseKind(std::int32_t kind);
    void OnMessage(bool before, bool& handled, ui::LResult& ret, ui::Hwnd h, ui::MessageId m, ui::WParam w,
                   ui::LParam l);

    std::string className_;
    std::function<void(std::string_view)> report_;
    StubOwner* self_;
    SelfSubclasser subclasser_;
    bool hooksMade_ = false, stubsMade_ = false;  // the registries exist from their first use
    std::vector<Entry> hooks_, stubs_;
    std::vector<std::shared_ptr<CallbackStub>> retired_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vyx::controls

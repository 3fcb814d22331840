/*
 * Fills the settings list through a row sink and re-captions its shortcut rows. The sink is one
 * shared pointer held in a function-local static; the short overloads fetch it and pass it on with
 * the program's context, and do no list work while it is null. Each call on the sink is a separate
 * Guarded step, so that drawing is switched on again at the end.
 */
#include "panels/settings/settings_list.h"

#include "panels/settings/guarded_step.h"
#include "panels/settings/shortcut_files.h"

namespace modCore {
namespace {

SettingsRowSink*& Sink() {
    static SettingsRowSink* sink = nullptr;
    return sink;
}

}  // namespace

void SetSettingsListSink(SettingsRowSink* sink) { Sink() = sink; }
SettingsRowSink* SettingsListSink() { return Sink(); }

void BuildSettingsList(std::int32_t group, SettingsRowSink& sink, const SettingsContext& context) {
    modMain::Program().CurrentSettingsGroup = group;
    Guarded([&] { sink.SetRefresh(false); });
    Guarded([&] { sink.Clear(); });
    Guarded([&] {
        // The inner guard is per row, so a row that fails to be added does not end the walk.
        ForEachSettingsRow(group, context, [&](const SettingRow& row) { Guarded([&] { sink.AddRow(row); }); });
    });
    Guarded([&] { sink.SetRefresh(true); });
}

void BuildSettingsList(std::int32_t group) {
    modMain::Program().CurrentSettingsGroup = group;
    if (SettingsRowSink* sink = Sink()) BuildSettingsList(group, *sink, ProgramSettingsContext());
}

void RefreshShortcutItems(SettingsRowSink& sink, const SettingsContext& context) {
    for (std::int32_t folder : {DesktopFolderId, SendToFolderId}) {
        Guarded([&] {
            sink.SetTextOfKey(ShortcutRowKey(folder), ShortcutRowText(folder, ShortcutPresent(context, folder)));
        });
    }
}

void RefreshShortcutItems() {
    if (SettingsRowSink* sink = Sink()) RefreshShortcutItems(*sink, ProgramSettingsContext());
}

}  // namespace modCore

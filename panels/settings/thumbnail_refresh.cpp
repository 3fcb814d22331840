// Thumbnails for every task that has none, after CheckMediaInfo was switched
// on: pictures from the file, videos from their frame at 5 seconds.
#include "app/catalogue/ui_text.h"
#include "app/media_file_types.h"
#include "app/path_routines.h"
#include "controls/list/ctl_listbox.h"
#include "panels/settings/settings_dialogs.h"
#include "panels/settings/settings_edits.h"

namespace modCore {

using modLanguage::UiText;
using modLanguage::UiTextId;

// Does nothing unless the stored CheckMediaInfo is the yes word and the list has tasks. The
// setting must therefore be saved before this is called.
void RefreshTaskThumbnails(vyx::panels::MainWindowView& view) {
    try {
        if (dialogs::Stored("CheckMediaInfo", UiText(UiTextId::No)) != UiText(UiTextId::Yes)) return;
        vyx::controls::ctlListbox* tasks = view.Listbox(2);
        if (!tasks || tasks->ListCount() < 1) return;
        // No is the default button, so a stray Enter does not start the long run.
        if (!dialogs::AskYes(UiText(UiTextId::RefreshAllPreviewsAsk), true)) return;
        view.ShowInfo(0, -1, true, 1);
        view.Pump();
        auto& bar = view.StatusBar();
        // Looked up anew because the pump above may have changed the window's list.
        tasks = view.Listbox(2);
        if (!tasks) return;
        bar.SetMax(tasks->ListCount());
        // The pumps let the user add or remove tasks: the list is looked up
        // and its length tested again for every task.
        for (std::int32_t i = 0;; ++i) {
            tasks = view.Listbox(2);
            if (!tasks || i >= tasks->ListCount()) break;
            try {
                tasks->SetRefresh(false);
                const std::string path = tasks->PathFromIndex(i);
                // The thumbnail fills the item less the padding on both sides: a height of 60 with
                // padding 4 leaves 52.
                const int w = tasks->TitleWidth() - 2 * tasks->padding();
                const int h = tasks->ItemHeight() - 2 * tasks->padding();
                // The picture filter is tested first, so a path that matches both filters is
                // handled as a picture.
                const bool picture = modMain::MatchesFileFilter(path, modMain::ImageFileTypes);
                const bool video = !picture && modMain::MatchesFileFilter(path, modMain::VideoFileTypes);
                // A task that already has an image keeps it, and files of other types only move
                // the bar forward.
                if ((picture || video) && !tasks->ListImage(i)) {
                    auto& player = view.MainPlayer();
                    vyx::platform::draw::PicturePtr thumb =
                        picture ? player.ThumbnailOfFile(path, w, h)
                                : player.ThumbnailOfPicture(player.GetVideoFrame(path, 5), w, h);
                    // Making the thumbnail may take a while, so list and index are tested again
                    // before the image is set.
                    tasks = view.Listbox(2);
                    if (!tasks || i >= tasks->ListCount()) break;
                    tasks->SetListThumbPictureType(i, 5);
                    tasks->SetListImage(i, thumb);
                }
                bar.SetValue(i + 1);
                if ((tasks = view.Listbox(2))) tasks->SetRefresh(true);
            } catch (...) {
            }
            view.Pump();
        }
        // Caption, range and value change with drawing off, so the bar shows them as one step.
        bar.SetRefresh(false);
        bar.SetCaption("  " + UiText(UiTextId::TaskSearchDone));
        bar.SetMax(100);
        bar.SetValue(0);
        bar.SetRefresh(true);
    } catch (...) {
    }
}

}  // namespace modCore

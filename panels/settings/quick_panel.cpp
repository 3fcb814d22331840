/*
 * Fills the main window's side list in one of two modes: quick settings rows picked from the full
 * settings groups, or a numbered wizard of steps for the running variant. BuildQuickPanel gathers
 * the output-format caption and the screen scale, ComputeQuickPanel turns them and the stored
 * settings into a record without touching the list, and ApplyQuickPanel pushes that record into
 * the list. Quick rows are looked up among those of BuildSettingsRows, so they follow the same
 * conditions and stored values as the settings list. Exceptions end inside this code: each list
 * call is guarded alone, and the whole rebuild once more.
 */
#include "panels/settings/quick_panel.h"

#include <algorithm>
#include <span>

#include "app/catalogue/ui_text.h"
#include "app/product_variant.h"
#include "app/settings/registry.h"
#include "controls/list/ctl_listbox.h"
#include "panels/settings/listbox_row_sink.h"
#include "platform/runtime/vb.h"
#include "platform/ui/scale.h"

namespace modCore {
namespace {

using modLanguage::UiText;
using modLanguage::UiTextId;
using namespace modMain;

// ---- the wizard's steps

struct WizardStep {
    // Identifies the step and does not give its place on screen; ComputeQuickPanel counts the
    // displayed number separately.
    int Number;  // "tip<Number>"
    UiTextId Text;
    UiTextId Comment;
};

// The step's text and comment; a few variants word some steps otherwise.
WizardStep StepOf(int n, std::int32_t v) {
    const bool tailored = v == TailoredVariant;
    const bool pictures = v == BackdropVariant || v == ThumbnailVariant;
    switch (n) {
        case 1:
            return {1, tailored ? UiTextId::WizardOpenFile : UiTextId::AddFiles,
                    (tailored || pictures || v == CaptionFormatsVariant) ? UiTextId::WizardAddToSpareListTip
                                                                          : UiTextId::WizardAddFilesTip};
        case 2: return {2, UiTextId::WizardPreview, UiTextId::WizardPreviewTip};
        case 3: return {3, UiTextId::WizardCutFields, UiTextId::WizardCutFieldsTip};
        case 4: return {4, UiTextId::WizardOutputFolder, UiTextId::WizardOutputFolderTip};
        case 5:
            return {5, UiTextId::OutputFormat,
                    pictures ? UiTextId::WizardOneOutputFormatTip : UiTextId::WizardOutputFormatTip};
        case 6:
            return {6, pictures ? UiTextId::WizardSizeSettings : UiTextId::WizardMoreSettings,
                    pictures ? UiTextId::WizardSizeSettingsTip : UiTextId::WizardMoreSettingsTip};
        case 7: return {7, UiTextId::AddTask, UiTextId::WizardAddTaskTip};
        case 8: return {8, UiTextId::WizardEditPicture, UiTextId::WizardEditPictureTip};
        case 9: return {9, UiTextId::WizardStart, UiTextId::WizardStartTip};
        // Any number outside 1 to 9 lands here and gets the key "tip10", so a new step needs its
        // own case before a plan may name it.
        default: return {10, UiTextId::WizardBrowseOutput, UiTextId::WizardBrowseOutputTip};
    }
}

struct WizardPlan {
    // Step numbers in display order; gaps are normal, since a variant leaves out steps it has no
    // use for.
    std::vector<int> Steps;
    // Empty means the list's tip box is left as it was, which differs from false, which turns it
    // off.
    std::optional<bool> ShowListTip;
};

WizardPlan PlanOf(std::int32_t v) {
    switch (v) {
        case MainVariant:
        case HandsetVariant:
        case AudioOnlyVariant:
        case CompactVariant: return {{1, 2, 3, 4, 5, 6, 9, 10}, false};
        case SegmentVariant:
        case TrimVariant:
        case RealMediaVariant: return {{1, 2, 3, 4, 6, 9, 10}, true};
        case TailoredVariant: return {{1, 3, 4, 5, 6, 7, 8, 9, 10}, true};
        case KaraokeVariant: return {{1, 3, 4, 5, 6, 9, 10}, true};
        case BackdropVariant:
        case ThumbnailVariant: return {{1, 4, 5, 6, 9, 10}, true};
        case CaptionFormatsVariant: return {{1, 4, 5, 9, 10}, true};
        default: return {{}, std::nullopt};  // CaptionTimingVariant: the header alone
    }
}

// ---- the quick settings rows

struct QuickGroup {
    std::int32_t Group;
    UiTextId Caption;
    // The order here is the order on the panel. A key must equal the ListKey of a row in the same
    // group; one that matches no row is passed over silently.
    std::initializer_list<std::string_view> Keys;
};

// Groups appear in this order, each under its own header, once GroupOffered lets them through.
const QuickGroup kQuickGroups[] = {
    {KaraokeGroup, UiTextId::MusicVideoSettings,
     {"KTVMusicFileName", "KTVSubtitleFileName", "KTVSubtitleFont", "KTVSubtitleForeColor", "KTVSubtitleEffectColor",
      "KTVSubtitleShadowColor", "KTVSubtitleOutline", "KTVSubtitleAlpha", "KTVSubtitleSpeed", "KTVSubtitleStyle"}},
    {VideoGroup, UiTextId::VideoSettings,
     {"VideoCodec", "VideoSize", "VideoBitrate", "VideoFrame", "VideoAspect", "VideoPadBorder", "Deinterlace"}},
    {AudioGroup, UiTextId::AudioSettings, {"AudioCodec", "AudioBitrate", "AudioSample", "AudioChannels", "AudioVolume"}},
    {PictureGroup, UiTextId::PictureSettings, {"ImageSize", "ImageQuality"}},
};

// Karaoke depends on the variant itself, the others on feature switches. A group without its own
// case is judged as a picture group, so a new entry in kQuickGroups needs a case here too.
bool GroupOffered(std::int32_t group, const ProgramState& s) {
    switch (group) {
        case KaraokeGroup: return s.ProductVariant == KaraokeVariant;
        case VideoGroup: return s.VariantFeatures.VideoFeatures;
        case AudioGroup: return s.VariantFeatures.AudioFeatures;
        default: return s.VariantFeatures.ImageFeatures;
    }
}

// Serves both as a group heading and as the wizard's title. It sets no ListKey, because a header
// holds no setting.
vyx::controls::AddItemArgs HeaderRow(const std::string& title, const std::string& comment) {
    vyx::controls::AddItemArgs a;
    a.TextComment = comment;
    a.Title = title;
    a.ModeStyle = static_cast<std::int32_t>(SettingEditorKind::Header);
    a.Enable = true;
    return a;
}

// The quick row of a settings row: no unit, file rows clear on cancel, and
// the plain codec and size lists whatever the output format.
vyx::controls::AddItemArgs QuickRow(const SettingRow& row, const SettingsContext& c) {
    vyx::controls::AddItemArgs a = AddItemArgsOf(row);
    a.AddString.clear();
    if (row.ModeStyle == SettingEditorKind::File) a.SelectFileClear = true;
    if (row.ListKey == "VideoCodec") a.ComboBoxItems = c.Lists->VideoCodecList;
    if (row.ListKey == "ImageSize") a.ComboBoxItems = c.Lists->VideoSizeList;
    return a;
}

// Converts a length in twips to whole pixels: 1440 twips at 15 twips per pixel give 96. The scale
// must not be zero.
std::int32_t Pixels(double twips, float twipsPerPixel) { return vyx::vb::CLng(twips / twipsPerPixel); }

}  // namespace

// The context's State must be set, as it is dereferenced at once. Missing Lists are tolerated:
// BuildSettingsRows then returns no rows, and the quick mode shows its headers alone.
QuickPanelRecord ComputeQuickPanel(const SettingsContext& c, const QuickPanelInputs& in) {
    const ProgramState& s = *c.State;
    auto stored = [&](std::string_view key, std::string_view fallback) {
        return modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, s.SettingsKeyPath, key, fallback, c.SettingsFile);
    };
    QuickPanelRecord r;
    // The setting is kept as a display word, so it is compared with the catalogue's text. A
    // missing value falls back to the No word and leaves the system scroll bar off.
    r.ShowSystemScrollBar = stored("ShowSystemScrollBar", UiText(UiTextId::No)) == UiText(UiTextId::Yes);
    r.ScrollEffect = r.ShowEffect = s.ShowSystemEffect;
    r.ShowGridLine = true;
    // The mode is recognised by the button's caption, which must equal the catalogue text exactly.
    const bool directMode = in.OutputFormatCaption == UiText(UiTextId::DirectCut) || in.OutputFormatCaption == UiText(UiTextId::DirectJoin);
    // The wizard is the default: only a stored main-window choice brings up the quick rows, and
    // even then a direct cut or join forces the wizard.
    r.Wizard = stored("ShowSetting", UiText(UiTextId::SettingsWindowChoice)) != UiText(UiTextId::MainWindowChoice) ||
               directMode;
    // Twice the font size, taken as pixels and turned into twips so the fixed margins below can be
    // added. Size 9 at 15 twips per pixel gives 270.
    const double font2 = 2.0 * s.UiFontSize * in.TwipsPerPixelY;
    if (!r.Wizard) {
        r.ShowHighlight = false;
        r.ShowListTip = false;
        // With the 270 twips of a size 9 font this is 420 twips, or 28 pixels at 15 twips per
        // pixel.
        r.ItemHeight = r.ExpandItemHeight = r.ListTipBoxHeight = Pixels(font2 + 150, in.TwipsPerPixelY);
        r.TitleStyle = 2;
        r.TitleWidth = Pixels(1440, in.TwipsPerPixelX);
        r.Editable = true;
        r.Locked = false;
        r.DefaultNullListText = UiText(UiTextId::Unspecified);
        for (const QuickGroup& g : kQuickGroups) {
            if (!GroupOffered(g.Group, s)) continue;
            r.Rows.push_back(HeaderRow(UiText(g.Caption), ""));
            // Values are read when the row's turn comes, as the settings list does.
            for (std::string_view key : g.Keys) {
                // The whole group is built again for each key, so each value is as fresh as the
                // moment its row is added. A row whose condition fails is absent from the result,
                // and its key then adds nothing.
                for (const SettingRow& row : BuildSettingsRows(g.Group, c))
                    if (row.ListKey == key) {
                        r.Rows.push_back(QuickRow(row, c));
                        // Only the first row with the key is taken, so a key can't appear twice
                        // through one entry.
                        break;
                    }
            }
        }
        return r;
    }
    // The wizard's margin is smaller than that of the quick rows: 270 plus 90 twips make 24 pixels
    // at 15 twips per pixel.
    r.ItemHeight = r.ExpandItemHeight = Pixels(font2 + 90, in.TwipsPerPixelY);
    r.ListTipBoxHeight = Pixels(375, in.TwipsPerPixelY);
    r.TitleStyle = 0;
    r.Padding = Pixels(90, in.TwipsPerPixelX);
    r.Editable = false;
    r.ListTitle = "";
    r.ShowHighlight = true;
    r.ListTipText = UiText(UiTextId::QuickWizardTip);
    // The tip text is set just before, because the header row carries the same text as its
    // comment.
    r.Rows.push_back(HeaderRow(UiText(UiTextId::QuickWizardTitle), *r.ListTipText));
    const WizardPlan plan = PlanOf(s.ProductVariant);
    int shown = 0;
    for (int n : plan.Steps) {
        const WizardStep step = StepOf(n, s.ProductVariant);
        vyx::controls::AddItemArgs a;
        // The key keeps the step's fixed number while the text shows the running count. In the
        // trim variant's plan 1, 2, 3, 4, 6, 9, 10, step 6 has the key "tip6" but is displayed as
        // number 5.
        a.ListKey = "tip" + std::to_string(step.Number);
        // Step 5's text is only the noun for the output format, so the word for choosing is put in
        // front of it.
        a.Text = std::to_string(++shown) + "、" + (n == 5 ? UiText(UiTextId::Choose) : std::string()) + UiText(step.Text);
        a.TextComment = UiText(step.Comment);
        r.Rows.push_back(std::move(a));
    }
    r.ShowListTip = plan.ShowListTip;
    return r;
}

void ApplyQuickPanel(vyx::controls::ctlListbox& list, const QuickPanelRecord& r, bool loadOver) {
    // Runs one list call and swallows what it throws, so a property or row that fails doesn't keep
    // the later ones from being applied.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (...) {
        }
    };
    // Drawing goes off first, so the emptied list is not drawn either.
    step([&] { list.SetRefresh(false); });
    step([&] { list.Clear(); });
    step([&] { list.SetShowSystemScrollBar(r.ShowSystemScrollBar); });
    step([&] { list.SetScrollEffect(r.ScrollEffect); });
    step([&] { list.SetShowEffect(r.ShowEffect); });
    step([&] { list.SetShowGridLine(r.ShowGridLine); });
    step([&] { list.SetShowHighlight(r.ShowHighlight); });
    step([&] { list.SetItemHeight(r.ItemHeight); });
    step([&] { list.SetExpandItemHeight(r.ExpandItemHeight); });
    step([&] { list.SetListTipBoxHeight(r.ListTipBoxHeight); });
    step([&] { list.SetTitleStyle(r.TitleStyle); });
    if (r.TitleWidth) step([&] { list.SetTitleWidth(*r.TitleWidth); });
    if (r.Padding) step([&] { list.Setpadding(*r.Padding); });
    step([&] { list.SetEditable(r.Editable); });
    if (r.Locked) step([&] { list.SetLocked(*r.Locked); });
    if (r.DefaultNullListText) step([&] { list.SetDefaultNullListText(*r.DefaultNullListText); });
    if (r.ListTitle) step([&] { list.SetListTitle(*r.ListTitle); });
    if (r.ListTipText) step([&] { list.SetListTipText(*r.ListTipText); });
    // The quick mode turns the tip box off before its rows, the wizard after its steps.
    if (!r.Wizard && r.ShowListTip) step([&] { list.SetShowListTip(*r.ShowListTip); });
    for (const auto& row : r.Rows) step([&] { list.AddItem(row); });
    if (r.Wizard && r.ShowListTip) step([&] { list.SetShowListTip(*r.ShowListTip); });
    if (loadOver) step([&] { list.SetRefresh(true); });
}

void BuildQuickPanel(vyx::panels::MainWindowView& view) {
    try {
        // Without a side list there is nothing to fill, and no setting is read.
        vyx::controls::ctlListbox* side = view.Listbox(3);
        if (!side) return;
        QuickPanelInputs in;
        in.OutputFormatCaption = view.OutputFormatCaption();
        in.TwipsPerPixelX = vyx::platform::ui::TwipsPerPixelX();
        in.TwipsPerPixelY = vyx::platform::ui::TwipsPerPixelY();
        // The record is complete before the list is cleared, so an exception while computing
        // leaves the old contents standing.
        const QuickPanelRecord record = ComputeQuickPanel(ProgramSettingsContext(), in);
        ApplyQuickPanel(*side, record, view.LoadOver());
    } catch (...) {
    }
}

}  // namespace modCore

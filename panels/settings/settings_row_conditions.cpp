/*
 * Decides whether a row of the settings table is offered. Holds maps each named condition to the
 * running product variant, to the variant's feature switches, or to a yes/no value in the store.
 * Variant and switches are read afresh from the program state at each call, while a stored value
 * is kept in the evaluator after its first reading, so one evaluator should serve one build of the
 * list.
 */
#include "panels/settings/settings_row_conditions.h"

#include <initializer_list>

#include "app/catalogue/ui_text.h"
#include "app/product_variant.h"
#include "app/settings/registry.h"

namespace modCore::rows {
namespace {

bool VariantIn(std::int32_t variant, std::initializer_list<std::int32_t> set) {
    for (std::int32_t v : set)
        if (v == variant) return true;
    return false;
}

}  // namespace

// An empty memo means not read yet. A value that is not yes is remembered as false, which still
// counts as read, so the store is not asked again. A missing key falls back to the no word and
// gives false.
bool ConditionEvaluator::StoredIsYes(const char* key, std::optional<bool>& memo) {
    if (!memo) {
        const std::string value = modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, context_.State->SettingsKeyPath,
                                                          key, modLanguage::NoWord(), context_.SettingsFile);
        memo = value == modLanguage::YesWord();  // exact: a trailing blank is not yes
    }
    return *memo;
}

bool ConditionEvaluator::Holds(Condition condition) {
    using namespace modMain;
    const std::int32_t v = context_.State->ProductVariant;
    const VariantFeatureSwitches& f = context_.State->VariantFeatures;
    switch (condition) {
        case Condition::Always: return true;
        case Condition::NotHandset: return v != HandsetVariant;
        case Condition::VideoFeatures: return f.VideoFeatures;
        case Condition::VideoFeaturesNotHandset: return f.VideoFeatures && v != HandsetVariant;
        case Condition::AcceptSubtitleFiles: return f.AcceptSubtitleFiles;
        case Condition::SourceFormatVariants:
            return VariantIn(v, {SegmentVariant, MainVariant, HandsetVariant, TailoredVariant, AudioOnlyVariant,
                                 RealMediaVariant, KaraokeVariant, CompactVariant, TrimVariant});
        case Condition::JoinVariants:
            return VariantIn(v, {SegmentVariant, MainVariant, TailoredVariant, AudioOnlyVariant, TrimVariant});
        case Condition::MainOrTailored: return VariantIn(v, {MainVariant, TailoredVariant});
        case Condition::TwopassOn: return StoredIsYes("Twopass", twopassOn_);
        case Condition::AviSynthOn: return StoredIsYes("AVSEnable", aviSynthOn_);
        // The store is asked before the variant is compared, and it shares its memo with
        // AviSynthOn, so both conditions agree within a build.
        case Condition::AviSynthOnNotKaraoke: return StoredIsYes("AVSEnable", aviSynthOn_) && v != KaraokeVariant;
        case Condition::AnyMediaFiles: return f.AcceptVideoFiles || f.AcceptAudioFiles || f.AcceptImageFiles;
        case Condition::VideoOrAudioFiles: return f.AcceptVideoFiles || f.AcceptAudioFiles;
        case Condition::AcceptImageFiles: return f.AcceptImageFiles;
        case Condition::ShowTipVariants: return VariantIn(v, {SegmentVariant, MainVariant, TailoredVariant});
        case Condition::CheckMediaInfoVariants:
            return VariantIn(v, {SegmentVariant, MainVariant, HandsetVariant, BackdropVariant, RealMediaVariant,
                                 KaraokeVariant, CompactVariant, ThumbnailVariant});
        case Condition::CommonSettingsOffered:
            return v == KaraokeVariant || f.VideoFeatures || f.AudioFeatures || f.ImageFeatures;
        case Condition::VideoOrAudioFeatures: return f.VideoFeatures || f.AudioFeatures;
    }
    // Reached only by a value outside the enumeration; such a row is left out.
    return false;
}

}  // namespace modCore::rows

// The engine's settings record, generated from engine_properties.inc: one
// field per property with its construction value.
#pragma once

#include <string>

#include "engine/engine_types.h"

namespace vyx::engine {

// Restore default of the MEncoder subtitle font: the platform's SimHei face.
std::string DefaultMencSubtitleFontFile();

namespace detail {
// AudioQuality is written and read as a Long but held as a Single.
template <typename T, bool AsSingle> struct FieldType { using field = T; };
template <typename T> struct FieldType<T, true> { using field = float; };
}  // namespace detail

#define VYX_RULE_IS_ASSINGLE_Plain false
#define VYX_RULE_IS_ASSINGLE_Trim false
#define VYX_RULE_IS_ASSINGLE_TrimLower false
#define VYX_RULE_IS_ASSINGLE_Lower false
#define VYX_RULE_IS_ASSINGLE_Source false
#define VYX_RULE_IS_ASSINGLE_SourceTrimLower false
#define VYX_RULE_IS_ASSINGLE_CustomGet false
#define VYX_RULE_IS_ASSINGLE_CustomSet false
#define VYX_RULE_IS_ASSINGLE_AsSingle true

struct EngineSettings {
#define VYX_PROP(acc, type, name, init, rule) \
    detail::FieldType<prop::type, VYX_RULE_IS_ASSINGLE_##rule>::field name = init;
#define VYX_SAVED(acc, type, name, init, rule, no, restore) VYX_PROP(acc, type, name, init, rule)
#include "engine/engine_properties.inc"
#undef VYX_PROP
#undef VYX_SAVED
};

// The five source values a probe finds; reads of the properties of the same
// name return these, writes set the output values in EngineSettings.
struct SourceValues {
    prop::Text VideoCodec;
    prop::Text AudioCodec;
    prop::Single FrameRate = 0.0f;
    prop::Long AudioSampleRate = 0;
    prop::Single AudioChannels = 0.0f;
};

}  // namespace vyx::engine

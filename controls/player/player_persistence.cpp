// Load and save of the player's stored description: the table's keys in
// order, each with its default; the bag drops a value equal to its default.
#include <cstring>
#include <limits>

#include "controls/player/ctl_ds_player.h"
#include "platform/runtime/vb.h"

namespace vyx::controls::player {

namespace {
using platform::ui::Bytes;
using platform::ui::PropertyBag;
using platform::ui::PropertyValue;

// ---- pictures as bytes: "VYXDIB", width, height (32-bit little-endian), pixels
constexpr char kPictureTag[] = "VYXDIB";
// No picture, or one without a bitmap, gives no bytes; that equals the default passed in
// WriteProperties, so nothing is stored for it. Otherwise the size is 14 plus the pixels: 2 by 2
// at 4 bytes each makes 30.
Bytes PictureBytes(const PictureValue& p) {
    if (!p || !p->Bitmap()) return {};
    const auto& dib = *p->Bitmap();
    Bytes b(6 + 8 + dib.ByteSize());
    std::memcpy(b.data(), kPictureTag, 6);
    std::int32_t wh[2] = {dib.Width(), dib.Height()};
    std::memcpy(b.data() + 6, wh, 8);
    std::memcpy(b.data() + 14, dib.Bits(), dib.ByteSize());
    return b;
}
// Any mismatch gives no picture rather than a partly filled one. The layout must stay in step with
// PictureBytes: tag at 0, width and height at 6, pixels at 14.
PictureValue PictureFromBytes(const Bytes& b) {
    // The length is tested first, since the tag comparison and the copy of the sizes read the
    // first 14 bytes.
    if (b.size() < 14 || std::memcmp(b.data(), kPictureTag, 6) != 0) return nullptr;
    std::int32_t wh[2];
    std::memcpy(wh, b.data() + 6, 8);
    // The height may be negative, as in bitmaps whose rows run from the top, so its absolute value
    // is used for the limit and the byte count; a zero height or a width below 1 is refused.
    if (wh[0] <= 0 || wh[1] == 0 || wh[0] > 65535 || std::abs(wh[1]) > 65535) return nullptr;
    std::size_t bytes = static_cast<std::size_t>(wh[0]) * static_cast<std::size_t>(std::abs(wh[1])) * 4;
    // The length must match exactly: a header saying 2 by 2 needs 14 + 16 = 30 bytes, and 29 or 31
    // are refused.
    if (b.size() != 14 + bytes) return nullptr;
    auto dib = platform::draw::Dib::Create(wh[0], wh[1]);
    // The copy below writes this many bytes, so the new bitmap's own size has to agree with the
    // computed one.
    if (!dib || dib->ByteSize() != bytes) return nullptr;
    std::memcpy(dib->Bits(), b.data() + 14, bytes);
    return platform::draw::Picture::FromDib(dib);
}

// ---- plain values
template <typename T>
PropertyValue ToValue(const T& v) {
    // Integers of every width are stored as 32-bit values, while bool, float, double and text keep
    // their own type. ReadKey narrows the integers again, with a range test.
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                  std::is_same_v<T, std::string>)
        return v;
    else if constexpr (std::is_integral_v<T>)
        return static_cast<std::int32_t>(v);
    else
        return std::string{};  // objects have their own rows
}

// The stored value when it converts to T; a present value that does not
// convert leaves the field as it was, a missing one gives the default.
template <typename T>
void ReadKey(const PropertyBag& bag, const char* key, T& field, const T& def) {
    // Writes the field directly, so no setter runs and no change is marked while loading.
    const PropertyValue* v = bag.Find(key);
    if (!v) {
        field = def;
        return;
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (auto b = platform::ui::PropertyAsBool(*v)) field = *b;
    } else if constexpr (std::is_integral_v<T>) {
        auto n = platform::ui::PropertyAsInt(*v);
        // A number outside the field's type is treated like one that does not convert: 40000 for a
        // 16-bit field leaves the old value instead of wrapping round.
        if (n && *n >= std::numeric_limits<T>::min() && *n <= std::numeric_limits<T>::max())
            field = static_cast<T>(*n);
    } else if constexpr (std::is_floating_point_v<T>) {
        auto d = platform::ui::PropertyAsDouble(*v);
        if (d) field = static_cast<T>(*d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (auto t = platform::ui::PropertyAsText(*v)) field = *t;
    }
}

// A key through a parameter: the branches of the property rows are compiled
// for every row, also for those that store nothing and have no key.
template <typename T>
void WriteKey(PropertyBag& bag, const char* key, const T& value, const T& def) {
    // Value and default pass through the same conversion, so the bag compares two values of the
    // same kind.
    bag.WriteProperty(key, ToValue<T>(value), ToValue<T>(def));
}

// Selects the rows that ReadKey and WriteKey can handle; object types need a branch of their own
// in the row macros or they are neither read nor written.
template <typename T>
constexpr bool kPlain = std::is_arithmetic_v<T> || std::is_same_v<T, std::string>;
}  // namespace

// The property table is included with PLAYER_PROPERTY defined as one load step, so every row
// becomes code here in table order. The same table drives WriteProperties; a row with special
// storage needs a matching branch in both.
void ctlDSPlayer::ReadProperties(PropertyBag& bag) {
    OwnTimers();
    // The host's font is the default for a missing Font key, as it is in WriteProperties, so a
    // control saved with the host's font follows that font on the next load.
    const FontValue ambientFont = Ambient().Font;
    try {
#define PLAYER_COMPUTED(Name, Type, Access)
// Each row has its own try, so one that throws does not keep later rows from loading. The volume
// row reads ControlSystemVolume first, because that flag decides whether the system volume is
// queried or the stored one is read. A picture value that is not bytes gives no picture. BackColor
// is also passed on to the base control, since writing the field alone would not reach it.
#define PLAYER_PROPERTY(Name, Type, Initial, Key, KeyDefault, Rule, Getter)                         \
    if constexpr (constexpr const char* kKey = Key; kKey != nullptr) {                              \
        try {                                                                                       \
            if constexpr (std::string_view(#Name) == "Font") {                                      \
                const PropertyValue* v = bag.Find("Font");                                          \
                auto f = v ? platform::ui::FontFromStoredText(platform::ui::PropertyAsText(*v).value_or("")) \
                       : std::optional<FontValue>(ambientFont);                                \
                if (f) s_.Font = *f;                                                                \
            } else if constexpr (std::string_view(#Name) == "AudioVolume") {                        \
                ReadKey(bag, "ControlSystemVolume", s_.ControlSystemVolume, false);                 \
                if (s_.ControlSystemVolume) s_.ShownVolume = GetSystemVolume();                     \
                else ReadKey(bag, "AudioVolume", s_.PlayerVolume, 100.0);                           \
            } else if constexpr (std::string_view(#Name) == "DefaultStdPicture") {                  \
                const PropertyValue* v = bag.Find("DefaultStdPicture");                             \
                const Bytes* b = v ? std::get_if<Bytes>(v) : nullptr;                               \
                s_.DefaultStdPicture = b ? PictureFromBytes(*b) : nullptr;                          \
            } else if constexpr (std::string_view(#Name) == "DestHDC") {                            \
                s_.DestHDC = nullptr; /* a stored number names no device context here */           \
            } else if constexpr (kPlain<Type>) {                                                    \
                ReadKey<Type>(bag, Key, s_.Name, KeyDefault);                                       \
                if constexpr (std::string_view(#Name) == "BackColor")                               \
                    UserControl::SetBackColor(                                                      \
                        platform::ui::PixelFromColorRef(static_cast<std::uint32_t>(s_.BackColor))); \
            }                                                                                       \
        } catch (...) {                                                                             \
        }                                                                                           \
    }
#include "controls/player/player_properties.inc"
#undef PLAYER_PROPERTY
#undef PLAYER_COMPUTED
    } catch (...) {
    }
    // Loading the rows draws nothing itself, so one redraw follows when the whole table is in. The
    // window hooks start only in user mode, the same condition under which ParentUnloading and
    // Terminate detach them.
    try {
        RedrawPlayer(false, 0, false, false, "UserControl_ReadProperties");
        if (HostUserMode()) StartWindowHooks();
    } catch (...) {
    }
}

// Reads the fields and changes none of them; the defaults given here must match those in
// ReadProperties, because a dropped value comes back as the reader's default.
void ctlDSPlayer::WriteProperties(PropertyBag& bag) {
    const FontValue ambientFont = Ambient().Font;
    try {
#define PLAYER_COMPUTED(Name, Type, Access)
// While the system volume is controlled, the shown volume is compared with the current system
// volume, so an equal one is not stored. DestHDC passes the same -1 as value and default and so
// leaves no entry, which fits the reader setting it to null.
#define PLAYER_PROPERTY(Name, Type, Initial, Key, KeyDefault, Rule, Getter)                              \
    if constexpr (constexpr const char* kKey = Key; kKey != nullptr) {                                   \
        if constexpr (std::string_view(#Name) == "Font") {                                               \
            bag.WriteProperty("Font", platform::ui::StoredFontText(s_.Font), platform::ui::StoredFontText(ambientFont));                         \
        } else if constexpr (std::string_view(#Name) == "AudioVolume") {                                 \
            if (s_.ControlSystemVolume) {                                                                \
                double shown = s_.ShownVolume;                                                           \
                bag.WriteProperty("AudioVolume", shown, GetSystemVolume());                              \
            } else {                                                                                     \
                bag.WriteProperty("AudioVolume", s_.PlayerVolume, 100.0);                                \
            }                                                                                            \
        } else if constexpr (std::string_view(#Name) == "DefaultStdPicture") {                           \
            bag.WriteProperty("DefaultStdPicture", PictureBytes(s_.DefaultStdPicture), Bytes{});         \
        } else if constexpr (std::string_view(#Name) == "DestHDC") {                                     \
            bag.WriteProperty("DestHDC", std::int32_t{-1}, std::int32_t{-1});                            \
        } else if constexpr (kPlain<Type>) {                                                             \
            WriteKey<Type>(bag, Key, s_.Name, KeyDefault);                                               \
        }                                                                                                \
    }
#include "controls/player/player_properties.inc"
#undef PLAYER_PROPERTY
#undef PLAYER_COMPUTED
    } catch (...) {
    }
}

}  // namespace vyx::controls::player

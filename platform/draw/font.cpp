/*
 * Turns Windows-style face names and point sizes into logical fonts and fontconfig families. A
 * face name goes through a fixed substitution table first, then a cached query of the installed
 * families, and falls back to one sans family. The public lookups load the substitution file into
 * the current fontconfig configuration before they query it, and that load is attempted once per
 * process. The font builders touch none of this: they just fill in a LogFont.
 */
#include "platform/draw/font.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <map>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/draw/draw_switches.h"
#include "platform/draw/glyph_fonts.h"

namespace vyx::platform::draw {
namespace {

constexpr const char* kSansFamily = "DejaVu Sans";

struct Substitution {
    const char* face;
    const char* family;
};
// Mirrors fonts.conf, so a face resolves the same even where the file was
// not found.
constexpr Substitution kSubstitutions[] = {
    {"Trebuchet MS", "DejaVu Sans"}, {"Verdana", "DejaVu Sans"},  {"Arial", "DejaVu Sans"},
    {"Tahoma", "DejaVu Sans"},       {"MS Shell Dlg", "DejaVu Sans"}, {"MS Sans Serif", "DejaVu Sans"},
    {"Webdings", "DejaVu Sans"},     {"Marlett", "DejaVu Sans"},  {"黑体", "WenQuanYi Zen Hei"},
    {"SimHei", "WenQuanYi Zen Hei"}, {"宋体", "WenQuanYi Zen Hei"}, {"微软雅黑", "WenQuanYi Zen Hei"},
};

// Ignores ASCII case. The lengths are compared first because a string_view need not end in a null,
// so strncasecmp must stay within face.size().
const char* Substituted(std::string_view face) {
    for (const auto& s : kSubstitutions)
        if (face.size() == std::strlen(s.face) && strncasecmp(face.data(), s.face, face.size()) == 0) return s.family;
    return nullptr;
}

bool FamilyInstalledUncached(std::string_view family) {
    FcPattern* pat = FcPatternCreate();
    std::string fam(family);
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.c_str()));
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    // The null config means fontconfig's current one, the same that LoadConfFile adds to.
    FcFontSet* fs = FcFontList(nullptr, pat, os);
    const bool found = fs && fs->nfont > 0;
    if (fs) FcFontSetDestroy(fs);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    return found;
}

// Fontconfig lists are slow; a face's answer does not change while we run.
bool FamilyInstalled(std::string_view family) {
    if (family.empty()) return false;
    static std::map<std::string, bool> known;
    std::string key(family);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = known.find(key);
    if (it != known.end()) return it->second;
    const bool found = FamilyInstalledUncached(family);
    known.emplace(std::move(key), found);
    return found;
}

std::string ExeDir() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    // readlink writes no terminating null, so the string is built from the returned length.
    std::string p(buf, static_cast<std::size_t>(n));
    const auto slash = p.rfind('/');
    return slash == std::string::npos ? std::string{} : p.substr(0, slash);
}

bool LoadConfFile(const std::string& path) {
    if (path.empty() || access(path.c_str(), R_OK) != 0) return false;
    FcConfig* cfg = FcConfigGetCurrent();
    return cfg && FcConfigParseAndLoad(cfg, reinterpret_cast<const FcChar8*>(path.c_str()), FcFalse) == FcTrue;
}

}  // namespace

// Works on magnitudes in 64 bits and puts the sign back last, so adding half the divisor rounds
// both signs alike: 8 * 96 / 72 is (768 + 36) / 72 = 11.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long p = static_cast<long long>(a) * b;
    const bool negative = (p < 0) != (c < 0);
    const long long ap = p < 0 ? -p : p;
    const long long ac = c < 0 ? -static_cast<long long>(c) : c;
    const long long q = (ap + ac / 2) / ac;
    return static_cast<int>(negative ? -q : q);
}

Font::Font() : log_(DefaultGui().log_) {}

Font Font::DefaultGui() {
    LogFont lf;
    // Equals what FromPoints computes for 8 points.
    lf.height = -11;
    lf.faceName = "MS Shell Dlg";
    return Font(lf);
}

Font Font::FromPoints(std::string face, double points, bool bold, bool italic, bool underline, bool strikeOut) {
    LogFont lf;
    // Points are rounded to a whole number before scaling, with halves to even in the default
    // rounding mode, so 8.5 gives the same -11 as 8.
    lf.height = -MulDiv(static_cast<int>(std::nearbyint(points)), 96, 72);
    lf.weight = bold ? font_weight::Bold : font_weight::Normal;
    lf.italic = italic;
    lf.underline = underline;
    lf.strikeOut = strikeOut;
    lf.faceName = std::move(face);
    return Font(lf);
}

bool LoadFontSubstitutions() {
    // The static keeps the first outcome, failure included, so a later change to the variable has
    // no effect. The first file that loads ends the search.
    static const bool loaded = [] {
        FcInit();
        if (const char* env = std::getenv("VYX_FONTS_CONF"); env && LoadConfFile(env)) return true;
        if (LoadConfFile(ExeDir() + "/fonts.conf")) return true;
        return LoadConfFile(std::string(VYX_SOURCE_DIR) + "/platform/draw/fonts.conf");
    }();
    return loaded;
}

std::string ResolveFontFamily(std::string_view faceName) {
    LoadFontSubstitutions();
    // Tested before the table, so the switch sends even substituted faces to the sans family.
    if (FontsMissing()) return kSansFamily;
    if (const char* fam = Substituted(faceName)) return fam;
    if (FamilyInstalled(faceName)) return std::string(faceName);
    return kSansFamily;
}

bool FontInstalled(std::string_view faceName) {
    LoadFontSubstitutions();
    if (FontsMissing() || faceName.empty()) return false;
    if (Substituted(faceName) || IsGlyphFont(faceName)) return true;
    return FamilyInstalled(faceName);
}

}  // namespace vyx::platform::draw

/*
 * Checks two lookups, language names to ISO 639 codes and search engine names to web addresses,
 * and then the launching of such an address. Address tests compare only the part around the query.
 * The launch test swaps in a recording launcher, so no browser starts.
 */
#include "app/language_codes.h"
#include "app/web_search.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguageCodes, NamesInAnyCaseButNotPadded) {
    // Case is ignored but blanks are not trimmed. Whatever is not in the table, including an empty
    // name, gives "und".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Chinese", "zho"}, {"CHINESE", "zho"}, {"chinese", "zho"}, {" chinese", "und"}, {"chinese ", "und"},
        {"English", "eng"}, {"dutch", "dut"},   {"Portuguese", "por"}, {"tHaI", "tha"},  {"", "und"},
        {"Klingon", "und"}, {"中文", "und"},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(modMain::LanguageToIso639(name), code) << name;
}

TEST(WebSearch, AddressOfGoogleWithBlanks) {
    const auto a = modMain::WebSearchAddress("Google", "my clip 01");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->substr(a->find("q=") + 2), "my+clip+01");
    // Engine names, unlike language names, must match exactly, including case.
    EXPECT_FALSE(modMain::WebSearchAddress("google", "x"));
    EXPECT_FALSE(modMain::WebSearchAddress("Google ", "x"));
}

TEST(WebSearch, QueryIsPercentEncodedAsUtf8) {
    const auto a = modMain::WebSearchAddress("BaiDu", "电影 a&b=c+d#e/f");
    ASSERT_TRUE(a);
    // A blank becomes "+", so a real plus has to become %2B to stay distinct. Characters outside
    // ASCII are encoded byte by byte, three escapes for each one here.
    EXPECT_EQ(a->substr(a->find("wd=") + 3), "%E7%94%B5%E5%BD%B1+a%26b%3Dc%2Bd%23e%2Ff");
}

TEST(WebSearch, SuffixAndFixedCodes) {
    const auto alta = modMain::WebSearchAddress("Altavista", "x");
    ASSERT_TRUE(alta);
    EXPECT_NE(alta->find("/web/results?itag=ody&q=x&kl=XX&pg=q&Translate=on"), std::string::npos);
    const auto astra = modMain::WebSearchAddress("Astraweb Lyrics", "y");
    ASSERT_TRUE(astra);
    EXPECT_NE(astra->find(":1800/?word=y"), std::string::npos);
    const auto look = modMain::WebSearchAddress("LookSmart", "z");
    ASSERT_TRUE(look);
    // Skips the five characters of "&pin=". The fixed code after it is 26 long and the query must
    // follow directly.
    const auto pin = look->find("&pin=") + 5;
    EXPECT_EQ(look->substr(pin + 26), "&key=z");
    const auto bn = modMain::WebSearchAddress("B & N Music", "w");
    ASSERT_TRUE(bn);
    EXPECT_EQ(bn->substr(bn->find("&userid=") + 8).size(), 10u);
    EXPECT_TRUE(modMain::WebSearchAddress("Planet Source Code (VB)", "q"));
}

}  // namespace

#include "platform/system/shell_launcher.h"

namespace {

TEST(WebSearch, OpensTheAddressAsOneArgument) {
    auto launcher = std::make_shared<vyx::platform::system::RecordingShellLauncher>();
    vyx::platform::system::SetShellLauncher(launcher);
    modMain::WebSearch(0, "Google", "my clip; rm -rf ~ 01");
    modMain::WebSearch(0, "google", "nothing");
    // From here the launcher reports failure, yet it still records the call. Hence two addresses
    // are expected from three calls: the unknown "google" opens nothing.
    launcher->answer = false;
    modMain::WebSearch(0, "YouTube", "x");  // a failing opener is ignored
    vyx::platform::system::SetShellLauncher(nullptr);
    ASSERT_EQ(launcher->opened.size(), 2u);
    EXPECT_EQ(launcher->opened[0], *modMain::WebSearchAddress("Google", "my clip; rm -rf ~ 01"));
    // The semicolon is escaped while "-" and "~" stay as they are.
    EXPECT_NE(launcher->opened[0].find("q=my+clip%3B+rm+-rf+~+01"), std::string::npos);
}

}  // namespace

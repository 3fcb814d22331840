// The pages of the panel with no lists of their own work: the about and
// thanks pages, the start chooser, the reset and exit confirmations and the
// theme wait card; and what the thanks page's rows and links do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "panels/info/info_panel.h"

namespace vyx::panels::info {

// The settings that hold the addresses and the account the about page's
// buttons open; all empty unless the user stores one.
inline constexpr std::string_view kHomePageKey = "HomePageAddress";
inline constexpr std::string_view kUpdateLogKey = "UpdateLogAddress";
inline constexpr std::string_view kCodecDownloadKey = "CodecDownloadAddress";
inline constexpr std::string_view kAviSynthDownloadKey = "AviSynthDownloadAddress";
inline constexpr std::string_view kDonationAccountKey = "DonationAccount";
inline constexpr std::string_view kDonationPageKey = "DonationPageAddress";

void AboutPage(InfoPanel& panel, MainWindowView& view);
void StartChooserPage(InfoPanel& panel, MainWindowView& view);
void ConfirmPage(InfoPanel& panel, MainWindowView& view);  // reset (3) and exit (13)
void ThemeCardPage(InfoPanel& panel, MainWindowView& view);
void ThanksPage(InfoPanel& panel, MainWindowView& view);

// Where the about page's plate and the theme card go.
PanelRect AboutPlate(int width, int height);
PanelRect ThemeCard(int width, int height);
// A rectangle moved in by 10 at the left, top and right and 5 at the bottom.
PanelRect TextBoxOf(const PanelRect& r);

// The installer a word starts when it is there ("codec", "avs"), "" else.
std::string InstallerOf(std::string_view word);
// The address a word of the about page opens ("" when none is set).
std::string AddressOf(std::string_view word);

// One thanked tool: the row's label, the tool's file and its project page.
struct ThankedTool {
    std::string Label;  // the version follows unless NoVersion
    std::string Path;
    std::string Address;
    bool NoVersion = false;
    bool FileVersion = false;  // a library: its file's version text
};
std::vector<ThankedTool> ThankedTools();

// The thanks page's tool rows, added after the page is shown: before each
// row the messages run, and a row is added only while page 14 is still open
// and its tool is there.
void AddThanksRows(MainWindowView& view);
// While the diagnostics log is switched on: one line per tool that is there,
// "<label><version> by <address>", the messages run before each tool.
void LogToolVersions(MainWindowView& view);
// A release on a row of the left list on pages 1 and 14: a link row asks,
// then opens its address.
void ThanksListMouseUp(MainWindowView& view, int index);

}  // namespace vyx::panels::info

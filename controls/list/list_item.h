// One row of a ctlListbox, and the parameters of AddItem. The 35 fields are
// in their declared order; AddItemArgs carries the 35 parameters in theirs,
// with their defaults, so a host fills a leading run (designated
// initialisers) and leaves the rest:
//   list.AddItem({.ListKey = "k", .Text = "a.mp4", .TextPath = path});
#pragma once

#include <cstdint>
#include <string>

#include "platform/draw/picture.h"

namespace vyx::controls {

struct ListItem {
    std::string Key;
    std::string Text;
    std::string Comment;
    std::string Other;
    std::string Path;
    std::int32_t Value = 0;
    std::int32_t ValueStartPoint = 0;
    std::int32_t ValueEndPoint = 0;
    std::int32_t ValueMax = 100;
    platform::draw::PicturePtr Image;  // shared with the host: the reference, not a copy
    bool ShowProgressBar = false;
    bool ShowProgressBarPoint = false;
    bool ShowComment = false;
    std::int32_t ThumbPictureType = 0;
    bool Checked = false;
    std::string TitleText;
    std::string TitleComment;
    std::string ComboBoxItems;
    bool ItemEnabled = true;
    bool ItemExpanded = false;
    std::int32_t ItemMode = 0;
    std::string FileFilter = "All Files|*.*";
    bool FileClear = false;
    std::int32_t ForeColor = -1;
    std::int32_t BackColor = -1;
    std::string AddString;
    std::string Tag1Text;
    std::string Tag1Comment;
    std::int32_t Tag1Color = -1;
    std::string Tag2Text;
    std::string Tag2Comment;
    std::int32_t Tag2Color = -1;
    std::string Tag3Text;
    std::string Tag3Comment;
    std::int32_t Tag3Color = -1;
};

// ItemMode codes.
namespace item_mode {
constexpr std::int32_t Text = 0, Choice = 1, Colour = 2, File = 3, Folder = 4, Font = 5, ReadOnly = 6,
                       Command = 7, FontName = 8, Separator = 9, ChoiceWithFolder = 11, GroupHeader = 100;
}

struct AddItemArgs {
    std::string ListKey;
    std::string Text;
    std::string TextComment;
    std::string TextOther;
    std::string TextPath;
    platform::draw::PicturePtr Image;
    bool ProgressBar = false;
    bool ShowTextComment = false;
    std::int32_t SelectThumbPictureType = 0;
    bool ItemChecked = false;
    std::int32_t PBStartPoint = 0;
    std::int32_t PBEndPoint = 0;
    std::int32_t PBMax = 100;
    bool ProgressBarPoint = false;
    std::string Title;
    std::string TitleComment;
    std::string ComboBoxItems;
    bool Enable = true;
    std::int32_t ModeStyle = 0;
    std::string SelectFileFilter = "All Files|*.*";
    bool SelectFileClear = false;
    std::int32_t ForeColor = -1;
    std::int32_t BackColor = -1;
    bool checkduplicate = false;
    bool ItemExpand = false;
    std::string AddString;
    std::string Tag1Text;
    std::string Tag1Comment;
    std::int32_t Tag1Color = -1;
    std::string Tag2Text;
    std::string Tag2Comment;
    std::int32_t Tag2Color = -1;
    std::string Tag3Text;
    std::string Tag3Comment;
    std::int32_t Tag3Color = -1;
};

// The record AddItem appends (Value 0).
ListItem MakeListItem(const AddItemArgs& a);
// The duplicate check: the 34 compared values (Image is not compared; the
// existing row's Value against 0).
bool SameAsNewRecord(const ListItem& existing, const ListItem& fresh);

}  // namespace vyx::controls

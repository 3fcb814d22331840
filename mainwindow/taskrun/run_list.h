// The two lists the task run works on (the info list and the task list), as
// the run sees them: rows appended with the list's AddItem arguments, read
// and changed by index. ListboxRunList puts a ctlListbox behind it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/draw/picture.h"

namespace vyx::taskrun {

// The AddItem arguments, with the list's defaults.
struct ListItemArgs {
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

class RunList {
public:
    virtual ~RunList() = default;
    virtual std::int32_t ListCount() const = 0;
    virtual void AddItem(const ListItemArgs& item) = 0;
    virtual void Clear() = 0;
    virtual std::int32_t ListIndex() const = 0;
    virtual void SetListIndex(std::int32_t index) = 0;
    virtual bool Refresh() const = 0;
    virtual void SetRefresh(bool value) = 0;
    // Fields by index; "" (and no change) outside the list.
    virtual std::string List(std::int32_t index) const = 0;
    virtual void SetList(std::int32_t index, const std::string& value) = 0;
    virtual std::string ListComment(std::int32_t index) const = 0;
    virtual void SetListComment(std::int32_t index, const std::string& value) = 0;
    virtual std::string ListOther(std::int32_t index) const = 0;
    virtual std::string ListPath(std::int32_t index) const = 0;
    virtual std::string ListTag1Comment(std::int32_t index) const = 0;
    virtual std::string ListTag2Comment(std::int32_t index) const = 0;
    // The row's thumbnail box in pixels: the title column less its padding,
    // by the row height less its padding.
    virtual int ThumbnailWidth() const = 0;
    virtual int ThumbnailHeight() const = 0;
};

}  // namespace vyx::taskrun

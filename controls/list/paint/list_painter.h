// The painter of ctlListbox: one full repaint into the back buffer (frame
// and row loop, then the chrome), then the copy onto the control or the
// start of a fade-in; or, when only some rows' own fields changed since the
// kept picture, those rows again through a clip and only their part shown.
// It builds on the layout that RedrawList has just computed (tip reserve,
// scroll strip, thumb length, the full-row record) and does not compute it
// again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/list/ctl_listbox.h"
#include "controls/list/paint/list_painted_from.h"
#include "platform/draw/device_context.h"
#include "platform/draw/region.h"

namespace vyx::controls {

// What one row's steps hand on to the next ones, as the last redraw left it.
struct ListRowLayout {
    std::int32_t index = 0;
    std::int32_t T = 0;  // on-screen top
    std::int32_t H = 0;  // ItemHeight
    std::int32_t progressReserve = 0;
    std::uint32_t rowColor = 0, textColor = 0, markColor = 0, outlineColor = 0;
    std::uint32_t swatchColor = 0, swatchFrame = 0x404040;
    std::int32_t titleWidth = 0, checkWidth = 0;
    platform::draw::Rect text{};  // the text rectangle (right edge short of the tag labels)
    unsigned format = 0;          // the main text's format
};

// What the painter keeps between redraws.
struct ListPaintState {
    platform::draw::DibPtr bitmap;                      // top-down, opaque
    std::unique_ptr<platform::draw::DeviceContext> dc;  // over `bitmap`, BackColor brush selected
    std::uintptr_t gdipToken = 0;
    bool gdipStarted = false;  // started by a redraw, not shut down yet
    std::int32_t fadeStep = 30;
    std::vector<ListRowLayout> rows;  // the rows of the last redraw, in drawing order
    std::optional<ListPaintedFrom> drawnFrom;  // what `bitmap` shows; none: the next redraw draws it whole

    ListPaintState() = default;
    ListPaintState(const ListPaintState&) = delete;
    ListPaintState& operator=(const ListPaintState&) = delete;
    ~ListPaintState() { StopGdiPlus(); }
    void StopGdiPlus();
};

class ListPainter {
public:
    ListPainter(ctlListbox& list, float state, std::int32_t hotIndex, bool fade);
    // The whole redraw after the layout: back buffer, rows, chrome, showing.
    void Paint();

    // Copies the back buffer onto the control's canvas with a constant
    // alpha (255: an opaque copy) and refreshes the control.
    static void PutOnCanvas(ctlListbox& list, std::uint8_t alpha);
    // Copies onto the canvas the pixels of the back buffer that it does not
    // show and marks only the rectangle around them changed.
    static void PutChangesOnCanvas(ctlListbox& list);
    // The scroll index text: row + 1 with as many digits as `count` has, "|",
    // then count ("007|123"; row -1 gives zeros).
    static std::string ScrollIndexText(std::int32_t row, std::int32_t count);
    // The second line of a title text: the row number ("03|12", with
    // `showIndex`), a blank between it and the title comment, the comment.
    static std::string TitleCommentLine(std::int32_t row, std::int32_t count, bool showIndex,
                                        const std::string& comment);

    struct Row : ListRowLayout {
        const ListItem* item = nullptr;
        bool firstDrawn = false, lastDrawn = false;
    };
    // The row's base colour and whether it gets a background of its own.
    std::uint32_t RowColor(const Row& r) const;
    bool HasOwnBackground(const Row& r) const;

    enum class GridLine { None, Padded, Full };
    // The grid line under row `index` (`lastDrawn`: the last row drawn).
    GridLine GridLineFor(std::int32_t index, bool lastDrawn) const;

private:
    // frame
    void StartGdiPlus();
    bool BuildBuffer();
    bool Background();  // true: the empty-list picture was drawn instead of rows
    struct RowSpan {
        std::int32_t first = 0, last = -1;
    };
    RowSpan DrawnRows() const;
    std::int32_t RowTop(std::int64_t index) const;
    // Every drawn row, or (with `only`) the rows that draw into it.
    void RowLoop(const platform::draw::Region* only = nullptr);
    void FillBack();  // the back colour over the buffer (through the clip)
    void DrawGridLine(std::int32_t index, bool lastDrawn);
    // What the picture this redraw draws is drawn from.
    ListPaintedFrom DrawnFrom() const;
    // the changed rows alone
    // False: the whole picture is to be drawn.
    bool DrawChangedRows(const ListPaintedFrom& before, const ListPaintedFrom& now);
    void ClearToBack(const platform::draw::Region& area);
    // the steps of one row, in their order
    void PaintRow(Row& r);
    // A command row's box and the visual style's part start on the line above the row.
    bool DrawsAboveItsBox(const Row& r) const;
    void HoverBands(const Row& r);
    void StyleBackground(const Row& r);
    void FocusRectangle(const Row& r);
    void TextColors(Row& r) const;
    bool SeparatorOrHeader(const Row& r);  // true: the row is finished
    void TitleColumn(Row& r);
    void Thumbnail(const Row& r);
    void TitleText(const Row& r);
    void SegmentationLine(const Row& r);
    void CheckBox(Row& r);
    void TextRectangle(Row& r);
    void CommandBox(const Row& r);
    void TagLabels(const Row& r, double room[3]);
    void CommentLine(const Row& r);
    void ColorSwatch(Row& r);
    void MainText(Row& r, const double room[3]);
    void ExpanderBox(const Row& r);
    void ProgressBar(const Row& r);
    // chrome, in its order
    void Chrome(bool emptyPicture);
    void TitleOrScrollIndex();
    void ScrollIndexBox();
    void TitleLabel();
    void EmptyListText();
    void TipBox();
    void ScrollThumb();
    void FocusBar();
    void Border();
    void Transparency();
    bool SystemBarShown() const;
    // The whole picture (fading in when asked), or only what changed in it.
    bool FadesIn() const;
    void Show(bool changesOnly = false);

    double TextWidth(std::string_view text) const;
    double TextHeight(std::string_view text) const;
    const ListItem* Item(std::int32_t index) const;
    bool RowsOverflowForLines() const;

    ctlListbox& l_;
    std::shared_ptr<ListPaintState> s_;
    platform::draw::DeviceContext* dc_ = nullptr;
    float state_;
    std::int32_t hot_;
    bool fade_;
    std::int32_t width_ = 0, height_ = 0;
    std::int32_t tip_ = 0, reserve_ = 0;  // tip-box reserve, scroll-bar reserve
    std::int32_t inset_ = 0, b2_ = 0;     // border inset, twice it
    std::int32_t segmentAllowance_ = 0;
    double visible_ = 0;                  // V: the height above the tip box
    std::uint32_t rowTextColor_ = 0;      // the text colour of the last row drawn
};

}  // namespace vyx::controls

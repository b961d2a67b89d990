#pragma once
// The list box ("LIST BOX"): a group control that ties text columns, an
// optional slider and up and down buttons into one table. Its children are
// recognised by class and name: every text column (the first is the main
// column), the last slider, and the buttons "btnUp" and "btnDown". Keys,
// clicks, the buttons and the slider move every column alike, so the
// columns keep one current item and one top row.
#include <cstdint>

#include "core/GArray.h"
#include "gui/controls/GBaseGroupControl.h"

class GBaseTextColumn;
class GSliderBar;

class GListBox : public GBaseGroupControl {
public:
    GListBox();

    GCString GetClassId() const override { return "GListBox"; }
    int OnKeyDown(int key) override;
    int OnLButtonDown(int x, int y) override;
    int SaveToXml(GXmlNode* node) override;
    // The group's children, then the columns and the slider among them; a
    // list box without a column logs an error line and changes nothing.
    int LoadChildrenFromXml(GXmlNode* element) override;
    int LoadChildrenFromCfg(const GCfgNode* node) override;
    // btnUp and btnDown move (or with TypeScroll scroll) every column by one
    // row; the slider follows the main column.
    int OnControlCommand(GBaseControl* control) override;
    // The slider's value becomes every column's current item, scrolled into
    // view; a column that moved on its own (by its keys) brings the others
    // and the slider along.
    int OnControlEvent(GBaseControl* control) override;

    // Null for an index outside the columns (taken as unsigned 16-bit).
    virtual GBaseTextColumn* GetColumn(int index) const;
    // Refresh on every column; the column count.
    int RefreshColumns();
    // ClearItems on every column; the column count.
    int ClearItems();
    int16_t GetTypeScroll() const { return m_typeScroll; }
    void SetTypeScroll(int16_t typeScroll) { m_typeScroll = typeScroll; }
    int GetColumnCount() const { return int(m_columns.Count()); }
    GSliderBar* GetSlider() const { return m_slider; }

    static GBaseControl* CreateFromXml(GXmlNode* element, GInterface* root);

private:
    void FindParts();
    // Every column takes the item index and top index, and is refreshed.
    void CopyToColumns(int itemIndex, int topIndex);
    // The slider to the main column's current item.
    void FollowWithSlider();

    GArray<GBaseTextColumn*> m_columns;  // children, owned by the group
    int16_t m_typeScroll = 0;
    GSliderBar* m_slider = nullptr;
    // Set while the list box itself moves its columns: their reports are
    // then not taken as moves of their own.
    int m_driving = 0;
};

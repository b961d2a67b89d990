#pragma once
// The tab control ("TAB CONTROL"): a group control whose first radio group
// is the page selector and whose following children are the pages. Child
// k + 1 is the page of tab index k; a click on the selector's radio buttons
// shows that page and hides the others.
#include <cstdint>

#include "gui/controls/GBaseGroupControl.h"

class GRadioGroup;

class GTabControl : public GBaseGroupControl {
public:
    GCString GetClassId() const override { return "GTabControl"; }
    // Shows the selector and the page of the tab index, hides the others.
    void Unfocus() override;
    int SaveToXml(GXmlNode* node) override;
    // A differing item index of the selector shows its page; then the
    // group's own handling.
    int OnControlCommand(GBaseControl* control) override;
    // Moving the focus onto the selector leaves the page it comes from
    // shown: only that page's hovered child is unfocused.
    void SetFocusIndex(int index) override;

    // An index outside the children changes nothing; the pages change at
    // the next Unfocus.
    void SetTabIndex(int index);
    int16_t GetTabIndex() const { return m_tabIndex; }
    // The child at that position becomes the selector (none when it is not
    // a radio group).
    void SetSelector(int position);
    GRadioGroup* GetSelector() const { return m_selector; }

    static GBaseControl* CreateFromXml(GXmlNode* element, GInterface* root);

private:
    int16_t m_tabIndex = 0;
    GRadioGroup* m_selector = nullptr;
    int16_t m_selectorPosition = 0;
};

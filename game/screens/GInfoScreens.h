#pragma once
// Small screens with sliding panels around the trade and the levels: the
// customer information pages, the game complete screens and the level goal
// shown at a level's start.
#include <cstdint>

#include "game/app/GGameData.h"
#include "game/screens/GScreenStates.h"

class GStStaticLabelAnimator;
class GTtfHtmlBox;

// The notes the dialogue scripts stored about customers, a page each, with
// the customer's name, picture and conversation history. It opens on the
// page of the customer waiting now; when the player keeps no note about
// her (the notes were full when she came), a page of her own, from her
// name and Info, comes first.
class GInfoNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GInfoNormalState";
    // The dictionary's text for a page with no talks kept (or no page).
    static constexpr const char* kNothingKnown = "lblNothingKnown";
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    int OnControlCommand(GBaseControl* control) override;
    // Shows the page of the index (a visitor without a record leaves it).
    void ShowInfo(int index);
    int GetPage() const { return m_page; }

private:
    int PageCount() const;
    // The name and note of a page; null past the pages.
    const GInfoEntry* Page(int index) const;
    // The talks' box saying that nothing is known yet.
    GString NothingKnown() const;

    GTtfHtmlBox* m_html = nullptr;
    GBaseControl* m_name = nullptr;
    GBaseControl* m_info = nullptr;
    GStStaticLabelAnimator* m_avatar = nullptr;
    int32_t m_page = 0;
    // The waiting customer's own page, shown ahead of the notes.
    bool m_hasOwnPage = false;
    GInfoEntry m_ownPage;
};

// "game_complete.xml" and "game_complete_full.xml": no new customer without
// one waiting.
class GGameCompleteNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GGameCompleteNormalState";
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
};

// The goal of the level just loaded: its number, a row per target (total,
// name and ball) and the size of a match; it can be turned off for good.
class GTutorialGoalNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GTutorialGoalNormalState";
    static constexpr int kRows = 3;
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    int OnControlCommand(GBaseControl* control) override;
};

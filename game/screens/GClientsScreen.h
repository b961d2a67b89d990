#pragma once
// The customer screen ("new_customer.xml"): the store's customers come in
// one by one on the panel "ctClient", talk with the player through their
// dialogue scripts and buy jewels offered through a picker of four icons.
//
// The conversation is markup shown in the HTML box "hbHTML"; a pause
// shows "btnContinue" (or "btnClose" before the customer leaves). A visit
// ends when the panel has slid out, and "sold.xml" follows when jewels were
// sold. A visit the player interrupts (menu, levels) resumes where it stood.
#include <array>
#include <cstdint>
#include <vector>

#include "core/GRandom.h"
#include "core/GString.h"
#include "game/app/GTrophyPanel.h"
#include "game/screens/GScreenParts.h"
#include "game/screens/GScreenStates.h"
#include "game/trade/GConversation.h"

class GBaseControl;
class GProgressBar;
class GTtfHtmlBox;
struct GClientInfo;
struct GJewelryInfo;

// The customer's talk and visit follow the trade's rules
// (game/trade/GConversation.h); this state shows them and forwards what the
// player does.
class GClientsNormalState : public GMovedPanelsNormalState, private GConversationView {
public:
    static constexpr const char* kClassId = "GClientsNormalState";
    static constexpr int kWaitForPlayer = GConversation::kWaitForPlayer;
    static constexpr int kPaused = GConversation::kPaused;
    // The panel's row below the screen, and its step a frame.
    static constexpr int kHiddenRow = 610;
    static constexpr int kSlideStep = 50;
    static constexpr int kPickerSlots = GIconStrip::kSlots;
    static constexpr int kAnswers = GConversation::kAnswers;
    static constexpr int kTooltipDelay = 30;
    // "hbHTML" lays out at most this much of the talk (UTF-16 units); past
    // it the oldest lines leave the page until half of it is left.
    static constexpr uint32_t kMostTalkChars = 262144;
    // The tooltip stays on the screen, clear of the panel's frame by this
    // much.
    static constexpr int kScreenWidth = 800, kTooltipMargin = 12;
    static constexpr int kMessageSound = 35;
    // The tutorial of the first customer, raised when she asks for a piece.
    static constexpr int kTutorialCustomer = 4;
    enum Leave : int {
        kLeaveCustomer = GConversation::kLeaveCustomer,
        kLeaveInfo = GConversation::kLeaveInfo,
        kLeaveMenu = GConversation::kLeaveMenu
    };
    enum Motion : int { kSlidingOut = 0, kSlidingIn = 1, kAtRest = -1 };
    enum Fade : int {
        kStill = GFadingTooltip::kStill,
        kFadingIn = GFadingTooltip::kFadingIn,
        kFadingOut = GFadingTooltip::kFadingOut
    };

    GClientsNormalState();
    ~GClientsNormalState() override = default;

    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    int OnPointerMove(int x, int y) override;
    int OnMouseWheel(int x, int y, int delta) override;
    // Escape leaves for the menu as "Menu" does, even while the customer
    // speaks and "Menu" waits: no script holds the store.
    int OnKeyUp(int key) override;
    int Update() override;
    int OnControlCommand(GBaseControl* control) override;

    // Sets up the customer's visit; 0 when there is none or its script
    // cannot be read.
    int StartClient(GClientInfo* client, int clearTranscript, int start);
    // Applies the calls that act at once and queues the others.
    void CompileActions(const std::vector<GScriptCall>& calls, int pauseEmpty);
    void FillAnswers(int show);
    void DisableAnswers();
    void ShowJewelIcons(int show);
    void HideJewelIcons();
    void ShowJewelTooltip(int slot);
    void SetNameAvatar();
    void SlideIn() { m_motion = kSlidingIn; }
    void SlideOut() { m_motion = kSlidingOut; }
    void SetRespectBar(int respect, int flash);

    GConversation& Talk();
    GClientScript& Script() { return m_talk.Script(); }
    GRandom& Random() { return m_talk.Random(); }
    const std::vector<GScriptCall>& Queue() const { return m_talk.Queue(); }
    int GetContinueFlag() const { return m_talk.GetContinueFlag(); }
    int GetMotion() const { return m_motion; }
    int GetLeaveReason() const { return m_talk.GetLeaveReason(); }
    int GetPickerOffset() const { return m_picker.First(); }
    int IsPickerShown() const { return m_pickerShown; }
    const GString& GetTranscript() const { return m_talk.GetTranscript(); }
    const GString& GetLastSpeech() const { return m_talk.GetLastSpeech(); }
    const GString& GetAnswerText(int k) const { return m_talk.GetAnswerText(k); }
    // What a picker slot offers and the price it shows; empty for none.
    const GString& GetIconJewel(int slot) const { return m_iconJewels[size_t(slot)]; }
    const GString& GetIconPrice(int slot) const { return m_iconPrices[size_t(slot)]; }
    int GetTooltipAlpha() const { return m_tooltip.Alpha(); }
    int GetTooltipFade() const { return m_tooltip.GetFade(); }
    const GString& GetTooltipText() const { return m_tooltip.Text(); }
    const GString& GetCurrentBlock() const { return m_talk.GetCurrentBlock(); }
    int GetCurrentEntry() const { return m_talk.GetCurrentEntry(); }
    GClientInfo* GetClient() const { return m_talk.GetClient(); }
    GTrophyPanel& TrophyPanel() { return m_trophies; }

private:
    // What the conversation tells the screen.
    void ShowTalk(const GString& earlier, const GString& newest) override;
    // Lays out only the line that moved into the earlier ones and the new one.
    void AddToTalk(const GString& earlier, const GString& newest) override;
    void LineSpoken() override;
    void ShowAnswers(int show) override;
    void ShowPicker(int show) override { ShowJewelIcons(show); }
    void PickerToStart() override { m_picker.SetFirst(0); }
    void ShowPause(bool close) override;
    void HidePause() override;
    void ShowRespect(int respect, int flash) override { SetRespectBar(respect, flash); }
    void CustomerComes() override;
    void PanelDown() override { SlideOut(); }
    void Alert(const char* text, bool close) override;
    void VisitOver(bool sales) override;

    // Looks up the controls the screen uses, once.
    void FindControls();
    void PickerArrows();
    // The picker's slot or the answer the control is; -1 for none.
    int SlotOf(const GBaseControl* control) const;
    int AnswerOf(const GBaseControl* control) const;
    const GJewelryInfo* PickerJewel(int slot) const;

    int m_initialised = 0;
    GBaseControl* m_menu = nullptr;
    GBaseControl* m_continuePlaying = nullptr;
    GProgressBar* m_respect = nullptr;
    GBaseControl* m_client = nullptr;
    int m_motion = kAtRest;
    int m_shownRow = 0;
    GConversation m_talk;
    int m_pickerShown = 0;
    GBaseControl* m_continueButton = nullptr;
    GBaseControl* m_closeButton = nullptr;
    GBaseControl* m_avatar = nullptr;
    GBaseControl* m_name = nullptr;
    GTtfHtmlBox* m_html = nullptr;
    std::array<GBaseControl*, kAnswers> m_answers{};
    // The picker: its strip with the arrows, and each slot's icon, back and
    // price.
    GIconStrip m_picker;
    std::array<GBaseControl*, kPickerSlots> m_icons{};
    std::array<GBaseControl*, kPickerSlots> m_iconBacks{};
    std::array<GBaseControl*, kPickerSlots> m_prices{};
    // What "hbHTML" shows: the earlier lines (UTF-16 units, and the bytes of
    // the page up to their end) from unit m_talkFrom on, and the newest line
    // (UTF-16 units).
    uint32_t m_shownEarlier = 0;
    uint32_t m_talkFrom = 0;
    uint32_t m_shownPageBytes = 0;
    uint32_t m_shownNewest = 0;
    // The jewel each picker icon offers.
    std::array<GString, kPickerSlots> m_iconJewels;
    std::array<GString, kPickerSlots> m_iconPrices;
    GFadingTooltip m_tooltip;
    // The tooltip's text and its frame.
    GBaseControl* m_tooltipText = nullptr;
    GBaseControl* m_tooltipFrame = nullptr;
    int m_arrowRepeat = 0;
    GString m_withWord;
    GString m_matchWord;
    GTrophyPanel m_trophies;
};

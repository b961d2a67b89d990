#pragma once
// The customer screen ("new_customer.xml"): the store's customers come in
// one by one on the panel "ctClient", talk with the player through their
// dialogue scripts and buy jewels offered through a picker of four icons.
//
// The customer's script hands out calls (speak an entry, say a text, wait
// for the player, change respect, leave...). They join a queue and run one
// a frame; a delay counts down only while its call is first in line, and a
// pause holds everything behind it until the player presses "btnContinue"
// (or "btnClose" before the customer leaves). The conversation is markup
// appended to the HTML box "hbHTML"; the newest line is large, the earlier
// ones move up smaller and greyer.
//
// A visit ends when the panel has slid out: the customer's record is
// stored, and "sold.xml" follows when jewels were sold. A visit the player
// interrupts (menu, levels) is stored with where it stood and resumes there.
#include <array>
#include <cstdint>
#include <vector>

#include "core/GRandom.h"
#include "core/GString.h"
#include "game/screens/GScreenStates.h"
#include "game/screens/GTrophyPanel.h"
#include "game/trade/GClientScript.h"

class GBaseControl;
class GGameInterface;
class GProfile;
class GTtfHtmlBox;
struct GClientInfo;
struct GJewelryInfo;

// The markup of one spoken line, as the conversation shows it: the
// speaker's font and colour, the name (escaped), the text with every
// backslash-n made a space.
enum GSpeaker : int { kSpeakerCustomer = 0, kSpeakerPlayer = 1, kSpeakerNarrator = 2 };
GString SpeechMarkup(const GString& name, const GString& text, int speaker);
// The same line as it stands once a newer one came: smaller and greyer.
GString FadedSpeechMarkup(const GString& markup);

class GClientsNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GClientsNormalState";
    // Delays of queued calls, in frames; the negative ones are markers.
    static constexpr int kWaitForPlayer = -2;  // "pause": held until the player goes on
    static constexpr int kPaused = -3;         // the pause is on screen
    static constexpr int kRespectDelay = 10;
    // The panel's row below the screen, and its step a frame.
    static constexpr int kHiddenRow = 610;
    static constexpr int kSlideStep = 50;
    static constexpr int kPickerSlots = 4;
    static constexpr int kAnswers = 3;
    static constexpr int kTooltipDelay = 30;
    static constexpr int kFadeStep = 50;
    static constexpr int kMessageSound = 35;
    // Why the panel slides out: the customer leaves, the player opens the
    // information pages, or goes to the menu or the levels.
    enum Leave : int { kLeaveCustomer = -1, kLeaveInfo = 0, kLeaveMenu = 1 };
    enum Motion : int { kSlidingOut = 0, kSlidingIn = 1, kAtRest = -1 };
    enum Fade : int { kStill = 0, kFadingIn = 1, kFadingOut = 2 };

    GClientsNormalState() = default;
    ~GClientsNormalState() override = default;

    GCString GetClassId() const override { return kClassId; }
    int Enter() override;
    int OnPointerMove(int x, int y) override;
    int OnMouseWheel(int x, int y, int delta) override;
    int Update() override;
    int OnControlCommand(GBaseControl* control) override;

    // Sets up the customer's visit; 0 when there is none or its script
    // cannot be read.
    int StartClient(GClientInfo* client, int clearTranscript, int start);
    // Applies the calls that act at once and queues the others.
    void CompileActions(const std::vector<GScriptCall>& calls, int pauseEmpty);
    void AppendSpeech(const GString& name, const GString& text, int speaker);
    void FillAnswers(int show);
    void DisableAnswers();
    void ShowJewelIcons(int show);
    void HideJewelIcons();
    void ShowJewelTooltip(int slot);
    void SetNameAvatar();
    void SlideIn() { m_motion = kSlidingIn; }
    void SlideOut() { m_motion = kSlidingOut; }
    void SetRespectBar(int respect, int flash);

    // The profile the screen works on: the game root's unless one is set
    // (tests, tools).
    void SetProfile(GProfile* profile) { m_profile = profile; }
    GClientScript& Script() { return m_script; }
    GRandom& Random() { return m_random; }
    const std::vector<GScriptCall>& Queue() const { return m_queue; }
    int GetContinueFlag() const { return m_continue; }
    int GetMotion() const { return m_motion; }
    int GetLeaveReason() const { return m_leave; }
    int GetPickerOffset() const { return m_pickerOffset; }
    int IsPickerShown() const { return m_pickerShown; }
    const GString& GetTranscript() const { return m_transcript; }
    const GString& GetLastSpeech() const { return m_lastSpeech; }
    const GString& GetAnswerText(int k) const { return m_answers[size_t(k)]; }
    // What a picker slot offers and the price it shows; empty for none.
    const GString& GetIconJewel(int slot) const { return m_iconJewels[size_t(slot)]; }
    const GString& GetIconPrice(int slot) const { return m_iconPrices[size_t(slot)]; }
    int GetTooltipAlpha() const { return m_tooltipAlpha; }
    int GetTooltipFade() const { return m_fade; }
    const GString& GetTooltipText() const { return m_tooltipText; }
    const GString& GetCurrentBlock() const { return m_block; }
    int GetCurrentEntry() const { return m_entry; }
    GClientInfo* GetClient() const { return m_script.GetClient(); }
    GTrophyPanel& TrophyPanel() { return m_trophies; }

private:
    GGameInterface* Root() const;
    GProfile* Profile() const;
    // Where the customers' scripts are read from.
    GString InterfaceFolder() const;
    GBaseControl* Child(const char* name) const;
    // One frame of the queue.
    void RunQueue();
    // Runs the call at index; 0 when the walk ends without the common end.
    void RunCall(size_t index);
    void Jump(const GString& block, const GString& name, std::vector<GScriptCall>& drawn);
    // "answer": the verdict spoken; false when no jewel is offered.
    bool SpeakVerdict(std::vector<GScriptCall>& drawn);
    // Speaks a random entry of the block; false when it has none.
    bool SpeakRandomEntry(const char* block, std::vector<GScriptCall>& drawn, bool fromPlayer);
    // "exit": the conversation is over and the panel goes down.
    void CustomerLeaves();
    void EndVisit();
    void PanelOut();
    void PickerArrows();
    void UpdateTooltip();
    void StartTooltipFadeOut();
    void RemoveGoneVisitors();
    void ShowTranscript();
    const GJewelryInfo* PickerJewel(int slot) const;

    int m_initialised = 0;
    GBaseControl* m_menu = nullptr;
    GBaseControl* m_continuePlaying = nullptr;
    GBaseControl* m_respect = nullptr;
    GBaseControl* m_client = nullptr;
    int m_motion = kAtRest;
    int m_shownRow = 0;
    std::vector<GScriptCall> m_queue;
    GClientScript m_script;
    int m_pickerOffset = 0;
    int m_pickerShown = 0;
    int m_continue = 0;
    GString m_block;
    int m_entry = 0;
    GBaseControl* m_continueButton = nullptr;
    GBaseControl* m_closeButton = nullptr;
    GBaseControl* m_left = nullptr;
    GBaseControl* m_right = nullptr;
    GTtfHtmlBox* m_html = nullptr;
    GString m_lastSpeech;
    GString m_transcript;
    std::array<GString, kAnswers> m_answers;
    // The jewel each picker icon offers.
    std::array<GString, kPickerSlots> m_iconJewels;
    std::array<GString, kPickerSlots> m_iconPrices;
    GProfile* m_profile = nullptr;
    int m_leave = kLeaveCustomer;
    GBaseControl* m_tooltipLabel = nullptr;
    GBaseControl* m_tooltip = nullptr;
    int m_fade = kStill;
    int m_tooltipAlpha = 0;
    int m_tooltipHeight = 0;
    int m_tooltipDelay = 0;
    GString m_tooltipText;
    int m_arrowRepeat = 0;
    GString m_withWord;
    GString m_matchWord;
    GTrophyPanel m_trophies;
    GRandom m_random;
};

#include "game/screens/GClientsScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/GDictionary.h"
#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GKeyCodes.h"
#include "core/GScramblerKeys.h"
#include "game/app/GGameInterface.h"
#include "game/app/GProfile.h"
#include "game/screens/GGameAnimators.h"
#include "game/screens/GStoreDressing.h"
#include "game/trade/GSaleVerdict.h"
#include "graphics/GBitmapStore.h"
#include "gui/GDialog.h"
#include "gui/controls/GProgressBar.h"
#include "gui/controls/GTextLabel.h"
#include "gui/controls/GTtfButton.h"
#include "gui/controls/GTtfHtmlBox.h"

namespace {

GString Printf(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return GString(text);
}

void SetCaption(GBaseControl* button, const GString& text) {
    if (auto* animator = button ? dynamic_cast<GStTtfButtonAnimator*>(button->GetAnimator()) : nullptr)
        animator->SetText(text);
}

void SetLabelText(GBaseControl* label, const GString& text) {
    if (auto* textLabel = dynamic_cast<GTextLabel*>(label)) textLabel->SetText(text);
}

constexpr std::string_view kTalkEnd = " </BODY>";

void Look(GBaseControl* control, bool normal) {
    if (!control) return;
    if (normal)
        control->Unfocus();
    else
        control->Hide();
}

}  // namespace

// --- set-up ---

GClientsNormalState::GClientsNormalState() { m_talk.SetView(this); }

GGameInterface* GClientsNormalState::Root() const {
    return m_controls ? dynamic_cast<GGameInterface*>(m_controls->GetInterface()) : nullptr;
}

GProfile* GClientsNormalState::Profile() const {
    if (m_profile) return m_profile;
    GGameInterface* root = Root();
    return root ? root->GetProfile() : nullptr;
}

GConversation& GClientsNormalState::Talk() {
    GConversationContext context;
    context.profile = Profile();
    GInterface* ui = m_controls ? m_controls->GetInterface() : nullptr;
    if (ui) context.interfaceFolder = ui->GetInterfaceDir();
    if (GGameInterface* root = Root()) {
        context.scriptDictionary = root->GetScriptDictionary();
        context.log = root->GetLog();
        context.root = root;
    }
    context.announcer = &m_trophies;
    m_talk.SetContext(context);
    return m_talk;
}

GBaseControl* GClientsNormalState::Child(const char* name) const {
    return m_controls ? m_controls->FindControl(name) : nullptr;
}

int GClientsNormalState::Enter() {
    if (Talk().ComeBack()) {
        SlideIn();
        SetPanelMotion(1);
    }
    if (m_initialised) return 1;
    m_talk.SetLeaveReason(kLeaveCustomer);
    m_initialised = 1;
    const int result = GMovedPanelsNormalState::Enter();
    GGameInterface* root = Root();
    if (GBaseControl* arch = Child("btnTrophyArch"))
        m_trophies.Attach(arch, root, GTrophyPanel::kStep, GTrophyPanel::kWait);

    if (GDictionary* dictionary = root ? root->GetDictionary() : nullptr) {
        m_withWord = dictionary->Lookup(GString("lblWith"));
        m_matchWord = dictionary->Lookup(GString("lblComp"));
    }
    m_fade = kStill;
    m_tooltipAlpha = m_tooltipWidth = m_tooltipHeight = m_tooltipDelay = 0;
    if ((m_tooltip = Child("ctToolTip")) != nullptr) {
        if (GCAnimator* animator = m_tooltip->GetAnimator()) animator->SetAlpha(0);
        m_tooltipLabel = Child("lblText");
        if (GBaseControl* frame = Child("lblToolTip"))
            if (GCAnimator* animator = frame->GetAnimator()) {
                m_tooltipWidth = animator->GetBounds().Width();
                m_tooltipHeight = animator->GetBounds().Height();
            }
    }

    m_client = Child("ctClient");
    if (!m_client || !m_client->GetAnimator()) {
        // Without its panel the screen has nothing to show.
        if (root) {
            if (GHtmlLog* log = root->GetLog()) log->Error("The customer screen has no panel \"ctClient\"");
            root->PostCommand("cmDisappearDialog", "");
        }
        return result;
    }
    m_html = dynamic_cast<GTtfHtmlBox*>(Child("hbHTML"));
    GCAnimator* panel = m_client->GetAnimator();
    m_shownRow = panel->GetPos().y;
    panel->SetPos(panel->GetPos().x, kHiddenRow);
    m_continueButton = Child("btnContinue");
    m_closeButton = Child("btnClose");
    m_respect = Child("pbRespect");
    if (auto* bar = dynamic_cast<GProgressBar*>(m_respect)) bar->SetRange(0, 100);
    m_left = Child("btnLeft");
    m_right = Child("btnRight");
    m_menu = Child("btnMenu");
    m_continuePlaying = Child("btnContinuePlaying");
    // The answers show the customer's texts as they are.
    for (int k = 0; k < kAnswers; ++k) {
        const GString name = Printf("btnAnswer%d", k);
        if (auto* answer = dynamic_cast<GStTtfButtonAnimator*>(
                Child(name.CStr()) ? Child(name.CStr())->GetAnimator() : nullptr)) {
            answer->Caption().SetTranslate(0);
            answer->Edge().SetTranslate(0);
        }
    }

    Talk().Begin();
    FillAnswers(0);
    ShowJewelIcons(0);
    // The store behind the panel, as the main menu shows it.
    if (GProfile* profile = Profile()) DressStore(m_controls, profile->upgrades, profile->ownedUpgrades);
    return result;
}

int GClientsNormalState::StartClient(GClientInfo* client, int clearTranscript, int start) {
    return Talk().StartClient(client, clearTranscript, start);
}

void GClientsNormalState::CompileActions(const std::vector<GScriptCall>& calls, int pauseEmpty) {
    Talk().CompileActions(calls, pauseEmpty);
}

// --- what the conversation shows ---

// The talk's page: "<BODY> ", the earlier lines, the newest line, " </BODY>".
// Each line starts a piece, so that the next line lays out only itself and
// the line it fades.
void GClientsNormalState::ShowTalk(const GString& earlier, const GString& newest) {
    if (!m_html) return;
    const std::string head = std::string("<BODY> ") + earlier.CStr(), line = newest.CStr();
    const std::string_view pieces[] = {head, line, kTalkEnd};
    m_html->ReplaceEndScrollToEnd(0, pieces, 3);
    m_shownEarlier = earlier.Length();
    m_shownPageBytes = uint32_t(head.size());
    m_shownNewest = newest.Length();
}

void GClientsNormalState::AddToTalk(const GString& earlier, const GString& newest) {
    if (!m_html) return;
    // The earlier lines shown stay; the newest one shown moved into them.
    if (earlier.Length() != m_shownEarlier + m_shownNewest) return ShowTalk(earlier, newest);
    const std::string moved = earlier.Substring(m_shownEarlier, m_shownNewest).CStr(), line = newest.CStr();
    const std::string_view pieces[] = {moved, line, kTalkEnd};
    m_html->ReplaceEndScrollToEnd(m_shownPageBytes, pieces, 3);
    m_shownEarlier = earlier.Length();
    m_shownPageBytes += uint32_t(moved.size());
    m_shownNewest = newest.Length();
}

void GClientsNormalState::LineSpoken() {
    if (GGameInterface* root = Root()) root->PlaySound(kMessageSound, 1);
}

void GClientsNormalState::ShowPause(bool close) { Look(close ? m_closeButton : m_continueButton, true); }

void GClientsNormalState::HidePause() {
    Look(m_continueButton, false);
    Look(m_closeButton, false);
}

void GClientsNormalState::CustomerComes() {
    if (m_client) m_client->Unfocus();
    m_pickerOffset = 0;
    SetNameAvatar();
    SlideIn();
    if (GClientInfo* client = GetClient()) SetRespectBar(client->respect, 0);
}

void GClientsNormalState::Alert(const char* text, bool close) {
    GGameInterface* root = Root();
    if (!root) return;
    ShowAlert(text);
    if (close) root->PostCommand("cmDisappearDialog", "");
}

void GClientsNormalState::VisitOver(bool sales) {
    GGameInterface* root = Root();
    if (!root) return;
    root->PostCommand("cmDisappearDialog", "");
    if (sales) root->PostCommand("cmShowDialog", "sold.xml");
}

void GClientsNormalState::FillAnswers(int show) { Talk().FillAnswers(show); }

void GClientsNormalState::ShowAnswers(int show) {
    GBaseControl* buttons[kAnswers];
    for (int k = 0; k < kAnswers; ++k) {
        buttons[k] = Child(Printf("btnAnswer%d", k).CStr());
        SetCaption(buttons[k], m_talk.GetAnswerText(k));
    }
    const int pickerBefore = m_pickerShown;
    for (int k = 0; k < kAnswers; ++k) {
        if (!buttons[k]) continue;
        const GString& caption = m_talk.GetAnswerText(k);
        if (caption == GString("%PURPOSE%"))
            ShowJewelIcons(show);
        else if (k == 0)
            ShowJewelIcons(0);
        const bool hide = (show && m_pickerShown && (k == 0 || caption.IsEmpty())) || !show || caption.IsEmpty();
        Look(buttons[k], !hide);
    }
    // The answers below the picker trade places with the ones beside it.
    if (pickerBefore != m_pickerShown) {
        GBaseControl* one = buttons[1];
        GBaseControl* two = buttons[2];
        if (one && two && one->GetAnimator() && two->GetAnimator()) {
            const GPoint a = one->GetAnimator()->GetPos(), b = two->GetAnimator()->GetPos();
            one->GetAnimator()->SetPos(b.x, b.y);
            two->GetAnimator()->SetPos(a.x, a.y);
        }
    }
}

void GClientsNormalState::DisableAnswers() {
    for (int k = 0; k < kAnswers; ++k) {
        GBaseControl* button = Child(Printf("btnAnswer%d", k).CStr());
        if (!button) continue;
        const GString& caption = m_talk.GetAnswerText(k);
        if (caption == GString("%PURPOSE%")) HideJewelIcons();
        if ((m_pickerShown && k == 0) || caption.IsEmpty())
            button->Hide();
        else
            button->Disable();
    }
}

const GJewelryInfo* GClientsNormalState::PickerJewel(int slot) const {
    GProfile* profile = Profile();
    const int index = m_pickerOffset + slot;
    if (!profile || index < 0 || index >= int(profile->conversation.Count())) return nullptr;
    return profile->FindJewelry(profile->conversation[uint32_t(index)]);
}

void GClientsNormalState::ShowJewelIcons(int show) {
    m_pickerShown = show;
    if (show) m_arrowRepeat = 0;
    GProfile* profile = Profile();
    const int count = profile ? int(profile->conversation.Count()) : 0;
    if (m_pickerOffset > count - kPickerSlots) m_pickerOffset = count - kPickerSlots;
    if (m_pickerOffset < 0) m_pickerOffset = 0;
    GGameInterface* root = Root();
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    const GClientInfo* client = GetClient();
    for (int i = 0; i < kPickerSlots; ++i) {
        GBaseControl* icon = Child(Printf("btnIcon%d", i).CStr());
        GBaseControl* back = Child(Printf("lblIconBack%d", i).CStr());
        GBaseControl* price = Child(Printf("txtPrice%d", i).CStr());
        const GJewelryInfo* jewel = PickerJewel(i);
        m_iconJewels[size_t(i)] = jewel ? jewel->id : GString();
        m_iconPrices[size_t(i)] = GString();
        if (!jewel) {
            // An empty slot, or a jewel the data does not know: its back only.
            Look(icon, false);
            Look(price, false);
            Look(back, show != 0);
            continue;
        }
        if (auto* animator = icon ? dynamic_cast<GIconButtonAnimator*>(icon->GetAnimator()) : nullptr)
            animator->SetIcon(int16_t(store ? store->FindBitmap(jewel->icon.CStr()) : -1));
        const int discount = client ? std::clamp(int(client->discount), 0, 100) : 0;
        m_iconPrices[size_t(i)] = Printf("$%d", DiscountedPrice(jewel->price, discount));
        SetLabelText(price, m_iconPrices[size_t(i)]);
        Look(icon, show != 0);
        Look(back, show != 0);
        Look(price, show != 0);
    }
    if (show) {
        for (GBaseControl* arrow : {m_left, m_right})
            if (arrow && !arrow->IsHover()) arrow->Unfocus();
        if (count > kPickerSlots) {
            if (m_left && m_pickerOffset == 0) m_left->Disable();
            if (m_right && m_pickerOffset + kPickerSlots >= count) m_right->Disable();
        } else {
            if (m_left) m_left->Disable();
            if (m_right) m_right->Disable();
        }
    } else {
        Look(m_left, false);
        Look(m_right, false);
    }
    if (m_fade == kStill) StartTooltipFadeOut();
}

void GClientsNormalState::HideJewelIcons() {
    for (int i = 0; i < kPickerSlots; ++i) {
        GBaseControl* icon = Child(Printf("btnIcon%d", i).CStr());
        if (icon && !icon->IsHidden()) icon->Disable();
        if (GBaseControl* price = Child(Printf("txtPrice%d", i).CStr())) price->Disable();
    }
    if (m_left) m_left->Disable();
    if (m_right) m_right->Disable();
    if (m_fade == kStill) StartTooltipFadeOut();
}

void GClientsNormalState::StartTooltipFadeOut() {
    m_fade = kFadingOut;
    m_tooltipDelay = 0;
}

void GClientsNormalState::ShowJewelTooltip(int slot) {
    GProfile* profile = Profile();
    GClientInfo* client = GetClient();
    if (!profile || !client || slot < 0 || slot >= kPickerSlots) return;
    const GJewelryInfo* jewel = profile->FindJewelry(m_iconJewels[size_t(slot)]);
    if (!jewel) return;
    GString gems;
    for (uint32_t g = 0; g < jewel->gems.Count(); ++g) {
        GString word = profile->GetTypeText(0, jewel->gems[g], GString("t"));
        if (word.IsEmpty()) word = profile->GetTypeText(0, jewel->gems[g], GString("a"));
        if (g) gems += GString(", ");
        gems += word;
    }
    std::string text = std::string(profile->GetTypeText(1, jewel->type, GString("a")).CStr()) + " " + std::string(m_withWord.CStr()) + " " +
                       std::string(gems.CStr());
    if (!client->wishedJewelry.IsEmpty()) {
        const int percent =
            MatchPercent(*client, profile->FindJewelry(client->wishedJewelry), jewel, m_talk.Random());
        if (percent >= 0) text += " \\n" + std::string(m_matchWord.CStr()) + " " + std::to_string(percent) + "%";
    }
    m_tooltipText.FromUtf8(text.c_str());
    GBaseControl* icon = Child(Printf("btnIcon%d", slot).CStr());
    if (m_tooltip && m_tooltip->GetAnimator() && icon && icon->GetAnimator()) {
        const GPoint at = icon->GetAnimator()->GetPos();
        // Above the icon, but never past the screen's right edge.
        const int x = std::max(0, std::min(int(at.x), kScreenWidth - kTooltipMargin - m_tooltipWidth));
        m_tooltip->GetAnimator()->SetPos(int16_t(x), int16_t(at.y - m_tooltipHeight));
    }
    m_fade = kFadingIn;
    m_tooltipDelay = m_tooltipAlpha == 0 ? kTooltipDelay : 0;
    SetLabelText(m_tooltipLabel, m_tooltipText);
}

void GClientsNormalState::UpdateTooltip() {
    if (m_tooltipDelay > 0) --m_tooltipDelay;
    if (m_fade == kFadingIn && m_tooltipDelay == 0) {
        m_tooltipAlpha = std::min(255, m_tooltipAlpha + kFadeStep);
        if (m_tooltipAlpha == 255) m_fade = kStill;
    } else if (m_fade == kFadingOut) {
        m_tooltipAlpha = std::max(0, m_tooltipAlpha - kFadeStep);
        if (m_tooltipAlpha == 0) m_fade = kStill;
    } else {
        return;
    }
    if (m_tooltip && m_tooltip->GetAnimator()) m_tooltip->GetAnimator()->SetAlpha(uint8_t(m_tooltipAlpha));
}

void GClientsNormalState::SetNameAvatar() {
    Look(m_continueButton, false);
    Look(m_closeButton, false);
    GClientInfo* client = GetClient();
    if (!client) return;
    GGameInterface* root = Root();
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    if (GBaseControl* avatar = Child("lblAvatar")) {
        const int picture = store ? store->FindBitmap(client->avatar.CStr()) : -1;
        auto* animator = dynamic_cast<GStStaticLabelAnimator*>(avatar->GetAnimator());
        if (picture >= 0 && animator) {
            animator->SetFrame(int16_t(picture));
            avatar->Unfocus();
        } else {
            avatar->Hide();
        }
    }
    SetLabelText(Child("lblName"), client->name);
}

void GClientsNormalState::SetRespectBar(int respect, int flash) {
    auto* bar = dynamic_cast<GProgressBar*>(m_respect);
    if (!bar) return;
    bar->SetProgress(100 - respect);
    if (flash)
        if (auto* animator = dynamic_cast<GFlashProgressBarAnimator*>(bar->GetAnimator())) animator->StartFlash(3);
}

// --- every frame ---

int GClientsNormalState::Update() {
    GCAnimator* panel = m_client ? m_client->GetAnimator() : nullptr;
    if (panel && m_motion == kSlidingIn) {
        const GPoint at = panel->GetPos();
        if (at.y - kSlideStep > m_shownRow) {
            panel->SetPos(at.x, int16_t(at.y - kSlideStep));
        } else {
            panel->SetPos(at.x, int16_t(m_shownRow));
            m_motion = kAtRest;
            if (GClientInfo* client = GetClient()) SetRespectBar(client->respect, 0);
        }
    } else if (panel && m_motion == kSlidingOut) {
        const GPoint at = panel->GetPos();
        if (at.y + kSlideStep < kHiddenRow) {
            panel->SetPos(at.x, int16_t(at.y + kSlideStep));
        } else {
            panel->SetPos(at.x, kHiddenRow);
            m_motion = kAtRest;
            Talk().PanelOut();
        }
    } else if (m_motion == kAtRest) {
        const size_t before = m_talk.Queue().size();
        Talk().RunQueue();
        if (m_pickerShown) PickerArrows();
        if (before > 0 && m_talk.Queue().empty()) {
            Look(m_menu, true);
            Look(m_continuePlaying, true);
        }
        if (!m_talk.Queue().empty()) {
            if (m_menu) m_menu->Disable();
            if (m_continuePlaying) m_continuePlaying->Disable();
        }
    }
    UpdateTooltip();
    m_trophies.Update();
    return GMovedPanelsNormalState::Update();
}

void GClientsNormalState::PickerArrows() {
    if (m_arrowRepeat > 2) {
        if (m_left && m_left->IsHover() && m_left->IsStatePressed()) {
            --m_pickerOffset;
            ShowJewelIcons(1);
        } else if (m_right && m_right->IsHover() && m_right->IsStatePressed()) {
            ++m_pickerOffset;
            ShowJewelIcons(1);
        }
    } else {
        ++m_arrowRepeat;
    }
}

// --- the player ---

int GClientsNormalState::OnControlCommand(GBaseControl* control) {
    if (!control) return 1;
    const std::string name = std::string(control->GetName().CStr());
    if (name.rfind("btnAnswer", 0) == 0 && name.size() == 10) {
        const int k = name[9] - '0';
        if (k < 0 || k >= kAnswers) return 1;
        Talk().Answer(k);
        DisableAnswers();
    } else if (name.rfind("btnIcon", 0) == 0) {
        const int slot = name.size() == 8 ? name[7] - '0' : -1;
        GClientInfo* client = GetClient();
        if (slot < 0 || slot >= kPickerSlots || !client) return 1;
        Talk().Offer(m_iconJewels[size_t(slot)]);
        DisableAnswers();
        HideJewelIcons();
    } else if (name == "btnLeft" || name == "btnRight") {
        m_arrowRepeat = 4;
    } else if (name == "btnContinue" || name == "btnClose") {
        m_talk.Continue();
    } else if (name == "btnInfo") {
        m_talk.SetLeaveReason(kLeaveInfo);
        SlideOut();
        SetPanelMotion(-1);
    } else if (name == "btnMenu" || name == "btnContinuePlaying") {
        m_talk.SetLeaveReason(kLeaveMenu);
        SlideOut();
        SetPanelMotion(-1);
    }
    return 1;
}

int GClientsNormalState::OnPointerMove(int x, int y) {
    const int result = GMovedPanelsNormalState::OnPointerMove(x, y);
    int hovered = -1;
    for (int i = 0; i < kPickerSlots && hovered < 0; ++i) {
        GBaseControl* icon = Child(Printf("btnIcon%d", i).CStr());
        if (icon && !icon->IsHidden() && !icon->IsDisabled() && icon->HitTest(x, y)) hovered = i;
    }
    if (hovered >= 0) {
        if (m_fade != kFadingIn || m_tooltipText.IsEmpty()) ShowJewelTooltip(hovered);
    } else if (m_tooltipAlpha > 0 || m_fade == kFadingIn) {
        StartTooltipFadeOut();
    }
    return result;
}

int GClientsNormalState::OnMouseWheel(int x, int y, int delta) {
    (void)x, (void)y;
    if (!m_pickerShown) return 0;
    GProfile* profile = Profile();
    const int count = profile ? int(profile->conversation.Count()) : 0;
    if (delta > 0) {
        if (m_pickerOffset + kPickerSlots < count) ++m_pickerOffset;
    } else if (m_pickerOffset > 0) {
        --m_pickerOffset;
    }
    ShowJewelIcons(1);
    return 1;
}

int GClientsNormalState::OnKeyUp(int key) {
    if (VirtualKeyToKeyCode(key) == kKeyEscape && m_menu && m_dialog && m_motion != kSlidingOut) {
        m_dialog->OnControlCommand(m_menu);
        return 1;
    }
    return GMovedPanelsNormalState::OnKeyUp(key);
}

/*
 * Runs the customer screen. A panel slides in from a hidden row and shows the customer's
 * conversation as an HTML page, answer buttons and a strip of jewelry icons with prices and
 * tooltips; it slides out when the player leaves. GClientsNormalState lists its controls in a
 * table and finds them on the first Enter. It hands conversation work to m_talk through Talk(),
 * which refreshes the conversation's context on each call; the constructor makes this state the
 * conversation's view. Update moves the panel each frame and, once it is at rest, runs the
 * conversation's queue. Input arrives through the command, pointer, wheel and key handlers.
 */
#include "game/screens/GClientsScreen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GImage.h"
#include "core/GKeyCodes.h"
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

void SetCaption(GBaseControl* button, const GString& text) {
    // Does nothing for a null control or one whose animator is not a TTF button animator.
    if (auto* animator = GScreenView::AnimatorOf<GStTtfButtonAnimator>(button)) animator->SetText(text);
}

// Always sent as the last piece, so each page replacement also rewrites the closing tag.
constexpr std::string_view kTalkEnd = " </BODY>";

// Where the page's earlier lines start: at the first while the talk fits
// the box's bound, else at the first line that leaves half of it for the
// newest lines.
uint32_t TalkShownFrom(const GString& earlier, uint32_t newest) {
    constexpr uint32_t kMost = GClientsNormalState::kMostTalkChars;
    // The sum is widened to 64 bits so a long transcript plus the newest line cannot wrap. Example
    // with a bound of 1000: earlier 600 and newest 300 fit, so the page starts at 0.
    if (uint64_t(earlier.Length()) + newest <= kMost) return 0;
    // With a bound of 1000, newest 200 keeps 300 earlier characters; a newest line of 500 or more
    // keeps none.
    const uint32_t keep = newest < kMost / 2 ? kMost / 2 - newest : 0;
    // The min stops the offset going below zero when keep exceeds the earlier text. With earlier
    // 900 and keep 300, the profile finds the line from offset 600.
    return GProfile::TranscriptLineFrom(earlier, earlier.Length() - std::min(keep, earlier.Length()));
}
const char* const kClient = "ctClient";
const char* const kTooltip = "ctToolTip";

std::string Numbered(const char* name, int number) { return name + std::to_string(number); }

using namespace ControlKinds;

}  // namespace

// --- set-up ---

GClientsNormalState::GClientsNormalState() { m_talk.SetView(this); }

// The controls lie anywhere in the dialog: a screen made of loose controls
// serves as well as the demo's panel.
const GScreenTable& GClientsNormalState::Table() const {
    // Built once by the lambda on the first call and shared by every instance of the state.
    static const GScreenTable table = [] {
        GScreenTable t{{{kClient, kContainer},
                        {"btnMenu", kButton},
                        {"btnContinuePlaying", kButton},
                        {"btnInfo", kButton},
                        {"btnContinue", kButton},
                        {"btnClose", kButton},
                        {"btnLeft", kButton},
                        {"btnRight", kButton},
                        {"hbHTML", kHtmlBox},
                        {"pbRespect", KindOf<GProgressBar>("progress bar")},
                        {"lblAvatar", kPicture},
                        {"lblName", kText},
                        {kTooltip, kContainer},
                        {"lblToolTip", kAny, kTooltip},
                        {"lblText", kText, kTooltip},
                        {"btnTrophyArch", kAny}},
                       {"sold.xml"}};
        // Answer buttons are named btnAnswer0 up to kAnswers - 1; each picker slot adds its icon,
        // back and price entries after the fixed ones.
        for (int k = 0; k < kAnswers; ++k) t.controls.push_back({Numbered("btnAnswer", k), kCaption});
        for (int i = 0; i < kPickerSlots; ++i) {
            t.controls.push_back({GIconStrip::IconName(i), KindOf<GIconButtonAnimator>("icon button")});
            t.controls.push_back({Numbered("lblIconBack", i), kPicture});
            t.controls.push_back({GIconStrip::PriceName(i), kText});
        }
        return t;
    }();
    return table;
}

// The context is rebuilt from the current profile, interface and root on every call. Code that
// needs these goes through Talk(); code that only reads the conversation's own state uses m_talk.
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
    // The announcer is a member of this state, so the pointer lives as long as the state does.
    context.announcer = &m_trophies;
    m_talk.SetContext(context);
    return m_talk;
}

void GClientsNormalState::FindControls() {
    m_client = Find<GBaseControl>(kClient);
    m_html = Find<GTtfHtmlBox>("hbHTML");
    m_continueButton = Find<GBaseControl>("btnContinue");
    m_closeButton = Find<GBaseControl>("btnClose");
    m_respect = Find<GProgressBar>("pbRespect");
    m_menu = Find<GBaseControl>("btnMenu");
    m_continuePlaying = Find<GBaseControl>("btnContinuePlaying");
    m_avatar = Find<GBaseControl>("lblAvatar");
    m_name = Find<GBaseControl>("lblName");
    m_tooltipText = Find<GBaseControl>("lblText");
    m_tooltipFrame = Find<GBaseControl>("lblToolTip");
    // The arrows go to the picker; OnControlCommand and PickerArrows compare controls with them.
    m_picker.SetArrows(Find<GBaseControl>("btnLeft"), Find<GBaseControl>("btnRight"));
    // Controls the dialog lacks stay null, and every later use checks for that.
    for (int k = 0; k < kAnswers; ++k) m_answers[size_t(k)] = Find<GBaseControl>(Numbered("btnAnswer", k));
    for (int i = 0; i < kPickerSlots; ++i) {
        m_icons[size_t(i)] = Find<GBaseControl>(GIconStrip::IconName(i));
        m_iconBacks[size_t(i)] = Find<GBaseControl>(Numbered("lblIconBack", i));
        m_prices[size_t(i)] = Find<GBaseControl>(GIconStrip::PriceName(i));
    }
}

int GClientsNormalState::Enter() {
    // Checked on every Enter, before the guard, so a return to the screen slides the panel in
    // again, while the set-up below runs only on the first Enter.
    if (Talk().ComeBack()) {
        SlideIn();
        SetPanelMotion(1);
    }
    if (m_initialised) return 1;
    m_talk.SetLeaveReason(kLeaveCustomer);
    m_initialised = 1;
    // The base Enter runs first, and its result is what the first Enter returns on every path.
    const int result = GMovedPanelsNormalState::Enter();
    AttachTrophies(m_trophies);
    m_withWord = Word("lblWith");
    m_matchWord = Word("lblComp");
    m_tooltip.Attach(Find<GBaseControl>(kTooltip), Find<GBaseControl>("lblText"), Find<GBaseControl>("lblToolTip"));

    FindControls();
    // m_initialised is already 1, so after this error a later Enter does not try the set-up again.
    if (!m_client || !m_client->GetAnimator()) {
        // Without its panel the screen has nothing to show.
        if (GGameInterface* root = Root()) {
            if (GHtmlLog* log = root->GetLog()) log->Error("The customer screen has no panel \"ctClient\"");
            root->PostCommand("cmDisappearDialog", "");
        }
        return result;
    }
    GCAnimator* panel = m_client->GetAnimator();
    // The designed row becomes the target of the slide-in, and the panel then starts out of view
    // at kHiddenRow.
    m_shownRow = panel->GetPos().y;
    panel->SetPos(panel->GetPos().x, kHiddenRow);
    // The range is 0..100 because SetRespectBar shows 100 minus the respect.
    if (m_respect) m_respect->SetRange(0, 100);
    // The answers show the customer's texts as they are.
    for (GBaseControl* answer : m_answers)
        if (auto* animator = AnimatorOf<GStTtfButtonAnimator>(answer)) {
            animator->Caption().SetTranslate(0);
            animator->Edge().SetTranslate(0);
        }

    Talk().Begin();
    // After Begin, the answers and the picker start hidden (show 0).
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
    // m_talkFrom marks where the shown part of the earlier text begins; AddToTalk measures the
    // page from it.
    m_talkFrom = TalkShownFrom(earlier, newest.Length());
    GString said = newest;
    // The newest line is cut to the bound, so one line alone never exceeds it.
    said.CutTo(kMostTalkChars);
    const std::string head = std::string("<BODY> ") +
                             earlier.Substring(m_talkFrom, earlier.Length() - m_talkFrom).CStr(),
                      line = said.CStr();
    const std::string_view pieces[] = {head, line, kTalkEnd};
    // Replacing from byte 0 rewrites the whole page.
    m_html->ReplaceEndScrollToEnd(0, pieces, 3);
    m_shownEarlier = earlier.Length();
    // The byte offset where the newest line starts, just after the head, is where AddToTalk
    // replaces the page's end.
    m_shownPageBytes = uint32_t(head.size());
    m_shownNewest = newest.Length();
}

void GClientsNormalState::AddToTalk(const GString& earlier, const GString& newest) {
    if (!m_html) return;
    // The earlier lines shown stay; the newest one shown moved into them.
    // A talk past the bound is shown afresh from a later line.
    if (earlier.Length() != m_shownEarlier + m_shownNewest ||
        uint64_t(earlier.Length() - m_talkFrom) + newest.Length() > kMostTalkChars)
        return ShowTalk(earlier, newest);
    // The previous newest line is read back out of the earlier text, and the new newest line plus
    // the end tag are rewritten over it from its start. The offset then moves past it, so the next
    // line starts after it.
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

// Exactly one of the two pause buttons is shown: close when the pause ends the visit, continue
// otherwise.
void GClientsNormalState::ShowPause(bool close) { Show(close ? m_closeButton : m_continueButton); }

void GClientsNormalState::HidePause() {
    Hide(m_continueButton);
    Hide(m_closeButton);
}

void GClientsNormalState::CustomerComes() {
    if (m_client) m_client->Unfocus();
    // A new customer's picker starts at its first item.
    m_picker.SetFirst(0);
    SetNameAvatar();
    SlideIn();
    // The bar is set without a flash when a customer arrives.
    if (GClientInfo* client = GetClient()) SetRespectBar(client->respect, 0);
}

void GClientsNormalState::Alert(const char* text, bool close) {
    GGameInterface* root = Root();
    if (!root) return;
    ShowAlert(text);
    // The alert is shown first; with close set, the dialog is then told to go.
    if (close) root->PostCommand("cmDisappearDialog", "");
}

void GClientsNormalState::VisitOver(bool sales) {
    GGameInterface* root = Root();
    if (!root) return;
    root->PostCommand("cmDisappearDialog", "");
    // The sold dialog opens after the close command is posted, only when the visit made sales.
    if (sales) OpenDialog("sold.xml");
}

void GClientsNormalState::FillAnswers(int show) { Talk().FillAnswers(show); }

void GClientsNormalState::ShowAnswers(int show) {
    // All captions are set first; the loop below decides what shows.
    for (int k = 0; k < kAnswers; ++k) SetCaption(m_answers[size_t(k)], m_talk.GetAnswerText(k));
    const int pickerBefore = m_pickerShown;
    for (int k = 0; k < kAnswers; ++k) {
        if (!m_answers[size_t(k)]) continue;
        const GString& caption = m_talk.GetAnswerText(k);
        // Answer 0 always calls ShowJewelIcons, hiding the picker unless its own caption is
        // "%PURPOSE%"; a later "%PURPOSE%" answer shows the picker again. The picker is therefore
        // left shown only when some answer asks for it and show is set.
        if (caption == GString("%PURPOSE%"))
            ShowJewelIcons(show);
        else if (k == 0)
            ShowJewelIcons(0);
        // Show 0 or an empty caption hides any answer; answer 0 is also hidden when the picker is
        // showing at its turn, which happens when its own caption is "%PURPOSE%".
        const bool hide = (show && m_pickerShown && (k == 0 || caption.IsEmpty())) || !show || caption.IsEmpty();
        SetShown(m_answers[size_t(k)], !hide);
    }
    // The answers below the picker trade places with the ones beside it.
    if (pickerBefore != m_pickerShown) {
        GBaseControl* one = m_answers[1];
        GBaseControl* two = m_answers[2];
        if (one && two && one->GetAnimator() && two->GetAnimator()) {
            const GPoint a = one->GetAnimator()->GetPos(), b = two->GetAnimator()->GetPos();
            one->GetAnimator()->SetPos(b.x, b.y);
            two->GetAnimator()->SetPos(a.x, a.y);
        }
    }
}

void GClientsNormalState::DisableAnswers() {
    for (int k = 0; k < kAnswers; ++k) {
        GBaseControl* button = m_answers[size_t(k)];
        if (!button) continue;
        const GString& caption = m_talk.GetAnswerText(k);
        if (caption == GString("%PURPOSE%")) HideJewelIcons();
        // Answer 0 under the picker and empty answers are hidden; the rest stay visible but
        // disabled until the conversation fills them again.
        if ((m_pickerShown && k == 0) || caption.IsEmpty())
            button->Hide();
        else
            button->Disable();
    }
}

const GJewelryInfo* GClientsNormalState::PickerJewel(int slot) const {
    GProfile* profile = Profile();
    const int index = m_picker.Item(slot);
    // The picker's slot maps to an index into the profile's conversation list, checked before
    // indexing; the jewel comes from the id stored there.
    if (!profile || index < 0 || index >= int(profile->conversation.Count())) return nullptr;
    return profile->FindJewelry(profile->conversation[uint32_t(index)]);
}

void GClientsNormalState::ShowJewelIcons(int show) {
    // True only when the picker goes from hidden to shown, so the tutorial is asked for once per
    // opening.
    const bool opens = show && !m_pickerShown;
    m_pickerShown = show;
    // The arrow counter restarts, so a held arrow waits again after each refresh.
    if (show) m_arrowRepeat = 0;
    GProfile* profile = Profile();
    const int count = profile ? int(profile->conversation.Count()) : 0;
    // Keeps the strip's first item within the current count.
    m_picker.Clamp(count);
    GGameInterface* root = Root();
    // The first customer who asks for a piece brings the page that tells
    // how to offer one, over her panel.
    if (opens && root && GetClient()) root->ShowTutorial(kTutorialCustomer);
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    const GClientInfo* client = GetClient();
    for (int i = 0; i < kPickerSlots; ++i) {
        GBaseControl* icon = m_icons[size_t(i)];
        GBaseControl* back = m_iconBacks[size_t(i)];
        GBaseControl* price = m_prices[size_t(i)];
        const GJewelryInfo* jewel = PickerJewel(i);
        m_iconJewels[size_t(i)] = jewel ? jewel->id : GString();
        // Price texts are cleared on each call and set again only for slots that hold a known
        // jewel.
        m_iconPrices[size_t(i)] = GString();
        if (!jewel) {
            // An empty slot, or a jewel the data does not know: its back only.
            Hide(icon);
            Hide(price);
            SetShown(back, show != 0);
            continue;
        }
        if (auto* animator = AnimatorOf<GIconButtonAnimator>(icon))
            animator->SetIcon(int16_t(store ? store->FindBitmap(jewel->icon.CStr()) : -1));
        // The discount is clamped to 0..100, so 150 counts as 100; without a customer there is no
        // discount.
        const int discount = client ? std::clamp(int(client->discount), 0, 100) : 0;
        m_iconPrices[size_t(i)] = FormatMoney(DiscountedPrice(jewel->price, discount));
        SetText(price, m_iconPrices[size_t(i)]);
        SetShown(icon, show != 0);
        SetShown(back, show != 0);
        SetShown(price, show != 0);
    }
    if (show)
        m_picker.ShowArrows(count, GIconStrip::kDisableArrows, true);
    else
        m_picker.HideArrows();
    // A picker that goes takes its tooltip along, also one still coming in.
    if (!show || m_tooltip.GetFade() == kStill) m_tooltip.FadeOut();
}

void GClientsNormalState::HideJewelIcons() {
    for (int i = 0; i < kPickerSlots; ++i) {
        GBaseControl* icon = m_icons[size_t(i)];
        // Hidden icons are left as they are, while every price is disabled.
        if (icon && !icon->IsHidden()) icon->Disable();
        Disable(m_prices[size_t(i)]);
    }
    m_picker.DisableArrows();
    // No piece can be chosen now: the tooltip goes, also one still coming in
    // (the pointer rested on the piece only for a moment before the click).
    m_tooltip.FadeOut();
}

void GClientsNormalState::ShowJewelTooltip(int slot) {
    GProfile* profile = Profile();
    GClientInfo* client = GetClient();
    if (!profile || !client || slot < 0 || slot >= kPickerSlots) return;
    const GJewelryInfo* jewel = profile->FindJewelry(m_iconJewels[size_t(slot)]);
    if (!jewel) return;
    GString gems;
    for (uint32_t g = 0; g < jewel->gems.Count(); ++g) {
        // Gem names are joined with ", ".
        if (g) gems += GString(", ");
        gems += profile->GetTypeText(kTableGems, jewel->gems[g], GString("t"), GString("a"));
    }
    std::string text = std::string(profile->GetTypeText(kTableTypes, jewel->type, GString("a")).CStr()) + " " +
                       std::string(m_withWord.CStr()) + " " + std::string(gems.CStr());
    if (!client->wishedJewelry.IsEmpty()) {
        // A match is shown only when the customer wished for a piece and the percent is not
        // negative.
        const int percent =
            MatchPercent(*client, profile->FindJewelry(client->wishedJewelry), jewel, m_talk.Random());
        // The match follows a backslash-n written into the text itself.
        if (percent >= 0) text += " \\n" + std::string(m_matchWord.CStr()) + " " + std::to_string(percent) + "%";
    }
    GString shown;
    shown.FromUtf8(text.c_str());
    // Above the icon, but never past the screen's right edge.
    GBaseControl* icon = m_icons[size_t(slot)];
    const GPoint at = icon && icon->GetAnimator() ? icon->GetAnimator()->GetPos() : GPoint{};
    // Example with a screen 800 wide, a margin of 10 and a tooltip 200 wide: x is at most 590, so
    // an icon at 700 gives 590 and a negative x gives 0.
    const int x = std::max(0, std::min(int(at.x), kScreenWidth - kTooltipMargin - m_tooltip.Width()));
    // y is the icon's top minus the tooltip's height, so the tooltip sits just above the icon.
    m_tooltip.FadeIn(shown, x, at.y - m_tooltip.Height(), kTooltipDelay);
    // The frame has room for the match's line: a text without it stands in
    // the frame's middle rather than over an empty second line.
    auto* label = AnimatorOf<GStTtfTextLabelAnimator>(m_tooltipText);
    GCAnimator* frame = m_tooltipFrame ? m_tooltipFrame->GetAnimator() : nullptr;
    if (label && label->GetImage() && frame) {
        const GRect box = frame->GetBounds();
        // With a box top of 100, a box height of 60 and a text image 20 high, the label goes to
        // 100 + (60 - 20) / 2 = 120.
        label->SetPos(label->GetPos().x, int16_t(box.top + (box.Height() - label->GetImage()->Height()) / 2));
    }
}

void GClientsNormalState::SetNameAvatar() {
    // Both pause buttons go when a customer's name is set, before the check for a customer.
    Hide(m_continueButton);
    Hide(m_closeButton);
    GClientInfo* client = GetClient();
    if (!client) return;
    GGameInterface* root = Root();
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    if (m_avatar) {
        const int picture = store ? store->FindBitmap(client->avatar.CStr()) : -1;
        auto* animator = AnimatorOf<GStStaticLabelAnimator>(m_avatar);
        // Without a store, or without the picture or the static label animator, the avatar is
        // hidden.
        if (picture >= 0 && animator) {
            animator->SetFrame(int16_t(picture));
            m_avatar->Unfocus();
        } else {
            m_avatar->Hide();
        }
    }
    SetText(m_name, client->name);
}

void GClientsNormalState::SetRespectBar(int respect, int flash) {
    if (!m_respect) return;
    // The bar shows the missing respect: respect 30 fills it to 70.
    m_respect->SetProgress(100 - respect);
    if (flash)
        if (auto* animator = AnimatorOf<GFlashProgressBarAnimator>(m_respect)) animator->StartFlash(3);
}

// --- every frame ---

int GClientsNormalState::Update() {
    GCAnimator* panel = m_client ? m_client->GetAnimator() : nullptr;
    if (panel && m_motion == kSlidingIn) {
        const GPoint at = panel->GetPos();
        // Example with the shown row at 100 and a step of 20: from 130 the panel moves to 110;
        // from 110, 90 is not above 100, so it snaps to 100.
        if (at.y - kSlideStep > m_shownRow) {
            panel->SetPos(at.x, int16_t(at.y - kSlideStep));
        } else {
            panel->SetPos(at.x, int16_t(m_shownRow));
            m_motion = kAtRest;
            // The respect bar is set again once the panel reaches its row.
            if (GClientInfo* client = GetClient()) SetRespectBar(client->respect, 0);
        }
    } else if (panel && m_motion == kSlidingOut) {
        const GPoint at = panel->GetPos();
        if (at.y + kSlideStep < kHiddenRow) {
            panel->SetPos(at.x, int16_t(at.y + kSlideStep));
        } else {
            panel->SetPos(at.x, kHiddenRow);
            m_motion = kAtRest;
            // PanelOut is called only after the panel has reached the hidden row.
            Talk().PanelOut();
        }
    } else if (m_motion == kAtRest) {
        // The queue size before the run tells whether this frame emptied the queue; only then are
        // the menu buttons shown again.
        const size_t before = m_talk.Queue().size();
        Talk().RunQueue();
        if (m_pickerShown) PickerArrows();
        if (before > 0 && m_talk.Queue().empty()) {
            Show(m_menu);
            Show(m_continuePlaying);
        }
        // While anything is queued, the menu buttons stay disabled, on every frame at rest.
        if (!m_talk.Queue().empty()) {
            Disable(m_menu);
            Disable(m_continuePlaying);
        }
    }
    // The tooltip and trophies update every frame whatever the panel's motion, and the base Update
    // comes last.
    m_tooltip.Update();
    m_trophies.Update();
    return GMovedPanelsNormalState::Update();
}

// An arrow held down moves the picker a slot a frame, after a short wait.
void GClientsNormalState::PickerArrows() {
    // The count runs in frames from the 0 that ShowJewelIcons(1) sets. Three frames pass here, and
    // the fourth scrolls if an arrow is held. That scroll calls ShowJewelIcons(1) again, so a held
    // arrow moves one slot every fourth frame.
    if (m_arrowRepeat <= 2) {
        ++m_arrowRepeat;
        return;
    }
    // An arrow counts only while it is both hovered and pressed, so moving off it stops the
    // repeat.
    const auto held = [](const GBaseControl* arrow) { return arrow && arrow->IsHover() && arrow->IsStatePressed(); };
    if (held(m_picker.Left())) {
        m_picker.Scroll(-1);
        ShowJewelIcons(1);
    } else if (held(m_picker.Right())) {
        m_picker.Scroll(1);
        ShowJewelIcons(1);
    }
}

// --- the player ---

int GClientsNormalState::SlotOf(const GBaseControl* control) const {
    const auto found = std::find(m_icons.begin(), m_icons.end(), control);
    // A null control gives -1 even when some slot holds null.
    return control && found != m_icons.end() ? int(found - m_icons.begin()) : -1;
}

int GClientsNormalState::AnswerOf(const GBaseControl* control) const {
    const auto found = std::find(m_answers.begin(), m_answers.end(), control);
    return control && found != m_answers.end() ? int(found - m_answers.begin()) : -1;
}

int GClientsNormalState::OnControlCommand(GBaseControl* control) {
    if (!control) return 1;
    // Answers are tested first, then icons, arrows, pause buttons, info and menu.
    if (const int k = AnswerOf(control); k >= 0) {
        Talk().Answer(k);
        DisableAnswers();
    } else if (const int slot = SlotOf(control); slot >= 0) {
        // An offer needs a customer; without one the click does nothing.
        if (!GetClient()) return 1;
        Talk().Offer(m_iconJewels[size_t(slot)]);
        DisableAnswers();
        HideJewelIcons();
    } else if (control == m_picker.Left() || control == m_picker.Right()) {
        // 4 is past the wait, so the next PickerArrows call scrolls at once if the arrow is still
        // held.
        m_arrowRepeat = 4;
    } else if (control == m_continueButton || control == m_closeButton) {
        m_talk.Continue();
    } else if (IsNamed(control, "btnInfo")) {
        // The leave reason is stored before the slide-out starts.
        m_talk.SetLeaveReason(kLeaveInfo);
        SlideOut();
        SetPanelMotion(-1);
    } else if (control == m_menu || control == m_continuePlaying) {
        m_talk.SetLeaveReason(kLeaveMenu);
        SlideOut();
        SetPanelMotion(-1);
    }
    return 1;
}

int GClientsNormalState::OnPointerMove(int x, int y) {
    const int result = GMovedPanelsNormalState::OnPointerMove(x, y);
    int hovered = -1;
    // The first visible, enabled icon under the pointer wins.
    for (int i = 0; i < kPickerSlots && hovered < 0; ++i) {
        const GBaseControl* icon = m_icons[size_t(i)];
        if (icon && !icon->IsHidden() && !icon->IsDisabled() && icon->HitTest(x, y)) hovered = i;
    }
    if (hovered >= 0) {
        // A tooltip already fading in with text is left alone, so moves over the same icon do not
        // call FadeIn again.
        if (m_tooltip.GetFade() != kFadingIn || m_tooltip.Text().IsEmpty()) ShowJewelTooltip(hovered);
    } else if (m_tooltip.Alpha() > 0 || m_tooltip.GetFade() == kFadingIn) {
        // Fades only when something is showing or coming in.
        m_tooltip.FadeOut();
    }
    return result;
}

int GClientsNormalState::OnMouseWheel(int x, int y, int delta) {
    (void)x, (void)y;
    if (!m_pickerShown) return 0;
    GProfile* profile = Profile();
    const int count = profile ? int(profile->conversation.Count()) : 0;
    if (delta > 0) {
        // Scrolls forward only while the strip's item for the slot past its last is still below
        // the count, and back only while the first item is above 0.
        if (m_picker.Item(kPickerSlots) < count) m_picker.Scroll(1);
    } else if (m_picker.First() > 0) {
        m_picker.Scroll(-1);
    }
    // The icons are refreshed after any wheel turn while the picker shows.
    ShowJewelIcons(1);
    return 1;
}

int GClientsNormalState::OnKeyUp(int key) {
    // Escape acts like a click on the menu button through the dialog, but not while the panel
    // slides out; other keys go to the base class.
    if (VirtualKeyToKeyCode(key) == kKeyEscape && m_menu && m_dialog && m_motion != kSlidingOut) {
        m_dialog->OnControlCommand(m_menu);
        return 1;
    }
    return GMovedPanelsNormalState::OnKeyUp(key);
}

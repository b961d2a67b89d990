/*
 * Runs the trophy panel as a small state machine. Attach parks the control's animator below the
 * screen, and ShowMessage either starts a rise or queues the message. Update, called once per
 * frame, steps through rising, waiting, sinking and done, after which the next queued message
 * starts. The position lives in m_x and m_y, and MoveAnimator pushes it to the animator after each
 * move.
 */
#include "game/app/GTrophyPanel.h"

#include "game/app/GGameInterface.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/controls/GTextLabel.h"
#include "gui/controls/GTtfButton.h"

namespace {
// The panel's picture shows the message as its caption: a TrueType button
// or a text label; any other animator has no caption to show.
void ShowCaption(GCAnimator* animator, const GString& text) {
    if (auto* button = dynamic_cast<GStTtfButtonAnimator*>(animator))
        button->SetText(text);
    else if (auto* label = dynamic_cast<GBaseTextLabelAnimator*>(animator))
        label->SetText(text);
}
}  // namespace

int GTrophyPanel::Attach(GBaseControl* control, GGameInterface* root, int step, int wait) {
    if (!control || !control->GetAnimator()) return 0;
    m_root = root;
    m_control = control;
    control->AddEventHandler(this);
    m_step = m_baseStep = step;
    m_wait = wait;
    const GRect bounds = control->GetAnimator()->GetBounds();
    m_width = bounds.Width();
    m_height = bounds.Height();
    // With a 60-pixel panel the shown row is 540, where the panel's bottom meets the screen's, and
    // the start row is 660.
    m_x = kScreenWidth / 2 - m_width / 2;
    m_shownRow = kScreenHeight - m_height;
    m_y = kScreenHeight + m_height;
    MoveAnimator();
    return 1;
}

void GTrophyPanel::ShowMessage(const GString& text, int trophyId) {
    if (!m_control) return;
    // A trophy on the panel or waiting for it is announced once.
    if (m_state != kIdle && m_trophyId == trophyId) return;
    // The queue is searched too, so a trophy reported twice while the panel is busy is queued only
    // once.
    for (const Message& waiting : m_queue)
        if (waiting.trophyId == trophyId) return;
    if (m_state != kIdle) {
        m_queue.PushBack(Message{text, trophyId});
        return;
    }
    if (m_root) m_root->PlaySound(GGameInterface::kSoundTrophy, 0);
    // The step is reset because a click may have tripled it for the previous message.
    m_step = m_baseStep;
    m_text = text;
    m_trophyId = trophyId;
    ShowCaption(m_control->GetAnimator(), text);
    m_state = kRising;
    // Marking the trophy shown needs the root's profile; without a root the message still appears.
    if (m_root)
        if (GTrophyInfo* trophy = m_root->GetProfile()->FindTrophy(trophyId)) trophy->shown = 1;
}

void GTrophyPanel::Update() {
    switch (m_state) {
    case kRising:
        // The check comes before the move, so the panel never goes above m_shownRow and may stop
        // up to one step below it.
        if (m_y - m_step > m_shownRow)
            m_y -= m_step;
        else
            m_state = kWaiting;  // stops at the last step before the row
        MoveAnimator();
        break;
    case kWaiting:
        // m_counter counts frames spent waiting and is set back to 0 on leaving.
        if (++m_counter >= m_wait) {
            m_counter = 0;
            m_state = kSinking;
        }
        break;
    case kSinking:
        if (m_y + m_step < kScreenHeight + m_height) {
            m_y += m_step;
        } else {
            // The last step snaps to the start row, so the next rise always begins from the same
            // place.
            m_y = kScreenHeight + m_height;
            m_state = kDone;
        }
        MoveAnimator();
        break;
    // Done lasts one frame. The state becomes idle first so that ShowMessage shows the queued
    // message at once instead of queueing it again.
    case kDone:
        m_state = kIdle;
        if (m_queue.Count()) {
            // The oldest message goes first.
            const Message next = m_queue[0];
            m_queue.RemoveRange(0, 1);
            ShowMessage(next.text, next.trophyId);
        }
        break;
    case kIdle:
        break;
    }
}

void GTrophyPanel::OnClick(GBaseControl* control) {
    if (!m_control || control != m_control) return;
    // A click in any state starts sinking at triple speed. From idle the panel is already at the
    // start row, so the next Update snaps it and passes through done.
    m_state = kSinking;
    m_step = m_baseStep * 3;
}

void GTrophyPanel::MoveAnimator() {
    // Coordinates are narrowed to int16_t for SetPos.
    if (m_control && m_control->GetAnimator()) m_control->GetAnimator()->SetPos(int16_t(m_x), int16_t(m_y));
}

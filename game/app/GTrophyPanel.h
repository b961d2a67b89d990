#pragma once
// The trophy panel: a message panel that rises from the bottom edge of the
// screen, centred, waits, and sinks again; messages that arrive while it is
// busy wait in a queue. A screen attaches it to its "btnTrophyArch" button
// and advances it once per frame; a click on the panel sends it down at
// three times its step.
//
// Positions are the top-left of the panel's animator. With a panel 60
// pixels high and step 15 it starts at 660, rises to 555 in seven frames,
// turns to waiting on the eighth, waits, and sinks back to 660.
#include "core/GArray.h"
#include "core/GString.h"
#include "game/app/GProfile.h"
#include "gui/GListener.h"

class GBaseControl;
class GGameInterface;

class GTrophyPanel : public GInterfaceEventHandler, public GTrophyAnnouncer {
public:
    enum State { kIdle = 0, kRising, kWaiting, kSinking, kDone };
    static constexpr int kScreenWidth = 800, kScreenHeight = 600;
    // What every screen attaches with.
    static constexpr int kStep = 15, kWait = 100;

    GTrophyPanel() = default;
    ~GTrophyPanel() override = default;

    // 0 without a control or an animator. Puts the panel below the screen
    // and reports the control's clicks to the panel.
    int Attach(GBaseControl* control, GGameInterface* root, int step, int wait);
    // Shows the message now when the panel is idle, else queues it; a
    // trophy already on the panel or in the queue is dropped. The trophy is
    // marked shown when its message appears.
    void ShowMessage(const GString& text, int trophyId) override;
    // One frame of motion.
    void Update();
    void OnClick(GBaseControl* control) override;

    State GetState() const { return m_state; }
    int GetY() const { return m_y; }
    // The message on the panel now.
    const GString& GetText() const { return m_text; }
    uint32_t QueuedCount() const { return m_queue.Count(); }

private:
    struct Message {
        GString text;
        int trophyId = 0;
    };
    void MoveAnimator();

    GGameInterface* m_root = nullptr;
    GBaseControl* m_control = nullptr;
    GArray<Message> m_queue;
    GString m_text;
    int m_trophyId = -1;
    int m_width = 0, m_height = 0;
    int m_x = 0, m_shownRow = 0;
    int m_y = 0;
    State m_state = kIdle;
    int m_wait = 0, m_counter = 0;
    int m_step = 0, m_baseStep = 0;
};

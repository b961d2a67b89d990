/*
 * Runs the start-up dialogs as per-update state machines. The intro plays the Flash movie until it
 * stops or the player clicks or presses a key, then shows the store front and the first label,
 * fades the front out, swaps in the final picture, waits, fades it back in and holds it before
 * opening the preloader and asking the root to close "Intro". The preloader advances a progress
 * bar each update, requests the GAME and then the INTERFACE resources on successive updates, and
 * once the bar has run past kFrames closes itself, starts the game and opens the store, zoom and,
 * when no default profile name is set, name-entry dialogs.
 */
#include "game/screens/GIntroWnd.h"

#include "game/app/GFlashPlayerAnimator.h"
#include "game/app/GGameInterface.h"
#include "game/screens/GScreenStates.h"
#include "game/trade/GStoreUpgrades.h"
#include "gui/GBaseControl.h"
#include "gui/GDialog.h"
#include "gui/controls/GProgressBar.h"
#include "gui/controls/GStaticLabel.h"

namespace {
// Alpha changes per update: fading out from 255 by 20 reaches 0 on the 13th update (15 - 20 clamps
// to 0), fading in from 0 by 10 reaches 255 on the 26th (250 + 10 clamps).
constexpr int kFadeOutStep = 20, kFadeInStep = 10;
// Counted in updates; the logo wait passes on the 51st update because the counter is
// pre-incremented and compared with ">".
constexpr int kLogoWait = 50, kHoldFrames = 26;

void TickFlashPlayer(GGameInterface* root) {
    // The Flash player is ticked on every update, whatever the phase.
    if (root) root->GetFlashPlayer()->Tick();
}

using namespace ControlKinds;
}  // namespace

// --- GIntroWnd ---

const GScreenTable& GIntroWnd::Table() const {
    // The second list names the dialog this one opens when it finishes.
    static const GScreenTable table{{{"lblLogo", kAny},
                                     {"Flash_movie", KindOf<GFlashPlayerAnimator>("movie")},
                                     {"lblLabel1", kAny},
                                     {"lblUpgrade", kPicture},
                                     {"lblOrbantaLogo", kAny},
                                     {"Front", kPicture}},
                                    {"preloader.xml"}};
    return table;
}

void GIntroWnd::SetAlphaOf(GBaseControl* control, int alpha) {
    // Controls without an animator are skipped; the alpha is narrowed to 8 bits.
    if (control && control->GetAnimator()) control->GetAnimator()->SetAlpha(uint8_t(alpha));
}

int GIntroWnd::Enter() {
    const int result = GDialogNormalState::Enter();
    m_logo = Find<GBaseControl>("lblLogo");
    SetAlphaOf(m_logo, m_alpha);
    GGameInterface* root = Root();
    if (root) root->PostCommand("cmRestoreOptions", nullptr);
    m_movie = Find<GFlashPlayerAnimator>("Flash_movie");
    // The movie starts playing as soon as the dialog enters; Update ends the movie phase once it
    // reports stopped.
    if (m_movie) m_movie->SetPlayState(GFlashPlayerAnimator::kPlaying);
    m_label1 = Find<GBaseControl>("lblLabel1");
    m_upgrade = Find<GBaseControl>("lblUpgrade");
    m_orbantaLogo = Find<GBaseControl>("lblOrbantaLogo");
    Hide(m_label1);
    Hide(m_upgrade);
    Hide(m_orbantaLogo);
    const GProfile* profile = Profile();
    const GString picture = profile ? StoreFrontPicture(profile->upgrades, profile->ownedUpgrades) : GString();
    // With no store-front picture from the owned upgrades, m_frontPicture stays unset and
    // "lblUpgrade" is never shown.
    if (!picture.IsEmpty()) {
        SetLabelBitmap(m_controls, picture.CStr(), "lblUpgrade");
        m_frontPicture = 1;
    }
    m_front = Find<GBaseControl>("Front");
    Hide(m_front);
    return result;
}

void GIntroWnd::EndMovie() {
    // The front is shown by the next Update, not here.
    m_phase = kShowFront;
    if (m_movie) m_movie->SetPlayState(GFlashPlayerAnimator::kHidden);
    if (m_dialog) m_dialog->Repaint();
}

int GIntroWnd::OnLButtonDown(int x, int y) {
    (void)x, (void)y;
    // Input only cuts the movie short; in later phases clicks and keys are swallowed.
    if (m_phase == kMovie) EndMovie();
    return 1;
}

int GIntroWnd::OnKeyDown(int key) {
    (void)key;
    if (m_phase == kMovie) EndMovie();
    return 1;
}

int GIntroWnd::Update() {
    GGameInterface* root = Root();
    switch (m_phase) {
        case kMovie:
            // A dialog without the movie has nothing to wait for.
            if (!m_movie || m_movie->IsStopped()) EndMovie();
            break;
        case kShowFront:
            m_counter = 0;
            m_phase = kFadeFrontOut;
            Show(m_label1);
            Show(m_front);
            if (m_frontPicture) Show(m_upgrade);
            // The fade-out starts from fully opaque.
            m_alpha = 255;
            break;
        case kFadeFrontOut:
            if (m_alpha - kFadeOutStep <= 0) {
                m_alpha = 0;
                auto* label = AnimatorOf<GStStaticLabelAnimator>(m_front);
                // At zero the front's picture is replaced by kFinalPicture, and this same control
                // is what kFadeFinalIn later brings back.
                if (label && root) label->SetBitmap(root->GetBitmapStore(), kFinalPicture, nullptr);
                SetAlphaOf(m_front, 0);
                m_phase = kWaitForLogo;
            } else {
                m_alpha = int16_t(m_alpha - kFadeOutStep);
                SetAlphaOf(m_front, m_alpha);
            }
            break;
        case kWaitForLogo:
            if (++m_counter > kLogoWait) {
                m_counter = 0;
                Show(m_orbantaLogo);
                m_phase = kFadeFinalIn;
            }
            break;
        case kFadeFinalIn:
            if (m_alpha + kFadeInStep >= 255) {
                m_alpha = 255;
                Show(m_orbantaLogo);
                m_phase = kHold;
            } else {
                m_alpha = int16_t(m_alpha + kFadeInStep);
            }
            SetAlphaOf(m_front, m_alpha);
            break;
        case kHold:
            // The counter was reset when the wait ended, so the hold lasts exactly kHoldFrames
            // updates.
            if (++m_counter == kHoldFrames) {
                m_counter = 0;
                m_phase = kClosing;
                if (root) {
                    // kClosing has no case of its own, so after this the intro only ticks the
                    // Flash player.
                    OpenDialog("preloader.xml");
                    root->PostCommand("cmDisappearDialog", "Intro");
                }
            }
            break;
        default: break;
    }
    TickFlashPlayer(root);
    return GDialogNormalState::Update();
}

// --- GPreloaderWnd ---

const GScreenTable& GPreloaderWnd::Table() const {
    static const GScreenTable table{{{"pbrProgress", KindOf<GProgressBar>("progress bar")}},
                                    {"store.xml", "zoom.xml", "enter_name.xml"}};
    return table;
}

int GPreloaderWnd::Enter() {
    const int result = GDialogNormalState::Enter();
    m_progress = Find<GProgressBar>("pbrProgress");
    if (m_progress) {
        // The bar runs 0 to 100 and is fed the update counter, which is set only while it is at
        // most kFrames.
        m_progress->SetRange(0, 100);
        m_progress->SetProgress(0);
    }
    m_phase = kStart;
    m_counter = 0;
    // m_divider is 0 after its first test, and ++0 > 0 holds every time, so the counter advances
    // on every update.
    m_divider = 1;
    return result;
}

int GPreloaderWnd::Update() {
    if (++m_divider > 0) {
        m_divider = 0;
        if (m_progress && m_counter <= kFrames) m_progress->SetProgress(m_counter);
        ++m_counter;
    }
    GGameInterface* root = Root();
    switch (m_phase) {
        // Each phase takes one update: GAME resources are requested on the second, INTERFACE on
        // the third, then two idle updates before the wait.
        case kStart: m_phase = kLoadGame; break;
        case kLoadGame:
            if (root) root->PostCommand("cmLoadResources", "GAME");
            m_phase = kLoadInterface;
            break;
        case kLoadInterface:
            if (root) root->PostCommand("cmLoadResources", "INTERFACE");
            m_phase = kLoaded;
            break;
        case kLoaded: m_phase = kSettle; break;
        case kSettle: m_phase = kWaitForBar; break;
        case kWaitForBar:
            // Nothing further happens until the counter has passed kFrames; kDone then makes later
            // updates idle.
            if (m_counter > kFrames && root) {
                root->PostCommand("cmDisappearDialog", "Preloader");
                root->PostCommand("cmGame", nullptr);
                root->PostCommand("cmRestartLevel", nullptr);
                root->PostCommandList("cmShowDialog(store.xml);cmShowDialog(zoom.xml)");
                // The name-entry dialog opens only when the profile has no default name.
                if (root->GetProfile()->GetDefaultProfileName().IsEmpty()) OpenDialog("enter_name.xml");
                m_phase = kDone;
            }
            break;
        default: break;
    }
    return GDialogNormalState::Update();
}

#include "game/screens/GIntroWnd.h"

#include "game/app/GFlashPlayerAnimator.h"
#include "game/app/GGameInterface.h"
#include "game/screens/GScreenStates.h"
#include "graphics/GBitmapStore.h"
#include "gui/GBaseControl.h"
#include "gui/GDialog.h"
#include "gui/controls/GProgressBar.h"
#include "gui/controls/GStaticLabel.h"

namespace {
constexpr int kFadeOutStep = 20, kFadeInStep = 10;
constexpr int kLogoWait = 50, kHoldFrames = 26;

GBaseControl* Find(GControlCollection* controls, const char* name) {
    return controls ? controls->FindControl(name) : nullptr;
}

void Hide(GBaseControl* control) {
    if (control) control->Hide();
}

void ShowNormal(GBaseControl* control) {
    if (control) control->Unfocus();
}

bool Bought(GProfile* profile, const char* id) {
    const GUpgradeState* state = profile->FindOwnedUpgrade(GString(id));
    return state && state->bought;
}

// The store front as the player has upgraded it: a picture name, or empty
// for the front of a store without these upgrades.
GString StoreFrontPicture(GProfile* profile) {
    auto imageOf = [profile](const char* id) {
        const GUpgradeInfo* upgrade = profile->FindUpgrade(GString(id));
        return upgrade ? upgrade->image : GString();
    };
    if (Bought(profile, "u13")) return imageOf("u13");
    if (Bought(profile, "u12")) return imageOf("u12");
    if (Bought(profile, "u11") && Bought(profile, "u10")) return GString("EX3");
    if (Bought(profile, "u11")) return imageOf("u11");
    if (Bought(profile, "u10")) return imageOf("u10");
    return GString();
}

void TickFlashPlayer(GGameInterface* root) {
    if (root) root->GetFlashPlayer()->Tick();
}
}  // namespace

// --- GIntroWnd ---

void GIntroWnd::SetAlphaOf(GBaseControl* control, int alpha) {
    if (control && control->GetAnimator()) control->GetAnimator()->SetAlpha(uint8_t(alpha));
}

int GIntroWnd::Enter() {
    const int result = GDialogNormalState::Enter();
    m_logo = Find(m_controls, "lblLogo");
    SetAlphaOf(m_logo, m_alpha);
    GGameInterface* root = GameRootOf(m_controls);
    if (root) root->PostCommand("cmRestoreOptions", nullptr);
    if (GBaseControl* movie = Find(m_controls, "Flash_movie")) {
        m_movie = dynamic_cast<GFlashPlayerAnimator*>(movie->GetAnimator());
        if (m_movie) m_movie->SetPlayState(GFlashPlayerAnimator::kPlaying);
    }
    m_label1 = Find(m_controls, "lblLabel1");
    m_upgrade = Find(m_controls, "lblUpgrade");
    m_orbantaLogo = Find(m_controls, "lblOrbantaLogo");
    Hide(m_label1);
    Hide(m_upgrade);
    Hide(m_orbantaLogo);
    const GString picture = root ? StoreFrontPicture(root->GetProfile()) : GString();
    if (!picture.IsEmpty()) {
        SetLabelBitmap(m_controls, picture.CStr(), "lblUpgrade");
        m_frontPicture = 1;
    }
    m_front = Find(m_controls, "Front");
    Hide(m_front);
    return result;
}

void GIntroWnd::EndMovie() {
    m_phase = kShowFront;
    if (m_movie) m_movie->SetPlayState(GFlashPlayerAnimator::kHidden);
    if (m_dialog) m_dialog->Repaint();
}

int GIntroWnd::OnLButtonDown(int x, int y) {
    (void)x, (void)y;
    if (m_phase == kMovie) EndMovie();
    return 1;
}

int GIntroWnd::OnKeyDown(int key) {
    (void)key;
    if (m_phase == kMovie) EndMovie();
    return 1;
}

int GIntroWnd::Update() {
    GGameInterface* root = GameRootOf(m_controls);
    switch (m_phase) {
        case kMovie:
            // A dialog without the movie has nothing to wait for.
            if (!m_movie || m_movie->IsStopped()) EndMovie();
            break;
        case kShowFront:
            m_counter = 0;
            m_phase = kFadeFrontOut;
            ShowNormal(m_label1);
            ShowNormal(m_front);
            if (m_frontPicture) ShowNormal(m_upgrade);
            m_alpha = 255;
            break;
        case kFadeFrontOut:
            if (m_alpha - kFadeOutStep <= 0) {
                m_alpha = 0;
                auto* label = m_front ? dynamic_cast<GStStaticLabelAnimator*>(m_front->GetAnimator()) : nullptr;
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
                ShowNormal(m_orbantaLogo);
                m_phase = kFadeFinalIn;
            }
            break;
        case kFadeFinalIn:
            if (m_alpha + kFadeInStep >= 255) {
                m_alpha = 255;
                ShowNormal(m_orbantaLogo);
                m_phase = kHold;
            } else {
                m_alpha = int16_t(m_alpha + kFadeInStep);
            }
            SetAlphaOf(m_front, m_alpha);
            break;
        case kHold:
            if (++m_counter == kHoldFrames) {
                m_counter = 0;
                m_phase = kClosing;
                if (root) {
                    root->PostCommand("cmShowDialog", "preloader.xml");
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

int GPreloaderWnd::Enter() {
    const int result = GDialogNormalState::Enter();
    m_progress = dynamic_cast<GProgressBar*>(Find(m_controls, "pbrProgress"));
    if (m_progress) {
        m_progress->SetRange(0, 100);
        m_progress->SetProgress(0);
    }
    m_phase = kStart;
    m_counter = 0;
    m_divider = 1;
    return result;
}

int GPreloaderWnd::Update() {
    if (++m_divider > 0) {
        m_divider = 0;
        if (m_progress && m_counter <= kFrames) m_progress->SetProgress(m_counter);
        ++m_counter;
    }
    GGameInterface* root = GameRootOf(m_controls);
    switch (m_phase) {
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
            if (m_counter > kFrames && root) {
                root->PostCommand("cmDisappearDialog", "Preloader");
                root->PostCommand("cmGame", nullptr);
                root->PostCommand("cmRestartLevel", nullptr);
                root->PostCommandList("cmShowDialog(store.xml);cmShowDialog(zoom.xml)");
                if (root->GetProfile()->GetDefaultProfileName().IsEmpty())
                    root->PostCommand("cmShowDialog", "enter_name.xml");
                m_phase = kDone;
            }
            break;
        default: break;
    }
    return GDialogNormalState::Update();
}

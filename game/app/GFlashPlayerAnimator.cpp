/*
 * Drives the GUI root's single Flash player from a dialog's static label and answers the movie's
 * commands. CreateFromXml reads the position, alignment, movie file and delay, and starts the
 * animator hidden. SaveToXml writes the same attributes back. Each Update runs the timed states or
 * ticks the playing movie, and only while the animator is on screen. The listener receives the
 * movie's FS commands: a load report picks the help movie's label and puts the animator into the
 * playing state; page commands go to the help screen; a PlaySound request is stored until Update
 * clears it.
 */
#include "game/app/GFlashPlayerAnimator.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GXml.h"
#include "game/app/GGameInterface.h"
#include "graphics/GScreen.h"

namespace {
// Returns false when either side is null, so a missing command or argument never matches.
bool Equal(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

void HidePlayer(GFlashPlayer* player) {
    if (player) player->Hide();
}
}  // namespace

// --- GFlashPlayerAnimator ---

GCAnimator* GFlashPlayerAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    auto* animator = new (std::nothrow) GFlashPlayerAnimator;
    if (!animator) return nullptr;
    auto* game = dynamic_cast<GGameInterface*>(root);
    animator->m_player = game ? game->GetFlashPlayer() : nullptr;
    animator->SetXmlNode(element);
    animator->SetBitmap(root ? root->GetBitmapStore() : nullptr, -1, nullptr);
    if (element) {
        animator->SetNameString(element->GetAttrString("ID", ""));
        animator->m_movieFile = element->GetAttrString("iwsFlashFile", kNoMovie);
        animator->m_blinkDelay = element->GetAttrInt("BlmDelay", 5);
    }
    animator->m_listener = game ? game->GetFlashListener() : nullptr;
    animator->m_root = game;
    // The position attributes are narrowed to int16_t, and any non-zero "Align" treats the point
    // as the label's centre rather than its top-left corner.
    const int16_t x = int16_t(element ? element->GetAttrInt("Pos_x", 0) : 0);
    const int16_t y = int16_t(element ? element->GetAttrInt("Pos_y", 0) : 0);
    const int align = element ? element->GetAttrInt("Align", 0) : 0;
    animator->m_align = align;
    if (animator->m_player) {
        // The player's hot spot takes the alignment value as read, and the player is placed at the
        // same point as the label.
        animator->m_player->hotSpot = uint8_t(align);
        animator->m_player->x = GFixed(x);
        animator->m_player->y = GFixed(y);
    }
    if (align)
        animator->SetCenter(x, y);
    else
        animator->SetPos(x, y);
    // The player starts hidden; only a later SetPlayState(kPlaying) loads and shows the movie.
    animator->SetPlayState(kHidden);
    return animator;
}

int GFlashPlayerAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    // The player is placed by the point and its alignment as read; a move
    // since then shifts the point along.
    const GPoint pos = GetPos();
    node->SetAttrString("ID", GetName());
    node->SetAttrString("Class", GString(kClassId));
    // With alignment, GetPos is the top-left corner, so half the width is added back; for example,
    // bounds 0 to 99 give 50, and a position of 350 is written as 400.
    node->SetAttrInt("Pos_x", m_align ? pos.x + (m_bounds.right - m_bounds.left + 1) / 2 : pos.x);
    node->SetAttrInt("Pos_y", m_align ? pos.y + (m_bounds.bottom - m_bounds.top + 1) / 2 : pos.y);
    node->SetAttrInt("Align", m_align);
    node->SetAttrString("iwsFlashFile", m_movieFile);
    node->SetAttrInt("BlmDelay", m_blinkDelay);
    return 1;
}

void GFlashPlayerAnimator::StartTimedState() {
    // A "BlmDelay" of zero or less still waits one frame.
    m_delay = m_blinkDelay > 0 ? m_blinkDelay : 1;
    m_countdown = m_delay;
}

void GFlashPlayerAnimator::SetPlayState(int state) {
    m_playState = state;
    switch (state) {
        case kHidden: HidePlayer(m_player); break;
        case kFirstWait:
        case kSecondWait: StartTimedState(); break;
        case kPlaying: {
            // Without a player, or while the file is still the "no swf" default, the state changes
            // but nothing loads.
            if (!m_player || m_movieFile == kNoMovie) break;
            char folder[PATH_MAX];
            // The movie path is the working folder, "/" and the dialog's file name; "." stands in
            // when getcwd fails.
            const std::string path =
                std::string(getcwd(folder, sizeof folder) ? folder : ".") + "/" + m_movieFile.CStr();
            // A failed load only shows an alert; Play is still tried, and a failed play hides the
            // player again.
            if (!m_player->LoadMovieFromFile(path.c_str(), 0, 0)) ShowAlert(kLoadFailed);
            m_player->visible = 1;
            if (!m_player->Play()) {
                ShowAlert(kPlayFailed);
                m_player->visible = 0;
            } else {
                m_player->alpha = 255;
            }
            break;
        }
        default: break;
    }
}

bool GFlashPlayerAnimator::IsStopped() const { return !m_player || !m_listener || !m_player->IsPlaying(); }

int GFlashPlayerAnimator::Update() {
    if (m_active) {
        // The countdown drops on every active frame before the checks. With a delay of 5,
        // kFirstWait moves on at the fifth Update, and kBetween moves on at the next one because
        // it has no wait.
        --m_countdown;
        if (m_playState == kFirstWait && m_countdown <= 0)
            SetPlayState(kBetween);
        else if (m_playState == kBetween)
            SetPlayState(kSecondWait);
        else if (m_playState == kSecondWait && m_countdown <= 0)
            SetPlayState(kSequenceEnd);
        else if (m_playState == kPlaying && m_player)
            m_player->Tick();
        // Kit reports are delivered on every active frame, whatever the state.
        if (m_player) m_player->DeliverKitReports();
    }
    // The movie's sound requests are taken without a sound.
    if (m_player && m_listener && m_listener->GetRequestedSound() >= 0) m_listener->ClearRequestedSound();
    return GStStaticLabelAnimator::Update();
}

void GFlashPlayerAnimator::AddToScreen(GScreen* screen) {
    m_active = 1;
    GStStaticLabelAnimator::AddToScreen(screen);
    if (GSprite* label = GetSprite()) {
        label->visible = 1;
        label->alpha = 255;
    }
    if (m_player && screen) {
        screen->AddSprite(m_player);
        // The player joins the screen's sprites but stays hidden until the movie plays; the label
        // itself is made fully visible.
        HidePlayer(m_player);
    }
}

void GFlashPlayerAnimator::RemoveFromScreen(GScreen* screen) {
    m_active = 0;
    if (m_player && screen) screen->RemoveSprite(m_player);
    GStStaticLabelAnimator::RemoveFromScreen(screen);
}

// --- GGameFlashPlayerListener ---

int GGameFlashPlayerListener::Init(GGameInterface* root, GFlashPlayerAnimator* animator, GFlashHelpScreen* helpScreen) {
    m_root = root;
    m_animator = animator;
    m_helpScreen = helpScreen;
    // All three are stored even when one is null; the handlers below then test what they need.
    return root && animator && helpScreen ? 1 : 0;
}

void GGameFlashPlayerListener::OnFSCommand(const char* command, const char* args) {
    if (Equal(command, "Loaded") && Equal(args, "1")) {
        if (!m_helpScreen || !m_animator || !m_root) return;
        GFlashPlayer* player = m_root->GetFlashPlayer();
        // In jewel-making mode the movie's "CreateJewels" label runs. Otherwise help modes 0 and 1
        // run "First", 2 runs "Second", 3 runs "Third", and 4 or more hides the animator.
        if (m_helpScreen->GetFlashMode() == 1) {
            player->CallLabel("_root", "CreateJewels");
            m_animator->SetPlayState(GFlashPlayerAnimator::kPlaying);
        } else {
            const int mode = m_root->GetHelpMode();
            if (mode >= 4) {
                m_animator->SetPlayState(GFlashPlayerAnimator::kHidden);
            } else {
                player->CallLabel("_root", mode <= 1 ? "First" : mode == 2 ? "Second" : "Third");
                m_animator->SetPlayState(GFlashPlayerAnimator::kPlaying);
            }
        }
        m_helpScreen->SetMovieReady();
        return;
    }
    // Page commands reach the help screen with a null argument turned into an empty string, and
    // each marks the movie as ready.
    for (const char* page : {"Page1", "Page2", "Page3", "Page4", "Dialogs"})
        if (Equal(command, page)) {
            if (!m_helpScreen) return;
            m_helpScreen->OnFlashCommand(command, args ? args : "");
            m_helpScreen->SetMovieReady();
            return;
        }
    if (Equal(command, "PlayState")) {
        if (Equal(args, "play")) m_playing = 1;
        if (Equal(args, "finish")) m_playing = 0;
        return;
    }
    // Only a single digit from 1 to 5 is taken; for example, "3" stores 3, while "12" and "0" are
    // ignored.
    if (Equal(command, "PlaySound") && args && args[0] >= '1' && args[0] <= '5' && args[1] == 0)
        m_requestedSound = args[0] - '0';
}

void GGameFlashPlayerListener::OnFlashCall(const char* request, char* response) {
    (void)response;
    GHtmlLog* log = m_root ? m_root->GetLog() : nullptr;
    if (log) log->Message("Flash movie call: %s", request ? request : "");
}

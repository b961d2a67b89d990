/*
 * Runs the zoom transition between two screens and the plain fade of the same dialog file.
 * GZoomDialog::Create matches the from and to names against a table, loads the pictures it names
 * and makes every overlay transparent. Tick then calls Step, which fades the overlays in phase by
 * phase through Fade, all sharing one alpha counter. Once the last overlay is opaque, Step posts
 * the close and the target's opening. GZoomNormalState fades only "Background" when no GZoomDialog
 * owns it.
 */
#include "game/screens/GZoom.h"

#include <cstring>

#include "graphics/GBitmapStore.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/GInterface.h"
#include "gui/controls/GBackground.h"
#include "gui/controls/GStaticLabel.h"

namespace {
// One row per from/to pair. The picture fields are numbers loaded into the background controls,
// closeUp is a bitmap name for "lblBack" (null: none), and a firstPhase of kTarget (2) skips the
// close-up fades.
struct Transition {
    const char* from;
    const char* to;  // null: any target
    int kind;
    int16_t background;  // -1: none
    const char* closeUp;
    int16_t backgroundFront;
    int firstPhase;
};
// In the order they are tried.
const Transition kTransitions[] = {
    {"store.xml", "map.xml", GZoomDialog::kStoreToMap, 200, "ZOOM_MAP1", 110, 0},
    {"map.xml", "store.xml", GZoomDialog::kMapToStore, 110, "ZOOM_MAP1", 200, 0},
    {"map.xml", nullptr, GZoomDialog::kMapToRoom, 110, nullptr, 111, 2},
    {"room.xml", "map.xml", GZoomDialog::kRoomToMap, 111, nullptr, 110, 2},
    {"main_menu.xml", "trophy_room.xml", GZoomDialog::kMenuToTrophies, 200, "ZOOM_TROPHY1", 112, 0},
    {"trophy_room.xml", "main_menu.xml", GZoomDialog::kTrophiesToMenu, 112, "ZOOM_TROPHY1", 200, 0},
    {"main_menu.xml", "upgrade.xml", GZoomDialog::kMenuAndUpgrades, 200, "ZOOM_MAP1", 101, 0},
    {"upgrade.xml", "main_menu.xml", GZoomDialog::kMenuAndUpgrades, 101, "ZOOM_MAP1", 200, 0},
    {"main_menu.xml", "trade_map.xml", GZoomDialog::kMenuAndTradeMap, 200, nullptr, 102, 2},
    {"trade_map.xml", "main_menu.xml", GZoomDialog::kMenuAndTradeMap, 102, nullptr, 200, 2},
    {"preloader.xml", "store.xml", GZoomDialog::kPreloaderToStore, 105, nullptr, 200, 2},
};

// Does nothing for a control without a background animator or for -1, so that picture stays the
// dialog file's own.
void LoadPicture(GBaseControl* control, int16_t number, GInterface* root) {
    auto* background = control ? dynamic_cast<GStBackgroundAnimator*>(control->GetAnimator()) : nullptr;
    if (!background || number < 0) return;
    background->LoadImage(number, root->GetInterfaceDir().CStr());
}

void SetAlpha(GBaseControl* control, int alpha) {
    if (control && control->GetAnimator()) control->GetAnimator()->SetAlpha(uint8_t(alpha));
}

using namespace ControlKinds;
}  // namespace

// --- GZoomDialog ---

int GZoomDialog::Create(GInterface* root, const char* fileName, const char* from, const char* to) {
    const int result = GDialog::Create(root, fileName);
    m_to = GString(to);
    m_from = GString(from);
    m_root = root;
    if (!result || !root) return result;
    GControlCollection* controls = GetControlCollection();
    m_background = controls->FindControl("Background");
    m_back = controls->FindControl("lblBack");
    m_front = controls->FindControl("lblFront");
    m_backgroundFront = controls->FindControl("BackgroundFront");

    const Transition* row = nullptr;
    // The first row whose from matches, and whose to matches or is null, wins; a null name
    // compares as empty. Example: "map.xml" to "room.xml" misses the map-to-store row and lands on
    // kMapToRoom, starting at kTarget.
    for (const Transition& t : kTransitions)
        if (std::strcmp(t.from, from ? from : "") == 0 && (!t.to || std::strcmp(t.to, to ? to : "") == 0)) {
            row = &t;
            break;
        }
    // Without a row (kind 11) the pictures are the dialog file's own.
    if (row) {
        m_kind = row->kind;
        if (row->firstPhase == kTarget) m_phase = kTarget;
        LoadPicture(m_background, row->background, root);
        if (row->closeUp && m_back && root->GetBitmapStore())
            if (auto* label = dynamic_cast<GStStaticLabelAnimator*>(m_back->GetAnimator()))
                label->SetFrame(int16_t(root->GetBitmapStore()->FindBitmap(row->closeUp, 0, -1)));
    }
    // The overlays start transparent over the opaque "Background" so each phase can fade one in;
    // this happens with or without a row.
    SetAlpha(m_back, 0);
    SetAlpha(m_front, 0);
    if (row) LoadPicture(m_backgroundFront, row->backgroundFront, root);
    SetAlpha(m_backgroundFront, 0);
    return result;
}

int GZoomDialog::Tick() {
    if (m_frames > 1) {
        m_frames = 0;
        Step();
    }
    ++m_frames;
    return GDialog::Tick();
}

void GZoomDialog::Fade(GBaseControl* control, int limit, int nextPhase) {
    // Each call adds kAlphaStep until the next step would reach the limit, then sets the limit,
    // resets the shared alpha for the next fade and moves on. Example: with limit 170 the alpha
    // climbs 0, 10 ... 160 and jumps to 170 on the seventeenth call; with 255 it goes from 250 to
    // 255.
    if (m_alpha + kAlphaStep < limit) {
        m_alpha = int16_t(m_alpha + kAlphaStep);
        SetAlpha(control, m_alpha);
        return;
    }
    SetAlpha(control, limit);
    m_alpha = 0;
    m_phase = int16_t(nextPhase);
}

void GZoomDialog::Step() {
    switch (m_phase) {
    case kCloseUp: {
        // Every row that starts at kCloseUp has a close-up and goes straight on to the target;
        // only kOther, which has no row, fades "lblFront" in between.
        const bool skipsFront = m_kind == kMapToStore || m_kind == kStoreToMap || m_kind == kMenuToTrophies ||
                                m_kind == kTrophiesToMenu || m_kind == kMenuAndUpgrades;
        Fade(m_back, kCloseUpAlpha, skipsFront ? kTarget : kFront);
        break;
    }
    case kFront:
        Fade(m_front, kCloseUpAlpha, kTarget);
        break;
    case kTarget:
        Fade(m_backgroundFront, kTargetAlpha, kDone);
        if (m_phase == kDone) {  // the target picture is opaque
            if (m_root) {
                m_root->PostCommand("cmDisappearDialog", nullptr);
                // This is posted once: the phase has left kTarget, so later steps fall to the
                // default case. Map-to-room opens the target through cmShowRoom with m_to as its
                // argument.
                m_root->PostCommand(m_kind == kMapToRoom ? "cmShowRoom" : "cmShowDialog", m_to.CStr());
            }
        }
        break;
    default:
        // After kDone the phase only counts up, stopping at kDone + 1000, and nothing else
        // happens.
        if (m_phase < kDone + 1000) ++m_phase;
        break;
    }
}

// --- GZoomNormalState ---

const GScreenTable& GZoomNormalState::Table() const {
    // The transition pictures are the zoom dialog's; opened plainly only
    // "Background" shows.
    static const GScreenTable table{{{"Background", kAny},
                                     {"lblBack", kAny, nullptr, true},
                                     {"lblFront", kAny, nullptr, true},
                                     {"BackgroundFront", kAny, nullptr, true}},
                                    {}};
    return table;
}

int GZoomNormalState::Enter() {
    const int result = GDialogNormalStateEx::Enter();
    m_background = Find<GBaseControl>("Background");
    m_alpha = 255;
    // True only when the owning dialog is a GZoomDialog, whose own Step drives the pictures.
    m_transition = dynamic_cast<GZoomDialog*>(m_dialog) != nullptr;
    // Opened plainly the file's transition pictures have no part: only its
    // "Background" shows, and fades.
    if (!m_transition)
        for (const char* name : {"lblBack", "lblFront", "BackgroundFront"}) Hide(Find<GBaseControl>(name));
    return result;
}

int GZoomNormalState::Update() {
    // A transition of cmZoomTo runs its own phases.
    if (!m_transition) {
        // Example: 255 falls by 25 to 5 over ten updates; on the eleventh, 5 - 25 is not above 0,
        // so alpha is set to 0 and the close is posted.
        if (m_alpha - kFadeStep > 0) {
            m_alpha -= kFadeStep;
        } else {
            m_alpha = 0;
            GInterface* root = m_controls ? m_controls->GetInterface() : nullptr;
            if (root && !m_closing) root->PostCommand("cmDisappearDialog", nullptr);
            m_closing = true;  // once: a second would close the dialog below
        }
        SetAlpha(m_background, m_alpha);
    }
    return GDialogNormalState::Update();
}

/*
 * Runs the screen where levels are played and keeps its HUD current. Create builds the shared
 * sprite pool and the pointer sprite and registers the screen with the root. CanLoad then builds
 * the particle system, event handler, level list, ball factory and field, and AttachControls moves
 * the HUD controls onto pool sprites before the pool joins the screen. Each frame, Tick steps the
 * optional auto player, the field, a message state machine, the trophy panel and a list of
 * tutorial countdowns, while the field calls back through the host methods for score, sounds,
 * target bars and cursor. LoadLevel resets the HUD and records the level's position in the
 * profile, which ReloadLevel and the next and previous walks read back.
 */
#include "game/app/GGameScreen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/GDictionary.h"
#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "game/app/GGameInterface.h"
#include "game/app/GOverButtonAnimators.h"
#include "game/play/GAutoPlayer.h"
#include "game/play/GBallFactory.h"
#include "game/play/GGameField.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GLevelList.h"
#include "game/play/GParticleSystem.h"
#include "graphics/GBitmapStore.h"
#include "gui/controls/GBackground.h"
#include "gui/controls/GBmpTextAnimators.h"
#include "gui/controls/GProgressBar.h"
#include "gui/controls/GStaticLabel.h"
#include "gui/controls/GTextLabel.h"
#include "gui/controls/GTtfButton.h"
#include "gui/fonts/GBmpText.h"

namespace {

// The dictionary keys of the message kinds that have their own text.
const char* MessageKey(int kind) {
    // Kind 5, kMessageText, and any unknown kind get no key, so ShowMessage falls back to the text
    // its caller passed.
    switch (kind) {
    case GGameScreen::kMessageTryAgain: return "lblTryAgain";
    case GGameScreen::kMessageGameOver: return "lblGameOver";
    case GGameScreen::kMessageTargets: return "lblJewelryCreated";
    default: return nullptr;
    }
}

// A pair of bitmap names that GetColorBitmap looks up in the bitmap store.
struct ColorPictures {
    const char* ball;
    const char* indicator;
};

// Ball and indicator pictures of the colours 0 to 24.
constexpr ColorPictures kColorPictures[] = {
    {"BALL_BLACK_0", "IND_BLACK"},           {"BALL_AQUAMARINE_0", "IND_AQUAMARINE"},
    {"BALL_GREEN_0", "IND_GREEN"},           {"BALL_PINK_0", "IND_PINK"},
    {"BALL_RED_0", "IND_RED"},               {"BALL_YELLOW_0", "IND_YELLOW"},
    {"BALL_WHITE_0", "IND_WHITE"},           {"BALL_CYAN_0", "IND_CYAN"},
    {"BALL_AMBER_0", "IND_AMBER"},           {"BALL_AMETHYST_0", "IND_AMETHYST"},
    {"BALL_PEARL_BLACK_0", "IND_PEARL_B"},   {"BALL_PEARL_PINK_0", "IND_PEARL_P"},
    {"BALL_PEARL_WHITE_0", "IND_PEARL_W"},   {"BALL_CYAN_01_0", "IND_CYAN_01"},
    {"BALL_GREEN_01_0", "IND_GREEN_01"},     {"BALL_RED_01_0", "IND_RED_01"},
    {"BALL_VIOLET_0", "IND_VIOLET"},         {"BALL_BLUE_0", "IND_BLUE"},
    {"BALL_ORANGE_0", "IND_ORANGE"},         {"BALL_PINK_01_0", "IND_PINK"},
    {"BALL_PIRPL_0", "IND_PIRPL"},           {"BALL_RED_02_0", "IND_RED_02"},
    {"BALL_BLUE_01_0", "IND_BLUE_01"},       {"BALL_RED_03_0", "IND_RED_03"},
    {"BALL_BLACK_0", "IND_BLACK"},
};
// Used for any colour outside the table's 25 entries, negatives included.
constexpr ColorPictures kOtherColor = {"BALL_PEARL_BLACK_0", "IND_BLACK"};

// Decimal text of the value, for example 1500 becomes "1500" and -3 keeps its minus sign.
GString Number(int value) { return GString(std::to_string(value).c_str()); }

void SetLabelText(GTextLabel* label, const GString& text) {
    if (label) label->SetText(text);
}

// The alpha is cut to a byte, so callers keep it within 0 to 255; StepMessage clamps its fades for
// this reason.
void SetControlAlpha(GBaseControl* control, int alpha) {
    if (control && control->GetAnimator()) control->GetAnimator()->SetAlpha(uint8_t(alpha));
}

}  // namespace

GGameScreen::GGameScreen() = default;

// The root's registrations are cleared only while they still point at this screen and its pointer,
// so a screen registered later keeps its own.
GGameScreen::~GGameScreen() {
    if (m_root) {
        m_root->GetProfile()->Save();
        if (m_root->GetGameScreen() == this) m_root->SetGameScreen(nullptr);
        if (m_pointer && m_root->GetGamePointer() == m_pointer) m_root->SetGamePointer(nullptr);
    }
    // The controls still point at pool sprites: they go first, and the pool
    // leaves the shared draw list before its sprites are deleted.
    Release();
    RemovePoolFromScreen();
    // CanLoad gave the field raw pointers to the level data, pool, factory and particles, so the
    // field is destroyed before any of them.
    m_field.reset();
    m_levels.reset();
    m_factory.reset();
    m_particles.reset();
    m_pool.reset();
}

int GGameScreen::Create(GGameInterface* root, const char* fileName) {
    if (!root) return 0;
    m_root = root;
    // The screen registers before anything can fail; the destructor undoes this on any outcome.
    root->SetGameScreen(this);
    m_pool.reset(GGameSpritePool::Create(kLayers, root->GetSpriteBitmaps()));
    if (!m_pool) return 0;
    m_pool->SetLog(root->GetLog());
    // The pointer sprite is the first sprite taken from its layer and stays hidden until the field
    // shows it.
    m_pointer = m_pool->GetSprite(kPointerLayer);
    if (m_pointer) {
        m_pointer->hotSpot = GSprite::kHotCentre;
        m_pointer->visible = 0;
        m_pointer->drawMode = 2;
        m_pointer->alpha = 255;
        root->SetGamePointer(m_pointer);
    }
    // The pool must exist before the dialog is built, because AttachControls skips all sprite
    // binding when there is no pool.
    if (!GDialog::Create(root, fileName)) return 0;
    SetNormal();
    // A fresh screen has made no jewelry effects yet, so the first RequestRepaint makes them.
    m_jewelryEffectsMade = 0;
    return 1;
}

int GGameScreen::CanLoad() {
    GGameInterface* root = m_root;
    // Needs a successful Create; each later step returns 0 and leaves the objects made so far for
    // the destructor to free.
    if (!root || !m_pool) return 0;
    GBitmapStore* store = root->GetBitmapStore();
    m_particles.reset(new (std::nothrow) GParticleSystem);
    if (!m_particles) return 0;
    m_particles->SetLog(root->GetLog());
    // The particle system draws with the pool made in Create.
    if (!m_particles->Init(store, m_pool.get(), kParticleFolder)) return 0;
    if (!m_events.Init(root, &m_trophies)) return 0;
    m_levels.reset(new (std::nothrow) GLevelList);
    if (!m_levels || !m_levels->Load()) {
        // Which of its files failed, and why, the list has logged.
        if (root->GetLog()) root->GetLog()->Error("Cannot read the level list");
        return 0;
    }
    m_factory.reset(new (std::nothrow) GBallFactory);
    if (!m_factory) return 0;
    m_factory->SetLog(root->GetLog());
    if (!m_factory->Load(store, m_pool.get())) return 0;
    m_field.reset(new (std::nothrow) GGameField);
    if (!m_field) return 0;
    m_field->SetHost(this);
    // The auto player is made only when this variable is exactly "1"; if its allocation fails, the
    // load still goes on without it.
    const char* autoPlay = std::getenv("ORBANTA_AUTOPLAY");
    if (autoPlay && std::strcmp(autoPlay, "1") == 0) m_autoPlayer.reset(new (std::nothrow) GAutoPlayer);
    // The field starts on the level list's current level data and shares the screen's event
    // handler, pool, factory and particles.
    return m_field->Init(root, m_levels->GetLevelData(), &m_events, m_pool.get(), m_factory.get(),
                         m_particles.get())
               ? 1
               : 0;
}

// --- the HUD on pool sprites ----------------------------------------------------------

GBaseControl* GGameScreen::Find(const char* name) const {
    // The control lookup is not const, hence the cast.
    return const_cast<GGameScreen*>(this)->GetControlCollection()->FindControl(name);
}

void GGameScreen::BindTextLabel(GTextLabel* label) {
    // Only labels drawn by a bitmap-text animator are moved; others keep drawing as before.
    auto* animator = label ? dynamic_cast<GStBmpTextLabelAnimator*>(label->GetAnimator()) : nullptr;
    if (!animator || !animator->GetBmpText()) return;
    // The label leaves the screen first, so its own sprites stop drawing before pool sprites
    // replace them.
    animator->RemoveFromScreen(this);
    GArray<GSprite*> sprites;
    // One text-layer sprite is taken per glyph slot; when the pool runs short, fewer sprites than
    // slots are handed over.
    for (int i = 0; i < animator->GetBmpText()->GetMaxSlots(); ++i)
        if (GSprite* sprite = m_pool->GetSprite(kTextLayer)) sprites.Add(sprite);
    animator->UseExternalSprites(sprites);
}

void GGameScreen::BindPicture(GBaseControl* label, int layer) {
    auto* animator = label ? dynamic_cast<GStStaticLabelAnimator*>(label->GetAnimator()) : nullptr;
    if (!animator) return;
    animator->RemoveFromScreen(this);
    const GSprite* own = animator->GetSprite();
    // The pool sprite inherits the label's visibility, so a hidden picture stays hidden; a label
    // with no sprite counts as visible.
    const int visible = own ? own->visible : 1;
    GSprite* sprite = m_pool->GetSprite(layer);
    if (!sprite) return;
    GBitmapStore* store = m_root->GetBitmapStore();
    // An animated picture starts its run again in the pool's sprite.
    if (auto* animated = dynamic_cast<GAnimatedStaticLabel*>(animator))
        animated->Init(store, animated->GetFirstFrame(), animated->GetLastFrame(), sprite);
    else
        animator->SetBitmap(store, animator->GetBitmapIndex(), sprite);
    sprite->visible = uint8_t(visible);
}

int GGameScreen::AttachControls() {
    if (!GDialog::AttachControls()) return 0;
    // Without a pool or root the controls keep their own sprites, and the attach still succeeds.
    if (!m_pool || !m_root) return 1;
    m_trophies.Attach(Find("btnTrophyArch"), m_root, GTrophyPanel::kStep, GTrophyPanel::kWait);
    m_scores = dynamic_cast<GTextLabel*>(Find("lblScores"));
    m_life = dynamic_cast<GTextLabel*>(Find("lblLife"));
    m_level = dynamic_cast<GTextLabel*>(Find("lblLevel"));
    BindTextLabel(m_scores);
    BindTextLabel(m_level);

    m_message = dynamic_cast<GTextLabel*>(Find("lblMessage"));
    if (auto* text = m_message ? dynamic_cast<GTTFDoubleTextLabelAnimator*>(m_message->GetAnimator()) : nullptr) {
        text->RemoveFromScreen(this);
        GSprite* main = m_pool->GetSprite(kPictureLayer);
        GSprite* shadow = m_pool->GetSprite(kShadowLayer);
        for (GSprite* s : {main, shadow})
            if (s) s->drawMode = 3, s->alpha = 255;
        if (main && shadow) text->UseExternalSprites(main, shadow);
    }
    // The message and its backing stay hidden until ShowMessage starts a show phase.
    if (m_message) m_message->SetVisible(0);

    m_heart = Find("lblHeartAnim");
    BindPicture(m_heart, kTextLayer);
    m_heartAnim = m_heart ? dynamic_cast<GAnimatedStaticLabel*>(m_heart->GetAnimator()) : nullptr;
    // The heart took its text-layer sprite before the life digits took theirs, so under the
    // layer's taken order the digits lie on the heart.
    BindTextLabel(m_life);
    BindPicture(Find("lblPanel"), kPictureLayer);
    m_msgBack = Find("lblMsgBack");
    BindPicture(m_msgBack, kPictureLayer);
    if (m_msgBack) m_msgBack->SetVisible(0);

    m_menu = Find("btnMenu");
    if (m_menu)
        if (auto* button = dynamic_cast<GStTtfButtonAnimator*>(m_menu->GetAnimator())) {
            button->RemoveFromScreen(this);
            GSprite* picture = m_pool->GetSprite(kPictureLayer);
            // The white edge first: a layer draws its sprites in the order
            // they were taken, and the caption lies on its edge.
            GSprite* edge = m_pool->GetSprite(kTextLayer);
            GSprite* caption = m_pool->GetSprite(kTextLayer);
            // The button switches to pool sprites only when all three were available.
            if (picture && caption && edge) button->UseExternalSprites(picture, caption, edge);
        }

    for (int i = 0; i < kTargetBars; ++i) {
        char name[16];
        // Builds pbColor0 to pbColor2, and below lblColor0 to lblColor2; the 16-byte buffer holds
        // them.
        std::snprintf(name, sizeof name, "pbColor%d", i);
        GBaseControl* bar = Find(name);
        m_bars[i] = bar ? dynamic_cast<GFlashProgressBarAnimator*>(bar->GetAnimator()) : nullptr;
        if (m_bars[i]) {
            m_bars[i]->RemoveFromScreen(this);
            GSprite* parts[GStProgressBarAnimator::kPartCount] = {};
            bool all = true;
            // The assignment runs before the && test, so every part slot is filled even after one
            // fails; all ends false if any part is null.
            for (GSprite*& part : parts) all = (part = m_pool->GetSprite(kTextLayer)) && all;
            if (all) m_bars[i]->UseExternalSprites(parts);
            // The flash sprite is taken after the bar parts, so it comes after them in the layer's
            // draw order.
            if (GSprite* flash = m_pool->GetSprite(kTextLayer)) m_bars[i]->UseExternalFlashSprite(flash);
        }
        std::snprintf(name, sizeof name, "lblColor%d", i);
        m_barLabels[i] = dynamic_cast<GTextLabel*>(Find(name));
        BindTextLabel(m_barLabels[i]);
    }
    // The pool joins the screen only after every control has taken its sprites.
    m_pool->Attach(this);
    return 1;
}

void GGameScreen::DetachControls(GScreen* screen) {
    GDialog::DetachControls(screen);
    // Detaching controls for another screen leaves the pool where it is.
    if (screen == this) RemovePoolFromScreen();
}

void GGameScreen::RemovePoolFromScreen() {
    // The Screen check lets the destructor call this even after DetachControls has already
    // detached the pool.
    if (m_pool && m_pool->Screen()) m_pool->Detach();
}

void GGameScreen::RequestRepaint(GDialog* closed) {
    GDialog::RequestRepaint(closed);
    // Effects are made once, on the first repaint that has a field; the flag is set even when
    // there is none.
    if (!m_jewelryEffectsMade && m_field) m_field->CreateJewelryEffects();
    m_jewelryEffectsMade = 1;
    // IsOnTop reports this flag to the field.
    onTop = 1;
}

// --- the frame ---------------------------------------------------------------------

int GGameScreen::Tick() {
    // The auto player acts before the field updates, so its input takes effect in the same frame.
    if (m_field && m_autoPlayer) m_autoPlayer->Step(*m_field);
    if (m_field) m_field->Update();
    StepMessage();
    m_trophies.Update();
    StepTutorials();
    return GDialog::Tick();
}

void GGameScreen::SetMessageAlpha(int alpha) {
    m_messageAlpha = alpha;
    SetControlAlpha(m_message, alpha);
    SetControlAlpha(m_msgBack, alpha);
}

void GGameScreen::ShowMessageControls(int show) {
    if (m_message) m_message->SetVisible(show);
    if (m_msgBack) m_msgBack->SetVisible(show);
}

// Called once per frame. The fade in goes 0, 25, up to 250, then 255 on its eleventh step, and the
// fade out goes 255, 230, down to 5, then 0. Counting frames, a message takes 1 to show, 11 to
// fade in, 47 to hold, 11 to fade out and 1 to end.
void GGameScreen::StepMessage() {
    switch (m_messagePhase) {
    case kPhaseIdle: return;
    case kPhaseShow:
        ShowMessageControls(1);
        SetMessageAlpha(0);
        m_messagePhase = kPhaseFadeIn;
        return;
    case kPhaseFadeIn:
        if (m_messageAlpha + kFadeStep < 255) {
            SetMessageAlpha(m_messageAlpha + kFadeStep);
        } else {
            SetMessageAlpha(255);
            m_messagePhase = kPhaseHold;
        }
        return;
    case kPhaseFadeOut:
        if (m_messageAlpha - kFadeStep > 0) {
            SetMessageAlpha(m_messageAlpha - kFadeStep);
        } else {
            SetMessageAlpha(0);
            m_messagePhase = kPhaseEnd;
        }
        return;
    case kPhaseEnd: EndMessage(); return;
    // Phases 3 to 49 each last one frame, and the count then reaches kPhaseFadeOut by itself.
    default:  // held
        ++m_messagePhase;
        return;
    }
}

// m_messageKind is the kind last passed to ShowMessage, so with queued messages it may belong to a
// later message than the one that just faded.
void GGameScreen::EndMessage() {
    ShowMessageControls(0);
    m_messagePhase = kPhaseIdle;
    SetLabelText(m_message, GString());
    if (!m_root) return;
    GProfile* profile = m_root->GetProfile();
    if (m_messageKind == kMessageTryAgain) {
        // Try again costs a life, beats the heart, restarts the level through a posted command and
        // saves at once.
        --profile->lives;
        SetLives(profile->lives, 1);
        m_root->PostCommand("cmRestartLevel", nullptr);
        profile->Save();
    } else if (m_messageKind == kMessageGameOver) {
        SetLives(0, 1);
        // Zero lives are shown, while the profile gets 3 again for the next game.
        profile->lives = 3;
        profile->Save();
        // The sum is taken in 64 bits and raised to 0 if negative before it is narrowed to the
        // hall of fame's unsigned score.
        const int64_t total = int64_t(profile->score) + profile->levelScore;
        m_root->AddHallOfFameScore(0, profile->name, uint32_t(total < 0 ? 0 : total));
        profile->score = 0;
        profile->levelScore = 0;
        profile->levelBonus = 0;
        m_root->PostCommandList("cmCloseDialog(LocalMenu);cmShowDialog(game_over.xml)");
    } else if (m_messageQueue.Count()) {
        // The queue is taken from its front, so messages appear in the order they were asked for,
        // each with a full fade cycle.
        m_messagePhase = kPhaseShow;
        SetLabelText(m_message, m_messageQueue[0]);
        m_messageQueue.RemoveRange(0, 1);
    } else if (m_messageKind == kMessageTargets) {
        // The targets tutorial comes 70 frames after the last queued message has faded.
        AddTutorialEvent(1, 70);
    }
}

void GGameScreen::ShowMessage(int kind, const GString* text) {
    // The kind is stored before any check, so even an ignored call changes what EndMessage does.
    m_messageKind = kind;
    // kMessageNone cancels at once: no fade, and the queue is emptied.
    if (kind == kMessageNone) {
        ShowMessageControls(0);
        SetMessageAlpha(0);
        SetLabelText(m_message, GString());
        m_messageQueue.Clear();
        m_messagePhase = kPhaseIdle;
        return;
    }
    GString shown;
    if (const char* key = MessageKey(kind)) {
        GDictionary* dictionary = m_root ? m_root->GetDictionary() : nullptr;
        // Without a dictionary the key itself is shown.
        shown = dictionary ? dictionary->Lookup(GString(key)) : GString(key);
    } else if (text) {
        shown = *text;
    } else {
        return;
    }
    // While a message is in any phase, new ones wait in the queue.
    if (m_messagePhase != kPhaseIdle) {
        m_messageQueue.Add(shown);
        return;
    }
    m_messagePhase = kPhaseShow;
    SetLabelText(m_message, shown);
}

int GGameScreen::AddTutorialEvent(int type, int frames) {
    // Zero frames is accepted, but the next step drops such an event without showing it.
    if (type < 0 || type >= kTutorialTypes || frames < 0) return 0;
    m_tutorials.Add(GTutorialEvent{type, frames});
    return 1;
}

void GGameScreen::StepTutorials() {
    // The walk runs backwards, so removing an entry never shifts one not yet visited. An event
    // with 70 frames shows on the 70th call, one with 1 frame on the first.
    for (int i = int(m_tutorials.Count()) - 1; i >= 0; --i) {
        GTutorialEvent& event = m_tutorials[uint32_t(i)];
        if (event.frames < 1) {
            m_tutorials.RemoveRange(uint32_t(i), 1);
            continue;
        }
        if (--event.frames > 0) continue;
        // The type is copied out because the removal ends the reference's life.
        const int type = event.type;
        m_tutorials.RemoveRange(uint32_t(i), 1);
        if (m_root) m_root->ShowTutorial(type);
    }
}

// --- levels ------------------------------------------------------------------------

int GGameScreen::LoadLevel(int room, int stage, int level, int keepScores) {
    if (!m_root || !m_levels || !m_field) return 0;
    GProfile* profile = m_root->GetProfile();
    // The profile's difficulty chooses the level's variant.
    if (!m_levels->LoadLevel(room, stage, level, profile->difficulty)) return 0;
    GLevelData* data = m_levels->GetLevelData();
    const GArray<GLevelTarget>& targets = data->GetLevelTargets();
    // The alert numbers are one-based, for example room 0, stage 1, level 4 reads "1-2-5".
    if (targets.Count() > uint32_t(kTargetBars)) {
        const std::string text = "The level " + std::to_string(room + 1) + "-" + std::to_string(stage + 1) + "-" +
                                 std::to_string(level + 1) + " has " + std::to_string(targets.Count()) +
                                 " targets; the screen shows " + std::to_string(kTargetBars) + " at most.";
        if (m_root->GetLog()) m_root->GetLog()->Error("%s", text.c_str());
        ShowAlert(text.c_str());
        return 0;
    }
    const GLevelEntry* entry = m_levels->GetLevel(room, stage, level);
    if (GBaseControl* background = Find("Background"))
        if (auto* animator = dynamic_cast<GBaseBackgroundAnimator*>(background->GetAnimator())) {
            // A picture that cannot be read (the loader logs it) leaves the
            // screen black, not the screen before it under the field.
            auto* standard = dynamic_cast<GStBackgroundAnimator*>(animator);
            // Without a level entry, background 0 is asked for; only the standard animator can
            // fall back to black.
            if (!animator->LoadImage(int16_t(entry ? entry->background : 0), kLevelFolder) && standard)
                standard->ShowBlack(kScreenWidth, kScreenHeight);
        }
    if (!m_field->SetupLevel(entry)) return 0;
    if (!keepScores) {
        profile->levelScore = 0;
        profile->levelBonus = 0;
    }
    SetLevelNumber(room, stage, level);
    // The heart beats only when the profile carries news of an extra life, and the news is then
    // cleared.
    SetLives(profile->lives, profile->extraLifeNews ? 1 : 0);
    profile->extraLifeNews = 0;
    // A level's start shows its score as it stands: no life for it.
    m_shownScore = profile->levelScore;
    // No part of an end bonus has been counted for the new level yet.
    m_bonusCounted = 0;
    SetScores(profile->levelScore);
    ShowMessage(kMessageNone);
    if (m_life) m_life->SetVisible(1);
    for (int i = 0; i < kTargetBars; ++i) {
        GFlashProgressBarAnimator* bar = m_bars[i];
        // A target counts only when it exists and its total is positive; unused bars turn
        // transparent and their labels go empty.
        const bool used = uint32_t(i) < targets.Count() && targets[uint32_t(i)].total > 0;
        if (bar) {
            bar->StopFlash();
            bar->SetAlpha(used ? 255 : 0);
        }
        if (!used) {
            SetLabelText(m_barLabels[i], GString());
            continue;
        }
        const GLevelTarget& target = targets[uint32_t(i)];
        if (bar) {
            // The bar fill uses the colour's ball picture and its half-transparent background the
            // indicator picture.
            if (GSprite* back = bar->GetSprite(GStProgressBarAnimator::kBackground)) back->alpha = 128;
            bar->SetBitmap(GStProgressBarAnimator::kBar, GetColorBitmap(target.color, 0));
            bar->SetBitmap(GStProgressBarAnimator::kBackground, GetColorBitmap(target.color, 1));
        }
        SetTargetProgress(i, 0, target.total, target.color);
        if (bar) bar->StopFlash();
    }
    // The position is written only once the level has loaded, and ReloadLevel reads it back.
    profile->room = room;
    profile->stage = stage;
    profile->level = level;
    // Tutorials of the level before are dropped; three fixed levels schedule their own, and every
    // level schedules type 7 after 60 frames.
    m_tutorials.Clear();
    if (room == 0 && stage == 0 && level == 0) AddTutorialEvent(0, 70);
    if (room == 0 && stage == 2 && level == 0) AddTutorialEvent(2, 30);
    if (room == 1 && stage == 1 && level == 2) AddTutorialEvent(3, 30);
    AddTutorialEvent(7, 60);
    return 1;
}

int GGameScreen::ReloadLevel() {
    if (!m_root) return 0;
    const GProfile* profile = m_root->GetProfile();
    // Reloading does not keep the scores, so the level's score and bonus go back to zero.
    return LoadLevel(profile->room, profile->stage, profile->level, 0);
}

int GGameScreen::LoadNextLevel() {
    GLevelData* data = m_levels ? m_levels->GetLevelData() : nullptr;
    if (!data) return 0;
    // Past a stage's last level, the inner loop moves to the next stage at level 0, and past a
    // room's last stage to the next room at stage 0. With 4 levels in a stage, level 3 leads to
    // level 0 of the next stage, and the last level of the last room gives 0.
    int level = data->GetLevelIndex() + 1, stage = data->GetStageIndex();
    for (int room = data->GetRoomIndex(); room < m_levels->GetRoomCount(); ++room, stage = 0)
        for (; stage < m_levels->GetStageCount(room); ++stage, level = 0)
            if (level < m_levels->GetLevelCount(room, stage)) return LoadLevel(room, stage, level, 0);
    return 0;
}

int GGameScreen::LoadPreviousLevel() {
    GLevelData* data = m_levels ? m_levels->GetLevelData() : nullptr;
    if (!data) return 0;
    int level = data->GetLevelIndex() - 1, stage = data->GetStageIndex();
    for (int room = data->GetRoomIndex(); room >= 0;) {
        for (; stage >= 0; --stage) {
            if (level < 0) level = m_levels->GetLevelCount(room, stage) - 1;
            if (level >= 0) return LoadLevel(room, stage, level, 0);
        }
        // Once a room's stages run out, the walk moves to the last stage of the room before;
        // passing room 0 gives 0.
        if (--room < 0) break;
        stage = m_levels->GetStageCount(room) - 1;
        level = -1;
    }
    return 0;
}

// --- the HUD -----------------------------------------------------------------------

void GGameScreen::SetScores(int scores) {
    if (!m_scores) return;
    // The shown score never exceeds kMaxScore.
    if (scores > kMaxScore) scores = kMaxScore;
    const int before = m_shownScore;
    m_shownScore = scores;
    // Only a rise gives lives; a drop just lowers the stored score, so a later rise past the same
    // multiple gives a life again.
    if (scores > before && scores > 0 && m_root) {
        // One life is given for each multiple of kLifeEvery crossed. From 2.5 times it to 4.2
        // times it, 4 - 2 = 2 lives are added; a start at or below zero counts from zero.
        const int lives = scores / kLifeEvery - (before > 0 ? before / kLifeEvery : 0);
        if (lives > 0) {
            GProfile* profile = m_root->GetProfile();
            profile->lives += lives;
            SetLives(profile->lives, 1);
        }
    }
    ShowScore();
}

void GGameScreen::ShowBonusCounted(int counted) {
    m_bonusCounted = counted;
    ShowScore();
}

int GGameScreen::ShownScore() const {
    const int bonus = m_root ? int(m_root->GetProfile()->levelBonus) : 0;
    // With a bonus of 500 of which 200 is counted, 300 is held back, so a score of 1200 shows 900;
    // the result never goes below zero.
    const int held = bonus > m_bonusCounted ? bonus - m_bonusCounted : 0;
    return m_shownScore > held ? m_shownScore - held : 0;
}

void GGameScreen::ShowScore() {
    if (m_scores) m_scores->SetText(Number(ShownScore()));
}

void GGameScreen::SetLives(int lives, int animate) {
    if (!m_life) return;
    // Only the display is capped; the profile keeps its real count.
    if (lives > kMaxLives) lives = kMaxLives;
    m_life->SetText(Number(lives));
    // The heart beats as many times as its label says.
    if (animate && m_heartAnim) m_heartAnim->Play(-1);
}

void GGameScreen::SetLevelNumber(int room, int stage, int level) {
    if (!m_level) return;
    char text[32];
    // Each room counts as three stages here, so room 1, stage 2, level 0 shows "6-1".
    std::snprintf(text, sizeof text, "%d-%d", room * 3 + stage + 1, level + 1);
    m_level->SetText(GString(text));
}

void GGameScreen::SetTargetProgress(int target, int done, int total, int colour) {
    (void)colour;
    // Once the field reports the level won, the bars freeze as they stand.
    if (m_field && m_field->IsLevelWon()) return;
    // The HUD has a bar for each of the first three targets; a level with
    // more is refused at load.
    if (target < 0 || target >= kTargetBars) return;
    // The bar and label show what is left. With a total of 20 and 23 done, 0 is left and the bar
    // begins to flash.
    const int left = total - done > 0 ? total - done : 0;
    if (GFlashProgressBarAnimator* bar = m_bars[target]) {
        bar->SetRange(0, total);
        bar->SetProgress(left);
        // The IsHolding check keeps repeated reports from restarting a flash that is already
        // running.
        if (done >= total && !bar->IsHolding()) bar->StartFlashAndHold(3);
    }
    SetLabelText(m_barLabels[target], Number(left));
}

int GGameScreen::GetColorBitmap(int colour, int indicator) const {
    GBitmapStore* store = m_root ? m_root->GetBitmapStore() : nullptr;
    // -1 also when there is no root or bitmap store.
    return store ? store->FindBitmap(ColorBitmapName(colour, indicator)) : -1;
}

const char* GGameScreen::ColorBitmapName(int colour, int indicator) {
    const int count = int(sizeof kColorPictures / sizeof kColorPictures[0]);
    const ColorPictures& pictures = colour >= 0 && colour < count ? kColorPictures[colour] : kOtherColor;
    return indicator ? pictures.indicator : pictures.ball;
}

// --- input -------------------------------------------------------------------------

void GGameScreen::SetCursorActive(int on) {
    if (m_field) m_field->ShowCursor(on);
}

int GGameScreen::OnKeyDown(int key) {
    // The field's result is taken first, so the short-circuit || cannot keep a key from the field
    // even when the dialog handles it.
    const int field = m_field ? m_field->OnKeyDown(key) : 0;
    return GDialog::OnKeyDown(key) || field;
}

int GGameScreen::OnKeyUp(int key) {
    const int field = m_field ? m_field->OnKeyUp(key) : 0;
    return GDialog::OnKeyUp(key) || field;
}

int GGameScreen::OnLButtonDown(int x, int y) {
    // A click taken by a control neither fires nor swaps.
    if (GDialog::OnLButtonDown(x, y)) return 1;
    return m_field ? m_field->Fire(x, y) : 0;
}

int GGameScreen::OnRButtonDown(int x, int y) {
    if (GDialog::OnRButtonDown(x, y)) return 1;
    return m_field ? m_field->Swap(x, y) : 0;
}

int GGameScreen::OnMouseMove(int x, int y) {
    if (m_field) {
        GCAnimator* animator = m_menu ? m_menu->GetAnimator() : nullptr;
        // The field learns whether the pointer is over the menu button before it aims.
        m_field->SetPointerOverMenu(animator && animator->HitTest(x, y) ? 1 : 0);
        m_field->Aim(x, y);
    }
    return GDialog::OnMouseMove(x, y);
}

// --- what the field asks -----------------------------------------------------------

int GGameScreen::PlayerScore() const { return m_root ? int(m_root->GetProfile()->levelScore) : 0; }

void GGameScreen::PlaySound(int event) {
    if (m_root) m_root->PlaySound(event, 1);
}

bool GGameScreen::FindJewelryEffect(const GString& name, int& effect, int& x, int& y) const {
    // The outputs are left untouched when no jewelry of that name exists.
    const GJewelryInfo* jewel = m_root ? m_root->GetProfile()->FindJewelry(name) : nullptr;
    if (!jewel) return false;
    effect = jewel->particleId;
    x = jewel->particleX;
    y = jewel->particleY;
    return true;
}

bool GGameScreen::GetCursorPos(int& x, int& y) const {
    // Without a root the outputs are left untouched.
    if (!m_root) return false;
    const GPoint p = m_root->GetCursorPos();
    x = p.x;
    y = p.y;
    return true;
}

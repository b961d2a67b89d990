/*
 * Tracks which sprite a picture animator drives and whether it must delete it, remembering the
 * screen its own sprite was put on so that Reset can take it off before deleting it.
 */
#include "gui/controls/GBaseAnimators.h"

#include "graphics/GScreen.h"
#include "graphics/GSprite.h"
#include "gui/controls/GStandardControls.h"

GAnimatorSprite::~GAnimatorSprite() {
    if (!m_external) delete m_sprite;
}

GSprite* GAnimatorSprite::MakeOwn() {
    if (m_external) {
        // An external sprite is dropped without deleting it; its caller still owns it.
        m_sprite = nullptr;
        m_external = 0;
    }
    if (!m_sprite) {
        m_sprite = NewAnimatorSprite();
        // A newly made sprite is on no screen yet.
        m_screen = nullptr;
    }
    return m_sprite;
}

void GAnimatorSprite::UseExternal(GSprite* sprite) {
    // A null sprite or the one already driven changes nothing.
    if (!sprite || sprite == m_sprite) return;
    Reset();
    m_sprite = sprite;
    m_external = 1;
}

void GAnimatorSprite::Reset() {
    if (!m_external && m_sprite) {
        if (m_screen) m_screen->RemoveSprite(m_sprite);
        delete m_sprite;
    }
    m_sprite = nullptr;
    m_screen = nullptr;
    m_external = 0;
}

void GAnimatorSprite::AddTo(GScreen* screen, bool withExternal) {
    if (!screen || !m_sprite || (m_external && !withExternal)) return;
    screen->AddSprite(m_sprite);
    if (!m_external) m_screen = screen;
}

void GAnimatorSprite::RemoveFrom(GScreen* screen, bool withExternal) {
    if (!screen || !m_sprite || (m_external && !withExternal)) return;
    screen->RemoveSprite(m_sprite);
    // Only the recorded screen is forgotten; removing from another screen leaves the record.
    if (screen == m_screen) m_screen = nullptr;
}

/*
 * Plays music by game event through a GMusicPlayer: Load binds the player and Parse turns each
 * Event element of the Scheme node into a track list with repeat and shuffle modes, resolving its
 * ID through the registered names. PlayEvent either starts an event's playlist at once through
 * StartEvent or, when fades are on and music plays, starts a fade-out and leaves the event
 * pending. Tick moves the fade level one step per call, starts the pending event when the fade-out
 * reaches 0, and passes the level to the player as its volume.
 */
#include "audio/GMusicScheme.h"

#include "audio/GMusicPlayer.h"
#include "core/GFiles.h"
#include "core/GXml.h"

// Names are resolved only while parsing, so every name must be registered before Load; a name
// registered later does not change events already read.
void GMusicScheme::RegisterEvent(const char* name, int id) { m_names.Register(name, id); }

bool GMusicScheme::Load(GMusicPlayer* player, GXmlNode* document) {
    if (!player || !document) return false;
    m_player = player;
    return Parse(document);
}

bool GMusicScheme::Parse(GXmlNode* document) {
    // Reloading replaces every event read from an earlier document.
    m_events.clear();
    GXmlNode* scheme = document->GetFirstChild("Scheme");
    if (!scheme) {
        ShowAlert("Failed to get music scheme node!\n");
        return false;
    }
    m_useFade = scheme->GetAttrInt("UseFade", 0);
    // A fade without a step would never end: no step (or a step of 0 or
    // less) is the standard one.
    m_fadeStep = scheme->GetAttrInt("FadeStep", 0);
    if (m_fadeStep <= 0) m_fadeStep = kDefaultFadeStep;
    for (GXmlNode* e = scheme->GetFirstChild("Event"); e; e = scheme->GetNextChild(e)) {
        // List is split on commas; an event whose split yields no entries is skipped.
        GArray<GString> tracks = e->GetAttrString("List", "").Split(GString(","));
        if (tracks.Count() == 0) continue;
        Event event;
        event.id = m_names.IdOf(e->GetAttrString("ID", ""));
        event.repeatMode = uint8_t(e->GetAttrInt("RepeatMode", 0));
        event.shuffleMode = uint8_t(e->GetAttrInt("ShuffleMode", 0));
        for (uint32_t i = 0; i < tracks.Count(); ++i) event.tracks.push_back(tracks[i]);
        m_events.push_back(event);
    }
    return true;
}

bool GMusicScheme::PlayEvent(int id, int start) {
    if (!m_enabled) return false;
    // The current event is recorded even when no event matches the id, so CurrentEvent reports the
    // last request rather than the last event played.
    m_currentEvent = id;
    for (const Event& event : m_events) {
        if (event.id != id || id < 0) continue;  // unregistered names never play
        // Any non-zero start defers here, and Tick later starts the pending event with start 1.
        if (m_useFade && start && m_player->IsPlaying()) {
            m_fadeState = kFadingOut;
            // The fade-out begins at the scheme volume, not at the player's current level.
            m_fadeLevel = m_volume;
            m_fadeTarget = 0;
            m_pendingEvent = id;
            return true;
        }
        return StartEvent(event, start);
    }
    return false;
}

bool GMusicScheme::StartEvent(const Event& event, int start) {
    if (event.tracks.empty()) return false;
    m_player->ClearPlaylist();
    for (const GString& track : event.tracks) m_player->AddTrack(track.CStr(), 0);
    if (start == 1) {
        // A fade-in is set up only when the level is 0, as it is after a fade-out or before any
        // fade has run; otherwise the track starts at the player's present volume.
        if (m_useFade && m_fadeLevel == 0) {
            m_player->SetVolume(0);
            m_fadeState = kFadingIn;
            m_fadeLevel = 0;
            m_fadeTarget = m_volume;
            m_pendingEvent = -1;
        }
        m_player->Stop();
        const int count = int(event.tracks.size());
        const int first = (event.shuffleMode && count > 1) ? m_random.NextInRange(0, int16_t(count - 1)) : 0;
        m_player->PlayIndex(first, 0);
    } else if (!m_useFade) {
        m_player->SetVolume(m_volume);
    }
    m_player->SetRepeatMode(event.repeatMode);
    m_player->SetShuffleMode(event.shuffleMode);
    return true;
}

void GMusicScheme::SetVolume(int volume) {
    m_volume = volume;
    if (m_player) m_player->SetVolume(volume);
}

void GMusicScheme::Enable(bool on) {
    m_enabled = on;
    if (!m_player) return;
    if (on)
        m_player->Resume();
    else
        m_player->Pause();
}

bool GMusicScheme::IsPlaying() { return m_player && m_player->IsPlaying(); }

void GMusicScheme::Tick() {
    if (!m_player) return;
    m_player->ShowPendingAlert();
    // Example with volume 10000 and step 500: a fade-out goes 9500, 9000, down to 500, then the
    // 20th call finds 500 - 500 not above 0, sets the level to 0 and starts the pending event,
    // which begins a fade-in from 0 back to 10000 over another 20 calls.
    if (m_fadeState == kFadingIn) {
        if (m_fadeLevel + m_fadeStep < m_fadeTarget) {
            m_fadeLevel += m_fadeStep;
        } else {
            m_fadeState = kNoFade;
            m_fadeLevel = m_fadeTarget;
        }
    } else if (m_fadeState == kFadingOut) {
        if (m_fadeLevel - m_fadeStep > m_fadeTarget) {
            m_fadeLevel -= m_fadeStep;
        } else {
            m_fadeLevel = m_fadeTarget;
            m_fadeState = kNoFade;
            // m_pendingEvent is -1 once a fade-in has been set up, so a fade-out not begun by
            // PlayEvent starts nothing.
            if (m_pendingEvent >= 0) {
                for (const Event& event : m_events) {
                    if (event.id != m_pendingEvent) continue;
                    StartEvent(event, 1);
                    break;
                }
            }
        }
    } else {
        // With no fade running, Tick leaves the player's volume alone, so the level from SetVolume
        // stays in effect.
        return;
    }
    m_player->SetVolume(m_fadeLevel);
}

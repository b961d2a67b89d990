#pragma once
// Music by game event: each event names a playlist of the music folder with
// its repeat and shuffle modes. Asking for an event while music plays fades
// the old music out, then starts the new playlist with a fade-in; Tick runs
// one fade step per frame.
#include <cstdint>
#include <vector>

#include "audio/GEventNames.h"
#include "core/GRandom.h"
#include "core/GString.h"

class GMusicPlayer;
class GXmlNode;

class GMusicScheme {
public:
    static constexpr int kDefaultFadeStep = 500;
    enum FadeState { kNoFade = 0, kFadingIn = 1, kFadingOut = 2 };

    GMusicScheme() = default;
    GMusicScheme(const GMusicScheme&) = delete;
    GMusicScheme& operator=(const GMusicScheme&) = delete;

    void RegisterEvent(const char* name, int id);
    // Binds the player and reads the scheme document; false (nothing read)
    // without either, or without a Scheme element.
    bool Load(GMusicPlayer* player, GXmlNode* document);
    // start 1 starts the event's playlist (after a fade-out of playing
    // music when fades are used); any other value only replaces the
    // playlist, so the current track plays on into it.
    bool PlayEvent(int id, int start);
    void SetVolume(int volume);
    int GetVolume() const { return m_volume; }
    void Enable(bool on);
    bool IsEnabled() const { return m_enabled; }
    bool IsPlaying();
    int CurrentEvent() const { return m_currentEvent; }
    // One fade step; called once per frame.
    void Tick();

    int FadeState() const { return m_fadeState; }
    int FadeLevel() const { return m_fadeLevel; }
    int FadeStep() const { return m_fadeStep; }
    bool UsesFade() const { return m_useFade != 0; }
    int EventCount() const { return int(m_events.size()); }

private:
    struct Event {
        int id;
        std::vector<GString> tracks;
        uint8_t repeatMode;
        uint8_t shuffleMode;
    };
    bool Parse(GXmlNode* document);
    bool StartEvent(const Event& event, int start);

    GMusicPlayer* m_player = nullptr;
    std::vector<Event> m_events;
    GEventNames m_names;
    int m_currentEvent = -1;
    int m_volume = 10000;
    bool m_enabled = true;
    int m_fadeState = kNoFade;
    int m_fadeLevel = 0;
    int m_fadeTarget = 0;
    int m_fadeStep = kDefaultFadeStep;
    int m_pendingEvent = -1;
    int m_useFade = 1;
    GRandom m_random;
};

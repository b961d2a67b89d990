#pragma once
// Sound effects by game event: each event lists sound files of the scheme's
// folder, loaded Count times each so that an event can sound several times
// at once, and played in turn or shuffled at a percentage of the master
// sound volume.
#include <cstdint>
#include <string>
#include <vector>

#include "audio/GEventNames.h"
#include "core/GRandom.h"
#include "core/GString.h"

class GSoundManager;
class GXmlNode;

class GSoundScheme {
public:
    GSoundScheme() = default;
    GSoundScheme(const GSoundScheme&) = delete;
    GSoundScheme& operator=(const GSoundScheme&) = delete;

    void RegisterEvent(const char* name, int id);
    // Loads every listed sound into the manager under ids counted from 0 in
    // file order; false without manager or document, or without a Scheme
    // element.
    bool Load(GSoundManager* manager, GXmlNode* document, const char* folder);
    // The paths Load would load sounds from, in its order (a file listed
    // twice is named twice).
    static std::vector<std::string> Files(GXmlNode* document, const char* folder);
    bool PlayEvent(int id, bool restart);
    bool IsEventPlaying(int id);
    void Enable(bool on);
    bool IsEnabled() const { return m_enabled; }
    void SetVolume(int volume) { m_volume = volume; }
    int GetVolume() const { return m_volume; }

    // The manager ids loaded for the first event record with this id.
    std::vector<int> SoundIds(int id) const;

private:
    struct Event {
        int id;
        std::vector<int> soundIds;  // all loaded copies, file after file
        // Where each file's copies begin in soundIds (files with at least
        // one copy loaded), so a file whose copies partly failed keeps its
        // place in the rotation.
        std::vector<int> fileStarts;
        uint8_t count;
        uint8_t volume;
        uint8_t shuffleMode;
        int8_t lastChoice;
    };
    bool Parse(GXmlNode* document);

    GSoundManager* m_manager = nullptr;
    std::vector<Event> m_events;
    GEventNames m_names;
    int m_volume = 10000;
    bool m_enabled = true;
    GString m_folder;
    GRandom m_random;
};

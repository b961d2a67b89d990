/*
 * Reads a Scheme element's Event children, loads each listed file Count times into the sound
 * manager under consecutive ids, and plays an event by picking one of its files and a copy of it
 * that is not playing. Load must come before PlayEvent, and names must be registered before Load,
 * since Parse resolves each event's ID attribute once. Files builds the same paths in the same
 * order without loading anything, so a prefetch can be started with them first.
 */
#include "audio/GSoundScheme.h"

#include <cstdio>

#include "audio/GSoundManager.h"
#include "core/GXml.h"

namespace {
// The path of a listed sound in the scheme's folder.
std::string SoundPath(const GString& folder, const GString& name) {
    char path[1100];
    // For example, folder SFX and name hit give SFX\hit.ogg; snprintf truncates longer paths to
    // fit the buffer.
    std::snprintf(path, sizeof path, "%s\\%s.ogg", folder.CStr(), name.CStr());
    return path;
}

GArray<GString> ListOf(GXmlNode* event) { return event->GetAttrString("List", "").Split(GString(",")); }

// Count defaults to 1, and the cast keeps only its low 8 bits.
uint8_t CountOf(GXmlNode* event) { return uint8_t(event->GetAttrInt("Count", 1)); }
}  // namespace

std::vector<std::string> GSoundScheme::Files(GXmlNode* document, const char* folder) {
    std::vector<std::string> files;
    GXmlNode* scheme = document ? document->GetFirstChild("Scheme") : nullptr;
    if (!scheme) return files;
    const GString where(folder ? folder : "");
    for (GXmlNode* e = scheme->GetFirstChild("Event"); e; e = scheme->GetNextChild(e, "Event")) {
        // Parse loads nothing for a Count of 0, so these files are left out to keep the list in
        // Load's order.
        if (CountOf(e) == 0) continue;
        const GArray<GString> names = ListOf(e);
        for (uint32_t i = 0; i < names.Count(); ++i) files.push_back(SoundPath(where, names[i]));
    }
    return files;
}

void GSoundScheme::RegisterEvent(const char* name, int id) { m_names.Register(name, id); }

bool GSoundScheme::Load(GSoundManager* manager, GXmlNode* document, const char* folder) {
    if (!manager || !document) return false;
    // Stored before Parse, which builds every path from m_folder.
    m_folder = GString(folder ? folder : "");
    m_manager = manager;
    return Parse(document);
}

bool GSoundScheme::Parse(GXmlNode* document) {
    m_events.clear();
    GXmlNode* scheme = document->GetFirstChild("Scheme");
    if (!scheme) return false;
    // Ids advance only on a successful load, so failures leave no gaps: if a loads 2 copies, b
    // fails and c loads 1, soundIds is [0,1,2] and fileStarts is [0,2].
    int16_t nextId = 0;
    for (GXmlNode* e = scheme->GetFirstChild("Event"); e; e = scheme->GetNextChild(e, "Event")) {
        Event event;
        event.id = m_names.IdOf(e->GetAttrString("ID", ""));
        event.count = CountOf(e);
        event.shuffleMode = uint8_t(e->GetAttrInt("ShuffleMode", 0));
        event.volume = uint8_t(e->GetAttrInt("Volume", 100));
        event.lastChoice = -1;
        const GArray<GString> names = ListOf(e);
        for (uint32_t i = 0; i < names.Count(); ++i) {
            const std::string path = SoundPath(m_folder, names[i]);
            const int start = int(event.soundIds.size());
            for (int copy = 0; copy < event.count; ++copy) {
                if (!m_manager->Load(nextId, path.c_str())) continue;
                event.soundIds.push_back(nextId);
                nextId = int16_t(nextId + 1);
            }
            if (int(event.soundIds.size()) > start) event.fileStarts.push_back(start);
        }
        m_events.push_back(event);
    }
    return true;
}

// Only the first event record with a matching id is played; false when there is none or it has no
// loaded sound.
bool GSoundScheme::PlayEvent(int id, bool restart) {
    if (!m_enabled) return false;
    for (Event& event : m_events) {
        if (event.id != id || id < 0) continue;  // unregistered names never play
        if (event.soundIds.empty()) return false;
        const int files = int(event.fileStarts.size());  // at least 1 here
        int c;
        if (event.shuffleMode == 1 && event.soundIds.size() > 1) {
            do c = m_random.NextInRange(0, int16_t(files - 1));
            while (c == event.lastChoice && c != 0);
        } else {
            // In-order rotation: lastChoice starts at -1, so with 3 files the choices run 0, 1, 2,
            // 0.
            c = event.lastChoice + 1 < files ? event.lastChoice + 1 : 0;
        }
        event.lastChoice = int8_t(c);
        int sound = event.soundIds[0];
        // The scan starts at the chosen file's first copy and runs on into later files' copies; if
        // every one of them plays, the event's first sound is played.
        for (size_t k = size_t(event.fileStarts[size_t(c)]); k < event.soundIds.size(); ++k) {
            if (!m_manager->IsPlaying(event.soundIds[k])) {
                sound = event.soundIds[k];
                break;
            }
        }
        m_manager->Play(sound, restart);
        // Set after Play; for example an event volume of 50 with a scheme volume of 10000 gives
        // 5000.
        m_manager->SetVolume(sound, int(event.volume * 0.01 * m_volume));
        return true;
    }
    return false;
}

bool GSoundScheme::IsEventPlaying(int id) {
    if (!m_manager) return false;
    for (const Event& event : m_events) {
        if (event.id != id) continue;
        for (int sound : event.soundIds)
            if (m_manager->FindEntry(sound) >= 0 && m_manager->IsPlaying(sound)) return true;
    }
    return false;
}

void GSoundScheme::Enable(bool on) {
    if (m_manager) m_manager->Enable(on);
    // Kept even without a manager, so PlayEvent still refuses while disabled.
    m_enabled = on;
}

std::vector<int> GSoundScheme::SoundIds(int id) const {
    for (const Event& event : m_events)
        if (event.id == id) return event.soundIds;
    return {};
}

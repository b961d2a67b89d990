/*
 * The game's root interface builds itself and loads the shop's data and resources. Setup runs Init
 * first, gives the profile its log, and loads jewelry, trophies, upgrades and profiles. It then
 * sets up audio, music and sound schemes, dictionaries, the hall of fame, the flash player and
 * fonts. Tutorials are dispatched against the profile's flags, and the hall of fame is read,
 * extended and cleared. The profile is saved when the interface is destroyed.
 */
#include "game/app/GGameInterface.h"

#include <new>
#include <string>

#include "core/GDictionary.h"
#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GScramblerKeys.h"
#include "game/app/GGameListenerFactory.h"
#include "graphics/GBitmapStore.h"
#include "gui/GCommandFactory.h"
#include "gui/GDialogApplication.h"
#include "gui/fonts/GBmpFont.h"
#include "gui/fonts/GFontFamily.h"

// Dialog file per tutorial event index; events 0, 2 and 3 share "help.xml" and differ only by the
// help page that kTutorialHelpMode sets.
const char* const GGameInterface::kTutorialDialogs[GProfile::kTutorialEvents] = {
    "help.xml",   "tutorial_first_level.xml", "help.xml",          "help.xml",
    "tutorial_client.xml", "tutorial_col5.xml", "tutorial_col6.xml", "tutorial_goal.xml"};

namespace {
// Index of the goal dialog, which needs kFlagShowGoal and never gets its own flag set, so it can
// show again.
constexpr int kTutorialGoal = 7;
// The help page each tutorial event shows, 0 to keep the current one.
constexpr int16_t kTutorialHelpMode[GProfile::kTutorialEvents] = {1, 4, 2, 3, 0, 0, 0, 0};

// Plain concatenation with no separator added, so the folder text must carry its own trailing one.
std::string InFolder(const GString& folder, const char* name) { return std::string(folder.CStr()) + name; }

// Reads the "Dictionary" element of a loaded document into the dictionary;
// false, with a log line, when the file holds none.
bool ReadDictionary(GXmlDocument& document, const std::string& fileName, GDictionary* dictionary, GHtmlLog* log) {
    GXmlNode* rows = RootElementLogged(document, "Dictionary", fileName.c_str(), log);
    if (!rows) return false;
    GString firstCut;
    const uint32_t most = GGameInterface::kLongestDictionaryText;
    // Load returns how many texts it cut; for example 3 over the limit yield one error line that
    // names only the first key, shortened to 64 characters.
    if (const uint32_t cut = dictionary->Load(rows, most, &firstCut)) {
        firstCut.CutTo(64);
        LogOrDefault(log).Error(
            "%s: %u texts are longer than %u characters and were cut to that, the first under the key \"%s\"",
            ShownPath(fileName.c_str()).c_str(), cut, most, firstCut.CStr());
    }
    // Cut texts are logged but still count as a successful read.
    return true;
}
}  // namespace

// Allocated without throwing, so the dictionary may be null; LoadDictionaries then returns 0 at
// once.
GGameInterface::GGameInterface() : m_scriptDictionary(new (std::nothrow) GDictionary) {}

GGameInterface::~GGameInterface() {
    // The audio system and the schemes go first, then the player is saved.
    m_audio.Shutdown();
    m_profile.Save();
    delete m_scriptDictionary;
    m_scriptDictionary = nullptr;
}

// Yields null when allocation fails; OnCreated runs only on a constructed object.
GGameInterface* GGameInterface::Create(GDialogApplication* application) {
    GGameInterface* root = new (std::nothrow) GGameInterface;
    if (root) root->OnCreated(application);
    return root;
}

// Returns Init's result, or 0 when no TTF font manager exists; failed data loads do not change it.
// A missing event handler is skipped silently.
int GGameInterface::Setup(GDialogApplication* application, GCommandFactory* commands) {
    if (commands) commands->SetInterface(this);
    const int ready = Init(application, commands, new (std::nothrow) GGameListenerFactory(this), nullptr, nullptr);
    if (GInterfaceEventHandler* sounds = new (std::nothrow) GGameInterfaceEventHandler) {
        sounds->SetOwner(this);
        SetEventHandler(sounds);  // the root deletes it
    }
    // The profile gets the log before any of its loads, so their errors can be recorded.
    m_profile.SetLog(GetLog());

    const GString folder = GetInterfaceDir();
    m_profile.LoadJewelry(InFolder(folder, "jewelry.xml").c_str(), ScramblerKeys::kGameDataXml);
    m_profile.LoadTrophies(InFolder(folder, "trophy.xml").c_str(), ScramblerKeys::kGameDataXml);
    m_profile.LoadUpgrades(ScramblerKeys::kGameDataXml);
    m_profile.OpenProfiles();

    SetupAudio(application);
    SetupMusicScheme();
    SetupSoundScheme();
    LoadDictionaries();
    LoadHallOfFame();
    SetupFlashPlayer(application);

    GTtfFontManager* fonts = GetTtfFontManager();
    // An early return here skips the bitmap fonts, although all data loading has already happened.
    if (!fonts) {
        ShowAlert("Cannot create GTtfFontManager object");
        return 0;
    }
    fonts->AddFont("TIMES.TTF", 0);
    fonts->AddFont("TIMESI.TTF", 0);
    fonts->SelectFont("TIMES.TTF");
    if (GBmpFontManager* bitmapFonts = GetBmpFontManager()) bitmapFonts->LoadConfig("fonts.xml", folder.CStr());
    return ready;
}

int GGameInterface::LoadDictionaries() {
    if (!m_scriptDictionary) return 0;
    const GString folder = GetInterfaceDir();
    // Each dictionary on its own: a missing one leaves only itself empty.
    GXmlDocument scripts;
    const std::string scriptsFile = InFolder(folder, "SCRIPTS\\dict2.xml");
    // Each && chain stops at its first failing step, so a file is read only when the step before
    // it succeeded.
    const bool scriptsRead = LoadXmlLogged(scripts, scriptsFile.c_str(), ScramblerKeys::kDictionary, GetLog()) &&
                             ReadDictionary(scripts, scriptsFile, m_scriptDictionary, GetLog());
    GXmlDocument* gui = GetDictionaryDocument();
    const std::string guiFile = InFolder(folder, "dict.xml");
    const bool guiRead = GetDictionary() &&
                         LoadXmlLogged(*gui, guiFile.c_str(), ScramblerKeys::kDictionary, GetLog()) &&
                         ReadDictionary(*gui, guiFile, GetDictionary(), GetLog());
    // 1 only when both the script and the GUI dictionary were read.
    return scriptsRead && guiRead ? 1 : 0;
}

int GGameInterface::LoadClients() {
    return m_profile.LoadClients(InFolder(GetInterfaceDir(), "SCRIPTS\\clients.xml").c_str(),
                                 ScramblerKeys::kGameDataXml);
}

// The range is freed before loading; LoadRange receives the last index, kInterfaceEnd - 1, while
// FreeRange receives the end itself.
int GGameInterface::LoadInterfaceResources() {
    GBitmapStore* store = GetBitmapStore();
    if (!store) return 0;
    store->FreeRange(kInterfaceFirst, kInterfaceEnd);
    if (store->LoadRange(GetInterfaceDir().CStr(), kInterfaceFirst, kInterfaceEnd - 1)) return 1;
    if (GetLog()) GetLog()->Error("Error! Cannot loading resource from interface!");
    return 0;
}

// Same steps as LoadInterfaceResources, but the files come from kGameFolder.
int GGameInterface::LoadGameResources() {
    GBitmapStore* store = GetBitmapStore();
    if (!store) return 0;
    store->FreeRange(kGameFirst, kGameEnd);
    if (store->LoadRange(kGameFolder, kGameFirst, kGameEnd - 1)) return 1;
    if (GetLog()) GetLog()->Error("Error! Cannot loading resource from interface!");
    return 0;
}

void GGameInterface::SetupAudio(GDialogApplication* application) { m_audio.SetupAudio(application); }

// Failing Init only alerts; the 800 by 600 window is still created.
void GGameInterface::SetupFlashPlayer(GDialogApplication* application) {
    m_flashPlayer.visible = 0;
    if (!m_flashPlayer.Init(application, GetBitmapStore(), nullptr, 0, 0, 800, 600)) ShowAlert("FPC creation failed!!!");
    m_flashPlayer.CreatePlayerWindow(0, 0, 800, 600, 1);
}

// {0, 0} when there is no application.
GPoint GGameInterface::GetCursorPos() const {
    GPoint point{0, 0};
    if (GDialogApplication* application = GetApplication()) application->GetMousePos(point.x, point.y);
    return point;
}

// Returns 1 only when a dialog is posted. Example: event 1 with tutorials on and flag 1 unset sets
// help mode 4, posts "tutorial_first_level.xml" and sets flag 1, so a second call returns 0.
// Events 5 and 6 ignore kFlagTutorialsOn.
int GGameInterface::ShowTutorial(int event) {
    if (event < 0 || event >= GProfile::kTutorialEvents) return 0;
    uint8_t* flags = m_profile.tutorialFlags;
    if (flags[event]) return 0;
    if (event <= 4 && !flags[GProfile::kFlagTutorialsOn]) return 0;
    if (event == kTutorialGoal && !flags[GProfile::kFlagShowGoal]) return 0;
    if (kTutorialHelpMode[event]) m_helpMode = kTutorialHelpMode[event];
    PostCommand("cmShowDialog", kTutorialDialogs[event]);
    if (event != kTutorialGoal) flags[event] = 1;
    return 1;
}

void GGameInterface::LoadHallOfFame() { m_hallOfFame.Load(GetLog()); }

void GGameInterface::AddHallOfFameScore(int table, const GString& name, uint32_t score) {
    m_hallOfFame.AddScoreAndSave(table, name, score, GetLog());
}

// Appends to both arrays without clearing them, skips entries the table lacks and always returns
// 1. Names are resolved against the profile's player names.
int GGameInterface::GetHallOfFameList(int table, GArray<GString>& names, GArray<GString>& scores) {
    const GArray<GString> players = m_profile.GetPlayerNames();
    for (int i = 0; i < m_hallOfFame.GetEntryCount(); ++i) {
        const GHallOfFameEntry* entry = m_hallOfFame.GetEntry(table, i);
        if (!entry) continue;
        names.PushBack(entry->ShownName(players));
        scores.PushBack(GString(std::to_string(entry->GetScore()).c_str()));
    }
    return 1;
}

// The cleared table is saved at once.
void GGameInterface::ClearHallOfFame() {
    m_hallOfFame.Clear();
    m_hallOfFame.Save(GetLog());
}

// Sends the current player's best score together with the last score submitted.
void GGameInterface::SubmitScore() {
    m_submission.Submit(GetBestScore(m_profile.name), m_profile.name, m_profile.lastSubmittedScore);
}

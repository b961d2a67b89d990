/*
 * Create first asks the framework's factory and falls back to this file's table only when that
 * factory reports "Class not declared". Each table maker splits the parameter text at commas and
 * builds its command; an accepted command is named, a refused one goes to RejectCommand. The
 * commands keep the game's GUI root and act only in Execute: they load levels on the game screen,
 * build and push that screen, apply or reset the profile's options, or post further command texts
 * such as cmShowRoom and cmLoadLevel. Two free functions choose the room to show after a level and
 * the level to continue with.
 */
#include "game/app/GGameCommands.h"

#include <cstring>
#include <new>

#include "core/GFiles.h"
#include "game/app/GGameInterface.h"
#include "game/app/GGameScreen.h"
#include "game/play/GLevelList.h"
#include "gui/GDialogApplication.h"
#include "platform/GExitCodes.h"

namespace {
constexpr const char* kTrophyDialog = "trophy_received.xml";
constexpr const char* kStoryDialog = "story.xml";

// The command text for a level, e.g. room 1, stage 2, level 0 gives "cmLoadLevel(1,2,0)".
std::string LoadLevelText(int room, int stage, int level) {
    return "cmLoadLevel(" + std::to_string(room) + "," + std::to_string(stage) + "," + std::to_string(level) + ")";
}
}  // namespace

// --- Factory ---

void GGameCommandFactory::SetInterface(GInterface* root) {
    GCommandFactory::SetInterface(root);
    // m_game is null when the root is not a game interface; the makers then pass a null root,
    // which every game command's SetParams answers with 0.
    m_game = dynamic_cast<GGameInterface*>(root);
}

namespace {
using Fields = GCommandFields;
// These variable templates let each table entry name its maker in one short expression.
template <class Command>
constexpr GGameCommandFactory::Maker Plain = GGameCommandFactory::Plain<Command>;
template <class Command, int N>
constexpr GGameCommandFactory::Maker WithInts = GGameCommandFactory::WithInts<Command, N>;

// A missing first field gives a null text, which SetParams stores as "", and Execute then loads
// nothing.
GCommand* LoadResources(GGameInterface* root, Fields& fields, int& accepted) {
    const char* which = fields.Text(0);
    return GCommandFactory::MakeCommand<GLoadResourcesCommand>(
        accepted, [&](GLoadResourcesCommand& c) { return c.SetParams(root, which); });
}

GCommand* Fullscreen(GGameInterface* root, Fields& fields, int& accepted) {
    // The whole parameter text decides, not its first field.
    const char* text = fields.Text(0) ? fields.WholeText() : nullptr;
    // With no root there is no application, and GFullscreenCommand::SetParams refuses it.
    GDialogApplication* application = root ? root->GetApplication() : nullptr;
    return GCommandFactory::MakeCommand<GFullscreenCommand>(
        accepted, [&](GFullscreenCommand& c) { return c.SetParams(application, text); });
}

// In the order the names are compared.
const GGameCommandFactory::Entry kGameCommands[] = {
    {"cmTrophy", WithInts<GTrophyCommand, 1>},
    {"cmLoadLevel", WithInts<GLoadLevelCommand, 3>},
    {"cmLoadResources", LoadResources},
    {"cmGame", Plain<GGameScreenCommand>},
    {"cmDeleteProfile", Plain<GDeleteProfileCommand>},
    {"cmFullscreen", Fullscreen},
    {"cmRestoreOptions", Plain<GRestoreOptionsCommand>},
    {"cmRestartLevel", Plain<GRestartLevelCommand>},
    {"cmRelaxMode", Plain<GRelaxModeCommand>},
    {"cmNextLevel", Plain<GNextLevelCommand>},
    {"GResetOptionsAfterGameOver", Plain<GResetOptionsAfterGameOverCommand>},
    {"cmContinueGame", Plain<GContinueGameCommand>},
    {"cmSelectGame", Plain<GSelectGameCommand>},
    {"cmNewGame", Plain<GNewGameCommand>},
    {"cmSetGame", Plain<GSetGameCommand>},
    {"cmSubmitScores", Plain<GSubmitScoresCommand>},
    {"cmClearResultsFame", Plain<GClearResultsFameCommand>},
};
}  // namespace

GCommand* GGameCommandFactory::Create(const char* name, const char* params) {
    return OrFromTable(GCommandFactory::Create(name, params), kGameCommands, name, params);
}

GCommand* GGameCommandFactory::OrFromTable(GCommand* made, const Entry* begin, const Entry* end, const char* name,
                                           const char* params) {
    if (made) return made;
    // A command whose parameters were refused keeps that error.
    if (std::strcmp(GetError(), "Class not declared") != 0) return nullptr;
    // The base factory's error is cleared so that a command found in the table does not carry it.
    ClearError();
    const Entry* known = nullptr;
    // A linear search in table order: the first entry of the name wins, and a null name matches
    // none.
    for (const Entry* entry = begin; entry != end; ++entry)
        if (name && std::strcmp(name, entry->name) == 0) {
            known = entry;
            break;
        }
    if (!known) {
        SetError("Class not declared");
        return nullptr;
    }
    // The splitter is a member reused by every Create, so the fields hold only for this call.
    GCommandFields fields(m_fields, params);
    int accepted = 0;
    // The maker returns null only when it could not make the command; refusal of the parameters is
    // reported through accepted instead.
    GCommand* command = known->make(m_game, fields, accepted);
    if (!command) {
        SetError("Error creating class");
        return nullptr;
    }
    if (!accepted) return RejectCommand(command);
    NameCommand(command, name);
    return command;
}

// --- The room to show next, the level to continue with ---

int NextRoomToShow(const GLevelList& levels, int room, int stage, int level) {
    // With 3 levels in the stage, level 1 keeps the room because 2 < 3; after the last level of
    // the last stage, room 0 of 2 rooms gives room 1, and the last room gives itself again.
    if (level + 1 < levels.GetLevelCount(room, stage)) return room;
    if (stage + 1 < levels.GetStageCount(room)) return room;
    return room + 1 < levels.GetRoomCount() ? room + 1 : room;
}

std::string ContinueGameCommand(const GArray<GArray<GArray<GLevelProgress>>>& progress) {
    // Starts at 0,0,0, so an empty progress table gives "cmLoadLevel(0,0,0)".
    int last[3] = {0, 0, 0};
    for (uint32_t r = 0; r < progress.Count(); ++r)
        for (uint32_t s = 0; s < progress[r].Count(); ++s)
            for (uint32_t l = 0; l < progress[r][s].Count(); ++l) {
                // Levels are searched room by room, then stage by stage, so the first level not
                // done in that order is chosen.
                if (!progress[r][s][l].done) return LoadLevelText(int(r), int(s), int(l));
                last[0] = int(r), last[1] = int(s), last[2] = int(l);
            }
    return LoadLevelText(last[0], last[1], last[2]);
}

// --- Commands ---

GGameScreen* GGameCommand::GameScreen() const {
    return m_root ? m_root->GetGameScreen() : nullptr;
}

int GGameCommand::ShowDialog(const char* file) const {
    GShowDialogCommand show;
    // The dialog command runs at once here instead of being posted, and its Execute result is
    // returned.
    return show.SetParams(m_root, file) ? show.Execute() : 0;
}

int GTrophyCommand::Execute() { return ShowDialog(kTrophyDialog); }

int GLoadLevelCommand::Execute() {
    GGameScreen* screen = GameScreen();
    return screen ? screen->LoadLevel(Value(0), Value(1), Value(2), 0) : 0;
}

int GLoadResourcesCommand::SetParams(GGameInterface* root, const char* which) {
    m_which = which ? which : "";
    return SetParams(root);
}

int GLoadResourcesCommand::Execute() {
    if (!m_root) return 0;
    // Only an exact, case-sensitive "GAME" or "INTERFACE" loads anything; any other text returns
    // 0.
    if (m_which == "GAME") return m_root->LoadGameResources();
    if (m_which == "INTERFACE") return m_root->LoadInterfaceResources();
    return 0;
}

int GGameScreenCommand::Execute() {
    GDialogApplication* application = m_root ? m_root->GetApplication() : nullptr;
    if (!application) return 0;
    GGameScreen* screen = GameScreen();
    if (!screen) {
        // With nothrow, a failed allocation takes the same alert-and-exit path as a failed Create.
        screen = new (std::nothrow) GGameScreen;
        if (!screen || !screen->Create(m_root, GGameScreen::kFileName)) {
            // A screen that was allocated but not built is detached before it is deleted.
            if (screen) screen->Detach();
            delete screen;
            // No level can be played without it: the game ends.
            ShowAlert(kFailed);
            application->SetExitCode(exitcode::kNoGameScreen);
            application->Close();
            return 0;
        }
    }
    // The stack owns what it holds: the same dialog twice would be deleted
    // twice.
    for (int i = 0; i < application->GetDialogCount(); ++i)
        if (application->GetDialogAt(int16_t(i)) == screen) return 1;
    application->PushDialog(screen);
    return 1;
}

int GDeleteProfileCommand::Execute() {
    if (!m_root) return 0;
    m_root->GetProfile()->DeleteProfile();
    m_root->LoadClients();
    return 1;
}

int GFullscreenCommand::SetParams(GDialogApplication* application, const char* text) {
    m_application = application;
    // "1" turns full screen on; "1,0", "01" or a missing text turn it off, because the whole text
    // is compared.
    m_on = text && std::strcmp(text, "1") == 0;
    return application ? 1 : 0;
}

int GFullscreenCommand::Execute() {
    if (!m_application) return 0;
    m_application->SetFullScreen(m_on);
    return 1;
}

int GRestoreOptionsCommand::Execute() {
    GDialogApplication* application = m_root ? m_root->GetApplication() : nullptr;
    if (!application) return 0;
    const GProfile* profile = m_root->GetProfile();
    application->SetFullScreen(profile->fullScreen);
    m_root->EnableMusic(profile->MusicWanted());
    m_root->EnableSound(profile->SoundWanted());
    m_root->SetSoundVolume(profile->soundVolume);
    m_root->SetMusicVolume(profile->musicVolume);
    return 1;
}

int GRestartLevelCommand::Execute() {
    GGameScreen* screen = GameScreen();
    if (!screen) return 0;
    const GProfile* profile = m_root->GetProfile();
    return screen->LoadLevel(profile->room, profile->stage, profile->level, 1);
}

int GRelaxModeCommand::Execute() {
    GGameScreen* screen = GameScreen();
    if (!screen) return 0;
    // Relax mode is set before the first level is loaded, so that the load already sees it.
    screen->SetRelaxMode(1);
    return screen->LoadLevel(0, 0, 0, 0);
}

int GNextLevelCommand::Execute() {
    GGameScreen* screen = GameScreen();
    if (!screen) return 0;  // no level list to go by
    const GProfile* profile = m_root->GetProfile();
    const int room = NextRoomToShow(*screen->GetLevelList(), profile->room, profile->stage, profile->level);
    // The room is posted as its decimal text, e.g. "2".
    return m_root->PostCommand("cmShowRoom", std::to_string(room).c_str());
}

int GResetOptionsAfterGameOverCommand::Execute() {
    if (!m_root) return 0;
    GProfile* profile = m_root->GetProfile();
    // These are the game-over defaults; the result of Save is the command's result.
    profile->lives = 3;
    profile->beginScore = 0;
    profile->money = 500;
    return profile->Save();
}

int GContinueGameCommand::Execute() {
    if (!m_root) return 0;
    // PostCommandList's 0 becomes 1, and any other value becomes 0.
    return m_root->PostCommandList(ContinueGameCommand(m_root->GetProfile()->progress).c_str()) == 0;
}

int GSelectGameCommand::Execute() {
    if (!m_root) return 0;
    m_root->PostCommandList("cmCloseDialog(Store)");
    GProfile* profile = m_root->GetProfile();
    // Only a firstUse of exactly 1 shows the story; it is cleared and saved first, so the story is
    // shown once.
    if (profile->firstUse == 1) {
        profile->firstUse = 0;
        profile->Save();
        m_root->PostCommand("cmShowDialog", kStoryDialog);
    } else {
        m_root->PostCommand("cmNextLevel", nullptr);
    }
    return 1;
}

int GNewGameCommand::Execute() {
    if (!m_root) return 0;
    GProfile* profile = m_root->GetProfile();
    profile->NewGame();
    // The customers are read again after NewGame resets the profile, and before the new state is
    // saved.
    m_root->LoadClients();
    return profile->Save();
}

int GSetGameCommand::Execute() {
    GGameScreen* screen = GameScreen();
    if (!screen) return 0;
    // This only sets the flag on an existing screen; with no screen the command returns 0.
    screen->onTop = 1;
    return 1;
}

int GSubmitScoresCommand::Execute() {
    if (!m_root) return 0;
    m_root->SubmitScore();
    return 1;
}

int GClearResultsFameCommand::Execute() {
    if (!m_root) return 0;
    m_root->ClearHallOfFame();
    return 1;
}

#include "game/start/GGameApplication.h"

#include <sys/stat.h>

#include <cstdlib>
#include <new>
#include <string>

#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "game/app/GGameInterface.h"
#include "game/app/GGameScreen.h"
#include "game/start/GGameRegistrations.h"
#include "game/start/GScreenCommands.h"
#include "graphics/GSprite.h"
#include "gui/GCommandFactory.h"
#include "gui/GDialog.h"
#include "gui/controls/GInterfaceEditorView.h"

namespace {
// Runs a dialog file at once rather than through the queue; 1 when it
// stands.
int ShowDialogNow(GInterface* root, const char* file) {
    GShowDialogCommand show;
    return show.SetParams(root, file) && show.Execute() ? 1 : 0;
}

// True when the data folder holds something under the name, readable or not.
bool Exists(const std::string& name) {
    const std::string path = ResolvePath(name.c_str());
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool Is(const GString& text, const char* value) { return text == value; }
}  // namespace

GGameInterface* GGameApplication::GetGameInterface() const { return static_cast<GGameInterface*>(GetInterface()); }

int GGameApplication::OnInit() {
    RegisterGameClasses();
    GGameInterface* root = GGameInterface::Create(this);
    if (!root) return 0;
    root->SetInterfaceDir(kInterfaceDir);
    root->Setup(this, new (std::nothrow) GScreenCommandFactory);  // what failed inside was reported there
    root->GetProfile()->OpenProfiles();
    root->LoadClients();
    SetInterface(root);  // ours to delete from here on
    // ORBANTA_EDITOR=1: F12 attaches the interface editor to the top dialog.
    const char* editor = std::getenv("ORBANTA_EDITOR");
    if (editor && std::string(editor) == "1") {
        auto* view = new GInterfaceEditorView();
        view->Editor().SetDictionaryReloader([root] { root->LoadDictionaries(); });
        SetInterfaceEditor(view);
    }
    SetFrameStats(0);
    SetCursorImage(0);
    // A first dialog that is there but cannot be read or built ends the
    // start, which alerts and exits with code 1; a missing one leaves the
    // stack empty, and the first frame alerts and ends the game with code 1
    // in the same way.
    if (!ShowDialogNow(root, kFirstDialog) && Exists(std::string(kInterfaceDir) + kFirstDialog)) return 0;
    SetTitle("Orbanta");
    SetFrameInterval(kFrameInterval);
    return 1;
}

void GGameApplication::OnUpdate(int elapsed) {
    GDialogApplication::OnUpdate(elapsed);
    GGameInterface* root = GetGameInterface();
    if (!root) return;
    root->TickMusic();
    GSprite* pointer = root->GetGamePointer();
    if (pointer && pointer->visible) {
        int16_t x = 0, y = 0;
        GetMousePos(x, y);
        pointer->x = GFixed(x);
        pointer->y = GFixed(y);
    }
}

void GGameApplication::OnDisplayLost() {
    GGameInterface* root = GetGameInterface();
    if (!root) return;
    if (GHtmlLog* log = root->GetLog()) log->Error("The display was lost: the player is saved and the game ends.");
    root->GetProfile()->Save();
}

void GGameApplication::OnDeactivate() {
    GDialog* top = GetTopDialog();
    GGameInterface* root = GetGameInterface();
    if (root && top && Is(top->GetDialogName(), kGameScreenName)) {
        // A level is running: pause it under the in-game menu instead of
        // stopping the updates.
        ShowDialogNow(root, kInGameMenu);
        return;
    }
    GDialogApplication::OnDeactivate();
}

void GGameApplication::OnTopDialogChanged(GDialog* top) {
    if (!top) return;
    GGameInterface* root = GetGameInterface();
    GGameScreen* gameScreen = root ? root->GetGameScreen() : nullptr;
    int16_t x = 0, y = 0;
    if (gameScreen && top == gameScreen) {
        SetCursorVisible(0, 0);
        ShowFieldCursor(1);
        GetMousePos(x, y);
        top->OnMouseMove(x, y);
    } else {
        if (gameScreen) ShowFieldCursor(0);
        SetCursorVisible(1, 0);
        GetMousePos(x, y);
        // The move to (-1, -1) first clears a hover look kept from before the
        // dialog was covered.
        top->OnMouseMove(-1, -1);
        top->ReservedB(-1, -1);
        top->OnMouseMove(x, y);
        top->ReservedB(x, y);
    }
    GDialogApplication::OnTopDialogChanged(top);
    if (gameScreen) SetGameScreenOnTop(top == gameScreen ? 1 : 0);
    FollowTopDialogMusic(top);
}

void GGameApplication::ShowFieldCursor(int show) {
    GGameInterface* root = GetGameInterface();
    if (auto* screen = root ? root->GetGameScreen() : nullptr)
        screen->SetCursorActive(show);
}

void GGameApplication::SetGameScreenOnTop(int onTop) {
    GGameInterface* root = GetGameInterface();
    if (auto* screen = root ? root->GetGameScreen() : nullptr) screen->onTop = onTop;
}

void GGameApplication::FollowTopDialogMusic(GDialog* top) {
    GGameInterface* root = GetGameInterface();
    if (!root || !root->IsMusicEnabled()) return;
    const GString file = top->GetConfigFileName();
    const GString previous = GetLastTopDialogName();
    if (Is(file, "intro.xml")) return;
    // Help and statistics over a running level keep its music.
    if (Is(previous, kGameScreenName) &&
        (Is(file, "help.xml") || Is(file, "statistic.xml") || Is(file, "tutorial_first_level.xml")))
        return;
    if (Is(previous, "TFirstLevelAlert") && Is(file, "help.xml")) return;
    const bool game = root->GetGameScreen() && top == root->GetGameScreen();
    const int wanted = game ? GGameInterface::kMusicGame : GGameInterface::kMusicInterface;
    if (root->GetMusicEvent() != wanted) root->PlayMusic(wanted, 1);
}

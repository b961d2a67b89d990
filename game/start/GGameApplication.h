#pragma once
// The game's application object: the dialog-stack application over the
// game's GUI root. Start-up registers the dialog classes, builds and sets up
// the root over the interface folder "800x600\INTERFACE\", opens the
// profiles and the customers, and shows the intro dialog at once. Each
// frame it advances the music fades and moves the game's own pointer; when
// the top dialog changes it switches the pointer and the music; losing the
// window in a running level opens the in-game menu.
#include "gui/GDialogApplication.h"

class GGameInterface;

class GGameApplication : public GDialogApplication {
public:
    static constexpr const char* kInterfaceDir = "800x600\\INTERFACE\\";
    // The dialog on the stack when start-up ends.
    static constexpr const char* kFirstDialog = "intro.xml";
    static constexpr const char* kInGameMenu = "local_menu.xml";
    // The game screen's dialog name.
    static constexpr const char* kGameScreenName = "MainForm";
    static constexpr int kFrameInterval = 30;

    // 1, also when there is no first dialog (the stack stays empty) and
    // when a piece of the content could not be set up (the set-up has shown
    // why); 0 when the GUI root cannot be made, and when the first dialog is
    // there but cannot be read or built (the builder has logged why), so
    // that the start alerts and ends with exit code 1.
    int OnInit() override;
    void OnExit() override {}
    // Saves the player, with a line in the log.
    void OnDisplayLost() override;
    void OnUpdate(int elapsed) override;
    void OnKeyDown(int key) override { GDialogApplication::OnKeyDown(key); }
    void OnDeactivate() override;
    void OnTopDialogChanged(GDialog* top) override;

    GGameInterface* GetGameInterface() const;
    // The name of the dialog that was on top before the current change.
    GString GetLastTopDialogName() const { return LastTopName(); }

protected:
    // The game field's own pointer and the game screen's on-top flag;
    // nothing before the game screen exists.
    virtual void ShowFieldCursor(int show);
    virtual void SetGameScreenOnTop(int onTop);

private:
    void FollowTopDialogMusic(GDialog* top);
};

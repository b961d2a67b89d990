#pragma once
// The game's command factory and its commands. Command texts such as
// "cmDisappearDialog;cmLoadLevel(0,0,0)" name the framework's commands or
// these; the factory asks the framework's factory first. Each command keeps
// the game's GUI root and its parameters and does its work when the invoker
// runs it on a later frame.
//
// Integer parameters are the comma-separated fields read as decimal
// numbers; a command whose field is not there is refused with
// "Invalid parameter".
//
// The commands that open the screens' own dialogs are made a layer up, by
// the start-up's factory (game/start/GScreenCommands.h), which asks this one
// first.
#include <string>

#include "core/GArray.h"
#include "core/GCharHelpers.h"
#include "gui/GCommand.h"
#include "gui/GCommandFactory.h"
#include "gui/GCommandList.h"

class GGameInterface;
class GGameScreen;
class GLevelList;
struct GLevelProgress;

// The parameter text of one command, split at ','.
class GCommandFields {
public:
    GCommandFields(GStringSplitter& splitter, const char* text) : m_splitter(splitter), m_text(text) {
        splitter.Split(text);
    }
    // Field i as text; null when the text has no such field.
    const char* Text(int i) { return m_splitter.GetField(i, m_text); }
    const char* WholeText() const { return m_text; }
    // The first n fields as integers; false when one is not there.
    template <int N>
    bool Ints(int (&out)[N]) {
        for (int i = 0; i < N; ++i) {
            const char* field = Text(i);
            if (!field) return false;
            out[i] = StrToInt(field);
        }
        return true;
    }

private:
    GStringSplitter& m_splitter;
    const char* m_text;
};

class GGameCommandFactory : public GCommandFactory {
public:
    void SetInterface(GInterface* root) override;
    GCommand* Create(const char* name, const char* params) override;

    // A command name and how its command is made from the parameter fields;
    // accepted is 0 when the command refused them.
    using Maker = GCommand* (*)(GGameInterface* root, GCommandFields& fields, int& accepted);
    struct Entry {
        const char* name;
        Maker make;
    };
    // Makers of a command without parameters and of one with N integers.
    template <class Command>
    static GCommand* Plain(GGameInterface* root, GCommandFields&, int& accepted) {
        return MakeCommand<Command>(accepted, [&](Command& c) { return c.SetParams(root); });
    }
    template <class Command, int N>
    static GCommand* WithInts(GGameInterface* root, GCommandFields& fields, int& accepted) {
        int values[N] = {};
        const bool present = fields.Ints(values);
        return MakeCommand<Command>(accepted, [&](Command& c) { return present && c.SetParams(root, values); });
    }

protected:
    // The command made before when there is one, or null when its name was
    // known but it was refused; else the command of the table's entry of
    // that name ("Class not declared" when none has it).
    template <size_t N>
    GCommand* OrFromTable(GCommand* made, const Entry (&table)[N], const char* name, const char* params) {
        return OrFromTable(made, table, table + N, name, params);
    }
    GCommand* OrFromTable(GCommand* made, const Entry* begin, const Entry* end, const char* name,
                          const char* params);

private:
    GGameInterface* m_game = nullptr;
    GStringSplitter m_fields{','};
};

// --- The room to show after a level, and the level to continue with ---

// The room of the level after (room, stage, level): the same room while it
// has a later level or stage, else the next room, and the last room again
// after the last level.
int NextRoomToShow(const GLevelList& levels, int room, int stage, int level);
// "cmLoadLevel(r,s,l)" for the first level not done, the last level when all
// are done, and the first level when there is no progress at all.
std::string ContinueGameCommand(const GArray<GArray<GArray<GLevelProgress>>>& progress);

// --- Commands ---

// Every game command keeps the game's GUI root; a missing root is refused.
class GGameCommand : public GCommand {
public:
    virtual int SetParams(GGameInterface* root) {
        m_root = root;
        return root ? 1 : 0;
    }

protected:
    // The game screen when one has been made, else null.
    GGameScreen* GameScreen() const;
    // Builds the dialog file and pushes it on the stack; 0 when it cannot be
    // built.
    int ShowDialog(const char* file) const;

    GGameInterface* m_root = nullptr;
};

// A game command with integer parameters.
template <int N>
class GGameIntCommand : public GGameCommand {
public:
    using GGameCommand::SetParams;
    int SetParams(GGameInterface* root, const int (&values)[N]) {
        for (int i = 0; i < N; ++i) m_values[i] = values[i];
        return SetParams(root);
    }
    int Value(int i) const { return m_values[i]; }

protected:
    int m_values[N] = {};
};

// Opens "trophy_received.xml"; the trophy number is kept but not used.
class GTrophyCommand : public GGameIntCommand<1> {
public:
    int Execute() override;
};

// Loads room, stage, level on the game screen.
class GLoadLevelCommand : public GGameIntCommand<3> {
public:
    int Execute() override;
};

// "GAME" or "INTERFACE": reloads that bitmap set.
class GLoadResourcesCommand : public GGameCommand {
public:
    using GGameCommand::SetParams;
    int SetParams(GGameInterface* root, const char* which);
    int Execute() override;
    const std::string& Which() const { return m_which; }

private:
    std::string m_which;
};

// Builds the game screen once and puts it on the stack; a screen already
// on the stack stays where it is. A screen that cannot be built ends the
// game after an alert, with the exit code that says so.
class GGameScreenCommand : public GGameCommand {
public:
    static constexpr const char* kFailed = "Failed to create game!";
    int Execute() override;
};

class GDeleteProfileCommand : public GGameCommand {
public:
    int Execute() override;
};

// Full screen on for the parameter text "1" exactly, off for any other.
class GFullscreenCommand : public GCommand {
public:
    int SetParams(GDialogApplication* application, const char* text);
    int Execute() override;
    int IsOn() const { return m_on; }

private:
    GDialogApplication* m_application = nullptr;
    int m_on = 0;
};

// The profile's screen, music and sound options applied.
class GRestoreOptionsCommand : public GGameCommand {
public:
    int Execute() override;
};

// The player's current level again on the game screen.
class GRestartLevelCommand : public GGameCommand {
public:
    int Execute() override;
};

// The first level on the game screen.
class GRelaxModeCommand : public GGameCommand {
public:
    int Execute() override;
};

// Posts cmShowRoom with the room to show after the current level.
class GNextLevelCommand : public GGameCommand {
public:
    int Execute() override;
};

// Three lives, no begin score and 500 in money, saved.
class GResetOptionsAfterGameOverCommand : public GGameCommand {
public:
    int Execute() override;
};

// Posts cmLoadLevel for the level to continue with.
class GContinueGameCommand : public GGameCommand {
public:
    int Execute() override;
};

// Closes the store; a new player sees the story first, others go on to the
// next room.
class GSelectGameCommand : public GGameCommand {
public:
    int Execute() override;
};

class GNewGameCommand : public GGameCommand {
public:
    int Execute() override;
};

// Marks the game screen as the one on top.
class GSetGameCommand : public GGameCommand {
public:
    int Execute() override;
};

class GSubmitScoresCommand : public GGameCommand {
public:
    int Execute() override;
};

class GClearResultsFameCommand : public GGameCommand {
public:
    int Execute() override;
};

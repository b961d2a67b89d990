#pragma once
// The game's whole command factory: the framework's and the game's commands
// (GGameCommandFactory, asked first), then the commands that open the
// screens' own dialogs, which only this layer, above the screens, can make.
#include <string>

#include "game/app/GGameCommands.h"

class GScreenCommandFactory : public GGameCommandFactory {
public:
    GCommand* Create(const char* name, const char* params) override;
};

// Opens "room.xml" for the room.
class GShowRoomCommand : public GGameIntCommand<1> {
public:
    int Execute() override;
};

// Opens "workshop_boxes.xml" for the number.
class GWorkshopBoxesCommand : public GGameIntCommand<1> {
public:
    int Execute() override;
};

// Opens "zoom.xml" from one screen to another; the second name is needed.
class GZoomToCommand : public GGameCommand {
public:
    using GGameCommand::SetParams;
    int SetParams(GGameInterface* root, const char* from, const char* to);
    int Execute() override;
    const std::string& From() const { return m_from; }
    const std::string& To() const { return m_to; }

private:
    std::string m_from, m_to;
};

// Opens "store.xml".
class GShowStoreCommand : public GGameCommand {
public:
    int Execute() override;
};

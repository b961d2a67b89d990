/*
 * Makes the screen-opening commands by name and runs them. Create asks GGameCommandFactory first
 * and falls back to the kScreenCommands table. Each command's Execute builds its dialog from a
 * dialog file and pushes it on the root's application. A dialog whose Create fails is detached and
 * deleted, and the application is told which file failed. Every Execute returns 0 when there is no
 * root, no application, no memory or no built dialog.
 */
#include "game/start/GScreenCommands.h"

#include <new>

#include "game/app/GGameInterface.h"
#include "game/screens/GRoomScreen.h"
#include "game/screens/GStoreScreens.h"
#include "game/screens/GZoom.h"
#include "gui/GDialogApplication.h"

namespace {
constexpr const char* kRoomDialog = "room.xml";
constexpr const char* kWorkshopBoxesDialog = "workshop_boxes.xml";
constexpr const char* kStoreDialog = "store.xml";

GCommand* ZoomTo(GGameInterface* root, GCommandFields& fields, int& accepted) {
    // A missing first name becomes empty. Both names are copied into strings that outlive the
    // lambda, so the pointers handed to SetParams stay valid during the call.
    const std::string from = fields.Text(0) ? fields.Text(0) : "";
    const char* second = fields.Text(1);
    const std::string to = second ? second : "";
    return GCommandFactory::MakeCommand<GZoomToCommand>(
        accepted, [&](GZoomToCommand& c) { return c.SetParams(root, from.c_str(), to.c_str()); });
}

// In the order the names are compared, after the game's own.
const GGameCommandFactory::Entry kScreenCommands[] = {
    {"cmShowRoom", GGameCommandFactory::WithInts<GShowRoomCommand, 1>},
    {"cmWorkshopBoxes", GGameCommandFactory::WithInts<GWorkshopBoxesCommand, 1>},
    {"cmZoomTo", ZoomTo},
    {"cmShowStore", GGameCommandFactory::Plain<GShowStoreCommand>},
};
}  // namespace

GCommand* GScreenCommandFactory::Create(const char* name, const char* params) {
    // The table is consulted only after the game's own factory, so a name both know is made by
    // GGameCommandFactory.
    return OrFromTable(GGameCommandFactory::Create(name, params), kScreenCommands, name, params);
}

namespace {
// Builds the dialog file into a new dialog of the class (its Create takes
// the root, the file and the arguments) and pushes it; a dialog that cannot
// be built is deleted. As any dialog shown, the commands wait while it
// comes in.
template <class Dialog, class... Args>
int PushGameDialog(GGameInterface* root, const char* file, Args... args) {
    GDialogApplication* application = root ? root->GetApplication() : nullptr;
    if (!application) return 0;
    auto* dialog = new (std::nothrow) Dialog;
    if (!dialog) return 0;
    // Detach runs before delete so that a half-built dialog is cut loose from the framework before
    // it is destroyed.
    if (!dialog->Create(root, file, args...)) {
        dialog->Detach();
        delete dialog;
        application->DialogFailed(file);
        return 0;
    }
    application->PushDialog(dialog);
    // While the pushed dialog is still appearing, only high-priority commands pass, so the queued
    // commands wait for it.
    if (dialog->IsAppear() && root->GetCommandInvoker())
        root->GetCommandInvoker()->EnablePriorityFilter(GCommand::kHighPriority);
    return 1;
}
}  // namespace

int GShowRoomCommand::Execute() { return PushGameDialog<GRoomDialog>(m_root, kRoomDialog, Value(0)); }

int GWorkshopBoxesCommand::Execute() {
    return PushGameDialog<GWorkshopBoxesDialog>(m_root, kWorkshopBoxesDialog, Value(0));
}

int GShowStoreCommand::Execute() { return PushGameDialog<GStoreDialog>(m_root, kStoreDialog); }

int GZoomToCommand::SetParams(GGameInterface* root, const char* from, const char* to) {
    m_from = from ? from : "";
    m_to = to ? to : "";
    // Null names become empty. An empty target refuses the command, and then the base
    // SetParams(root) is never called because of the short-circuit.
    return !m_to.empty() && SetParams(root);
}

int GZoomToCommand::Execute() {
    GDialogApplication* application = m_root ? m_root->GetApplication() : nullptr;
    if (!application) return 0;
    auto* zoom = new (std::nothrow) GZoomDialog;
    if (!zoom) return 0;
    if (!zoom->Create(m_root, GZoomDialog::kFileName, m_from.c_str(), m_to.c_str())) {
        zoom->Detach();
        delete zoom;
        application->DialogFailed(GZoomDialog::kFileName);
        return 0;
    }
    // Unlike PushGameDialog, this path enables no priority filter after the push.
    application->PushDialog(zoom);
    return 1;
}

/*
 * Turns a command name and its comma-separated parameter text into a configured framework command,
 * and implements what each of those commands does when the invoker runs it. Create looks the name
 * up in a fixed table, builds a context of the interface root, its dialog application, its invoker
 * and the first parameter, and lets the table entry allocate the command and set its parameters. A
 * command whose parameters are refused is deleted and the error text says why.
 */
#include "gui/GCommandFactory.h"

#include <cstring>
#include <new>

#include "core/GCharHelpers.h"
#include "core/GFiles.h"
#include "gui/GDialog.h"
#include "gui/GDialogApplication.h"
#include "gui/GInterface.h"

void GCommandFactory::NameCommand(GCommand* command, const char* name) {
    if (command && name) command->SetName(name);
}

GCommand* GCommandFactory::RejectCommand(GCommand* command) {
    SetError("Invalid parameter");
    delete command;
    return nullptr;
}

const char* GCommandFactory::FirstParam(const char* params) {
    return m_params.GetField(0, params);
}

namespace {

// What a command's parameters are set from.
struct MakeContext {
    GInterface* root;
    GDialogApplication* application;
    GCommandInvoker* invoker;
    // Comes from FirstParam, so it may be null even for a command that needs it.
    const char* first;  // the first parameter, or null
};

// Every command the framework knows: its name and how it is made.
struct Known {
    const char* name;
    GCommand* (*make)(const MakeContext& c, int& accepted);
};
// Each maker returns the command even when it refused its parameters; Create deletes it then.
const Known kKnown[] = {
    {"cmClose",
     [](const MakeContext& c, int& ok) { return GCommandFactory::MakeCommand<GCloseCommand>(ok, [&](auto& m) { return m.SetParams(c.application); }); }},
    {"cmEmpty", [](const MakeContext&, int& ok) { return GCommandFactory::MakeCommand<GEmptyCommand>(ok, [](auto&) { return 1; }); }},
    {"cmCloseDialog",
     [](const MakeContext& c, int& ok) {
         return GCommandFactory::MakeCommand<GCloseDialogCommand>(ok, [&](auto& m) { return m.SetTarget(c.application, c.first); });
     }},
    {"cmCloseTop",
     [](const MakeContext& c, int& ok) {
         // A null name makes the command act on whatever dialog is on top when it runs.
         return GCommandFactory::MakeCommand<GCloseTopCommand>(ok, [&](auto& m) { return m.SetTarget(c.application, nullptr); });
     }},
    {"cmShowDialog",
     [](const MakeContext& c, int& ok) {
         return GCommandFactory::MakeCommand<GShowDialogCommand>(ok, [&](auto& m) { return m.SetParams(c.root, c.first); });
     }},
    {"cmDisappearDialog",
     [](const MakeContext& c, int& ok) {
         return GCommandFactory::MakeCommand<GDisappearDialogCommand>(ok, [&](auto& m) { return m.SetParams(c.root, c.first); });
     }},
    {"cmWaitEndState",
     [](const MakeContext& c, int& ok) {
         // The first parameter read by StrToInt, or kHighPriority without one, the level the show
         // and disappear commands lock input at.
         const int threshold = c.first ? StrToInt(c.first) : GCommand::kHighPriority;
         return GCommandFactory::MakeCommand<GWaitEndStateCommand>(ok, [&](auto& m) { return m.SetParams(c.invoker, threshold); });
     }},
    {"cmCancelWait",
     [](const MakeContext& c, int& ok) {
         return GCommandFactory::MakeCommand<GCancelWaitCommand>(ok, [&](auto& m) { return m.SetParams(c.invoker); });
     }},
    {"cmRepaintTopDialog",
     [](const MakeContext& c, int& ok) {
         return GCommandFactory::MakeCommand<GRepaintTopDialogCommand>(ok, [&](auto& m) { return m.SetTarget(c.application, nullptr); });
     }},
    {"cmUnLock",
     [](const MakeContext& c, int& ok) { return GCommandFactory::MakeCommand<GUnLockCommand>(ok, [&](auto& m) { return m.SetParams(c.root); }); }},
    {"cmChangeSkin",
     [](const MakeContext& c, int& ok) {
         return GCommandFactory::MakeCommand<GChangeSkinCommand>(ok, [&](auto& m) { return m.SetParams(c.application); });
     }},
};
}  // namespace

GCommand* GCommandFactory::Create(const char* name, const char* params) {
    ClearError();
    // The split comes before the lookup so FirstParam reads this call's parameters, not the
    // previous call's.
    m_params.Split(params);
    const Known* known = nullptr;
    for (const Known& k : kKnown)
        if (name && std::strcmp(name, k.name) == 0) known = &k;
    if (!known) {
        SetError("Class not declared");
        return nullptr;
    }
    // Without a root the application and invoker are null, so every command needing them refuses
    // its parameters with "Invalid parameter"; only cmEmpty and cmUnLock still succeed.
    const MakeContext context{m_root, m_root ? m_root->GetApplication() : nullptr,
                              m_root ? m_root->GetCommandInvoker() : nullptr, FirstParam(params)};
    int accepted = 0;
    GCommand* command = known->make(context, accepted);
    // Null here means the allocation failed.
    if (!command) {
        SetError("Error creating class");
        return nullptr;
    }
    if (!accepted) return RejectCommand(command);
    // The command takes the table name, which GetName and the default description then report.
    NameCommand(command, name);
    ClearError();
    return command;
}

// --- Dialog commands ---

int GDialogCommand::SetTarget(GDialogApplication* application, const char* dialogName) {
    if (!application) return 0;
    m_application = application;
    // A null name is kept as "", which selects the top dialog.
    m_dialogName = dialogName ? dialogName : "";
    return 1;
}

GDialog* GDialogCommand::GetTargetDialog() const {
    if (!m_application) return nullptr;
    // A named dialog no longer on the stack gives null, and the dialog commands then return 0.
    return m_dialogName.empty() ? m_application->GetTopDialog() : m_application->FindDialogByName(m_dialogName.c_str());
}

int GCloseTopCommand::Execute() {
    GDialog* top = m_application ? m_application->GetTopDialog() : nullptr;
    if (!top) return 0;
    // Only marks the top dialog; unlike cmCloseDialog it never pops the stack.
    top->SetCanDelete();
    return 1;
}

int GCloseDialogCommand::Execute() {
    GDialog* dialog = GetTargetDialog();
    if (!dialog) return 0;
    if (!m_dialogName.empty()) {
        dialog->SetCanDelete();  // the next update removes it
        return 1;
    }
    if (!dialog->IsCanDelete()) dialog->SetCanDelete();
    // Popping never removes the last dialog: the next frame sweeps it like
    // any closed dialog, and the empty stack then ends the application.
    if (m_application->GetDialogCount() > 1) m_application->PopDialog();
    return 1;
}

int GRepaintTopDialogCommand::Execute() {
    GDialog* top = m_application ? m_application->GetTopDialog() : nullptr;
    if (!top) return 0;
    top->RepaintDirty(0);
    return 1;
}

int GDisappearDialogCommand::SetParams(GInterface* root, const char* dialogName) {
    if (!root) return 0;
    m_root = root;
    return SetTarget(root->GetApplication(), dialogName);
}

int GDisappearDialogCommand::Execute() {
    GDialog* dialog = GetTargetDialog();
    // A dialog already closing or disappearing is left alone, so repeating the command does not
    // restart its disappearing.
    if (!dialog || dialog->IsCanDelete() || dialog->IsDisappear()) return 0;
    dialog->SetDisappear();
    // The lock is applied only when the dialog reports disappearing after SetDisappear; then only
    // commands of kHighPriority, such as cmCancelWait, cmUnLock, cmClose and cmRepaintTopDialog,
    // pass.
    if (dialog->IsDisappear() && m_root && m_root->GetCommandInvoker())
        m_root->GetCommandInvoker()->EnablePriorityFilter(kHighPriority);
    return 1;
}

// --- Other commands ---

int GCloseCommand::SetParams(GDialogApplication* application) {
    m_application = application;
    return application ? 1 : 0;
}

int GCloseCommand::Execute() {
    if (!m_application) return 0;
    m_application->Close();
    return 1;
}

int GShowDialogCommand::SetParams(GInterface* root, const char* fileName) {
    // A null or empty file name is refused, so cmShowDialog without a parameter fails with
    // "Invalid parameter".
    if (!root || !fileName || !*fileName) return 0;
    m_root = root;
    m_fileName = fileName;
    return 1;
}

int GShowDialogCommand::Execute() { return Show(false); }

int GShowDialogCommand::ExecuteWithControls() { return Show(true); }

int GShowDialogCommand::Show(bool handControls) {
    GDialogApplication* application = m_root ? m_root->GetApplication() : nullptr;
    if (!application) return 0;
    // The dialog is owned here until PushDialog, and on failure it is detached and deleted.
    GDialog* dialog = new (std::nothrow) GDialog;
    if (!dialog) return 0;
    GControlCollection* controls = nullptr;
    int made = 0;
    if (handControls) {
        controls = dialog->CreateAndGetControls(m_root, m_fileName.c_str());
        made = controls != nullptr;
    } else {
        made = dialog->Create(m_root, m_fileName.c_str());
    }
    if (!made) {
        dialog->Detach();
        delete dialog;
        // The application learns which file failed after the half-made dialog is gone.
        application->DialogFailed(m_fileName.c_str());
        return 0;
    }
    if (handControls) OnControlsCreated(controls);
    application->PushDialog(dialog);
    // m_root is non-null here, since the application came from it; an appearing dialog holds
    // lower-priority commands until cmUnLock or cmCancelWait turns the filter off.
    if (dialog->IsAppear() && m_root->GetCommandInvoker())
        m_root->GetCommandInvoker()->EnablePriorityFilter(kHighPriority);
    return 1;
}

int GWaitEndStateCommand::SetParams(GCommandInvoker* invoker, int threshold) {
    m_invoker = invoker;
    m_threshold = threshold;
    return invoker ? 1 : 0;
}

int GWaitEndStateCommand::Execute() {
    if (!m_invoker) return 0;
    // With a threshold above kHighPriority even cmCancelWait and cmUnLock, whose priority is
    // kHighPriority, are held back.
    m_invoker->EnablePriorityFilter(m_threshold);
    return 1;
}

int GCancelWaitCommand::SetParams(GCommandInvoker* invoker) {
    m_invoker = invoker;
    return invoker ? 1 : 0;
}

int GCancelWaitCommand::Execute() {
    if (!m_invoker) return 0;
    m_invoker->DisablePriorityFilter();
    return 1;
}

int GUnLockCommand::SetParams(GInterface* root) {
    m_root = root;
    // Always accepted, even with a null root; Execute then does nothing but still returns 1.
    return 1;
}

int GUnLockCommand::Execute() {
    if (m_root && m_root->GetCommandInvoker()) m_root->GetCommandInvoker()->DisablePriorityFilter();
    return 1;
}

int GChangeSkinCommand::SetParams(GDialogApplication* application) {
    m_application = application;
    return application ? 1 : 0;
}

// Returns what ReinitDialogs reports, or 0 without an application.
int GChangeSkinCommand::Execute() { return m_application ? m_application->ReinitDialogs() : 0; }

int GEmptyCommand::Execute() {
    ShowAlert("PREVED! GEmptyCommand executed!");
    return 1;
}

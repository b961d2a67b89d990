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
GDialogApplication* ApplicationOf(GInterface* root) { return root ? root->GetApplication() : nullptr; }
GCommandInvoker* InvokerOf(GInterface* root) { return root ? root->GetCommandInvoker() : nullptr; }

enum class Kind {
    Close, Empty, CloseDialog, CloseTop, ShowDialog, DisappearDialog, WaitEndState, CancelWait, RepaintTopDialog,
    UnLock, ChangeSkin
};
// A new command of the class with its parameters set; accepted tells
// whether it took them.
template <class Command, class SetParams>
GCommand* Make(int& accepted, SetParams set) {
    Command* command = new (std::nothrow) Command;
    accepted = command ? set(*command) : 0;
    return command;
}

struct Known {
    const char* name;
    Kind kind;
};
const Known kKnown[] = {
    {"cmClose", Kind::Close},
    {"cmEmpty", Kind::Empty},
    {"cmCloseDialog", Kind::CloseDialog},
    {"cmCloseTop", Kind::CloseTop},
    {"cmShowDialog", Kind::ShowDialog},
    {"cmDisappearDialog", Kind::DisappearDialog},
    {"cmWaitEndState", Kind::WaitEndState},
    {"cmCancelWait", Kind::CancelWait},
    {"cmRepaintTopDialog", Kind::RepaintTopDialog},
    {"cmUnLock", Kind::UnLock},
    {"cmChangeSkin", Kind::ChangeSkin},
};
}  // namespace

GCommand* GCommandFactory::Create(const char* name, const char* params) {
    ClearError();
    m_params.Split(params);
    const Known* known = nullptr;
    for (const Known& k : kKnown)
        if (name && std::strcmp(name, k.name) == 0) known = &k;
    if (!known) {
        SetError("Class not declared");
        return nullptr;
    }

    const char* first = FirstParam(params);
    GDialogApplication* application = ApplicationOf(m_root);
    GCommandInvoker* invoker = InvokerOf(m_root);
    int accepted = 0;
    GCommand* command = nullptr;
    switch (known->kind) {
        case Kind::Close:
            command = Make<GCloseCommand>(accepted, [&](auto& c) { return c.SetParams(application); });
            break;
        case Kind::Empty: command = Make<GEmptyCommand>(accepted, [](auto&) { return 1; }); break;
        case Kind::CloseDialog:
            command = Make<GCloseDialogCommand>(accepted, [&](auto& c) { return c.SetTarget(application, first); });
            break;
        case Kind::CloseTop:
            command = Make<GCloseTopCommand>(accepted, [&](auto& c) { return c.SetTarget(application, nullptr); });
            break;
        case Kind::ShowDialog:
            command = Make<GShowDialogCommand>(accepted, [&](auto& c) { return c.SetParams(m_root, first); });
            break;
        case Kind::DisappearDialog:
            command = Make<GDisappearDialogCommand>(accepted, [&](auto& c) { return c.SetParams(m_root, first); });
            break;
        case Kind::WaitEndState: {
            const int threshold = first ? StrToInt(first) : GCommand::kHighPriority;
            command = Make<GWaitEndStateCommand>(accepted, [&](auto& c) { return c.SetParams(invoker, threshold); });
            break;
        }
        case Kind::CancelWait:
            command = Make<GCancelWaitCommand>(accepted, [&](auto& c) { return c.SetParams(invoker); });
            break;
        case Kind::RepaintTopDialog:
            command =
                Make<GRepaintTopDialogCommand>(accepted, [&](auto& c) { return c.SetTarget(application, nullptr); });
            break;
        case Kind::UnLock:
            command = Make<GUnLockCommand>(accepted, [&](auto& c) { return c.SetParams(m_root); });
            break;
        case Kind::ChangeSkin:
            command = Make<GChangeSkinCommand>(accepted, [&](auto& c) { return c.SetParams(application); });
            break;
    }
    if (!command) {
        SetError("Error creating class");
        return nullptr;
    }
    if (!accepted) return RejectCommand(command);
    NameCommand(command, name);
    ClearError();
    return command;
}

// --- Dialog commands ---

int GDialogCommand::SetTarget(GDialogApplication* application, const char* dialogName) {
    if (!application) return 0;
    m_application = application;
    m_dialogName = dialogName ? dialogName : "";
    return 1;
}

GDialog* GDialogCommand::GetTargetDialog() const {
    if (!m_application) return nullptr;
    return m_dialogName.empty() ? m_application->GetTopDialog() : m_application->FindDialogByName(m_dialogName.c_str());
}

int GCloseTopCommand::Execute() {
    GDialog* top = m_application ? m_application->GetTopDialog() : nullptr;
    if (!top) return 0;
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
    if (!dialog || dialog->IsCanDelete() || dialog->IsDisappear()) return 0;
    dialog->SetDisappear();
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
        return 0;
    }
    if (handControls) OnControlsCreated(controls);
    application->PushDialog(dialog);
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

int GChangeSkinCommand::Execute() { return m_application ? m_application->ReinitDialogs() : 0; }

int GEmptyCommand::Execute() {
    ShowAlert("PREVED! GEmptyCommand executed!");
    return 1;
}

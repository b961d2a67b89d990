#pragma once
// The framework's command factory and its eleven commands, which act on the
// dialog stack, the priority filter and the application window. The game's
// factory derives from this one, asks it first and makes its own commands
// for the names it does not know.
#include <new>
#include <string>

#include "gui/GCommand.h"
#include "gui/GCommandList.h"

class GControlCollection;
class GDialog;
class GDialogApplication;
class GInterface;

class GCommandFactory {
public:
    GCommandFactory() = default;
    virtual ~GCommandFactory() = default;
    GCommandFactory(const GCommandFactory&) = delete;
    GCommandFactory& operator=(const GCommandFactory&) = delete;

    virtual void SetInterface(GInterface* root) { m_root = root; }
    // A new command, or null with the error text set ("Class not declared",
    // "Error creating class", "Invalid parameter").
    virtual GCommand* Create(const char* name, const char* params);

    const char* GetError() const { return m_error.c_str(); }
    void ClearError() { m_error.clear(); }
    void SetError(const char* text) { m_error = text ? text : ""; }
    // Gives a made command its name; nothing when either is null.
    static void NameCommand(GCommand* command, const char* name);
    // Error "Invalid parameter"; deletes the command; null.
    GCommand* RejectCommand(GCommand* command);
    // A new command of the class with its parameters set by set(command);
    // accepted tells whether it took them. Null when it cannot be made.
    template <class Command, class SetParams>
    static GCommand* MakeCommand(int& accepted, SetParams set) {
        Command* command = new (std::nothrow) Command;
        accepted = command ? set(*command) : 0;
        return command;
    }

protected:
    GInterface* GetInterface() const { return m_root; }
    // The first parameter of the text last split, or null when there is none
    // (an empty text has none).
    const char* FirstParam(const char* params);

private:
    GInterface* m_root = nullptr;
    GStringSplitter m_params{','};
    std::string m_error;
};

// Commands that act on a dialog of the stack: the one of that name, or the
// top dialog when the name is empty. The dialog is looked up when the
// command runs.
class GDialogCommand : public GCommand {
public:
    // 0 without an application.
    virtual int SetTarget(GDialogApplication* application, const char* dialogName);
    virtual GDialog* GetTargetDialog() const;

protected:
    GDialogApplication* m_application = nullptr;
    std::string m_dialogName;
};

class GCloseTopCommand : public GDialogCommand {
public:
    int Execute() override;
};

class GCloseDialogCommand : public GDialogCommand {
public:
    int Execute() override;
};

class GRepaintTopDialogCommand : public GDialogCommand {
public:
    int Execute() override;
    int GetPriority() const override { return kHighPriority; }
};

class GDisappearDialogCommand : public GDialogCommand {
public:
    virtual int SetParams(GInterface* root, const char* dialogName);
    int Execute() override;

private:
    GInterface* m_root = nullptr;
};

class GCloseCommand : public GCommand {
public:
    virtual int SetParams(GDialogApplication* application);
    int Execute() override;
    int GetPriority() const override { return kHighPriority; }

private:
    GDialogApplication* m_application = nullptr;
};

class GShowDialogCommand : public GCommand {
public:
    // 0 without a root or with an empty file name.
    virtual int SetParams(GInterface* root, const char* fileName);
    int Execute() override;
    // The older way to show the dialog: it is made through
    // GDialog::CreateAndGetControls and its controls are handed to
    // OnControlsCreated before it goes on the stack. Otherwise as Execute.
    virtual int ExecuteWithControls();
    const std::string& FileName() const { return m_fileName; }

protected:
    // Nothing in the base.
    virtual void OnControlsCreated(GControlCollection* controls) { (void)controls; }

private:
    int Show(bool handControls);

    GInterface* m_root = nullptr;
    std::string m_fileName;
};

class GWaitEndStateCommand : public GCommand {
public:
    virtual int SetParams(GCommandInvoker* invoker, int threshold);
    int Execute() override;

private:
    GCommandInvoker* m_invoker = nullptr;
    int m_threshold = kHighPriority;
};

class GCancelWaitCommand : public GCommand {
public:
    virtual int SetParams(GCommandInvoker* invoker);
    int Execute() override;
    int GetPriority() const override { return kHighPriority; }

private:
    GCommandInvoker* m_invoker = nullptr;
};

class GUnLockCommand : public GCommand {
public:
    virtual int SetParams(GInterface* root);
    int Execute() override;
    int GetPriority() const override { return kHighPriority; }

private:
    GInterface* m_root = nullptr;
};

class GChangeSkinCommand : public GCommand {
public:
    virtual int SetParams(GDialogApplication* application);
    int Execute() override;

private:
    GDialogApplication* m_application = nullptr;
};

class GEmptyCommand : public GCommand {
public:
    int Execute() override;
};

#pragma once
// Runs a piece of code in a child process that file access rights hold for:
// run as root, the child becomes "nobody" first (no supplementary groups,
// and with the user id the capabilities that pass over access rights go
// too); otherwise it stays the user it is.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// The exit code of a child that could not give up root.
constexpr int kCannotDropPrivileges = 125;

// The body's result as the child's exit code; -1 when the child did not
// exit normally.
template <class Body>
int ExitCodeWithoutPrivileges(Body body) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(kCannotDropPrivileges);
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

#pragma once
// Runs a piece of code in a child process whose files may not grow past a
// size, as a full disk would stop its writes: a write past the limit fails
// (SIGXFSZ is ignored) instead of ending the child.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The body's result as the child's exit code; -1 when the child did not
// exit normally.
template <class Body>
int ExitCodeWithFileLimit(rlim_t bytes, Body body) {
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

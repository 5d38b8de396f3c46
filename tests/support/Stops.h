#pragma once
// A stop of the program, as by a kill, at a step of the file layer: the work runs in a child
// process that ends just before the step, leaving the files as a real stop would.
#include "core/FileIO.h"
#include <cstring>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// Runs `work` in a child that dies just before its step number `at` named `step` (any step when
// empty): whether it died there (not when the work ended first).
inline bool diesAt(const char* step, int at, const std::function<void()>& work)
{
    const pid_t child = fork();
    if (child == 0) {
        static int left;
        static const char* name;
        left = at;
        name = step;
        vemo::files::faultHook = [](const char* s) {
            if ((!*name || std::strcmp(s, name) == 0) && --left == 0)
                _exit(0);
            return 0;
        };
        work();
        _exit(3);  // the stop never came
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

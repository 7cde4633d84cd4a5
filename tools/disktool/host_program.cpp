/*
 * Starts a program with posix_spawnp and gathers both its output streams through one pipe until
 * they are closed; on Windows each call fails with -1 and an empty output.
 */
#include "disktool/host_program.h"

#ifdef _WIN32

int RunHostProgram(const std::vector<std::string>&, std::string* output) {
    output->clear();
    return -1;
}

#else

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int RunHostProgram(const std::vector<std::string>& arguments, std::string* output) {
    output->clear();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed before the loop, or read would never
    // report the end of the output.
    close(pipeEnds[1]);
    char buffer[512];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output->append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    if (failed != 0) return -1;
    int status = 0;
    // Waiting comes after reading, since a child facing a full pipe would block and never exit.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

#endif

/*
 * Runs a Python server as a child process, tied to this object by a socket pair. The constructor
 * waits for the line with the port, and Stop closes the pair and collects the child.
 */
#include "support/platform/PythonServer.h"

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "support/platform/Paths.h"

PythonServer::PythonServer(const std::string& script, const std::vector<std::string>& arguments) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw std::runtime_error("no socket pair");
    mLifeline = ends[0];

    const std::string path = SourcePath(script);
    std::vector<const char*> words{"python3", path.c_str()};
    for (const std::string& argument : arguments) words.push_back(argument.c_str());
    words.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO}) posix_spawn_file_actions_adddup2(&actions, ends[1], stream);
    posix_spawnp(&mProcess, words[0], &actions, nullptr, const_cast<char**>(words.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Without this close the read below would not see the end when the child dies before printing
    // its line.
    close(ends[1]);

    for (char c; read(mLifeline, &c, 1) == 1 && c != '\n';) {
        if (c >= '0' && c <= '9') mPort += c;
    }
    if (mPort.empty()) {
        // A constructor that throws gets no destructor call, so the socket and the child are
        // cleaned up here.
        Stop();
        throw std::runtime_error(script + " did not start");
    }
}

PythonServer::~PythonServer() {
    Stop();
}

void PythonServer::Stop() {
    close(mLifeline);
    // A process id of 0 would make waitpid wait for any child in the process group.
    if (mProcess != 0) waitpid(mProcess, nullptr, 0);
}

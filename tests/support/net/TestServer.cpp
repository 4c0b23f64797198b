/*
 * Starts the Python test server with one end of a socket pair as its input and output. The port is
 * read from the first line it prints, and closing the other end tells it to stop.
 */
#include "support/net/TestServer.h"

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <stdexcept>

#include "support/platform/Paths.h"

TestServer::TestServer() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw std::runtime_error("no socket pair");
    mLifeline = Wire::Descriptor(ends[0]);

    const std::string script = SourcePath("tools/test_server.py");
    const char* arguments[] = {"python3", script.c_str(), "--port=0", "--until-input-ends", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 stay open across the exec, while the close-on-exec originals do not
    // reach the script.
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO}) posix_spawn_file_actions_adddup2(&actions, ends[1], stream);
    posix_spawnp(&mProcess, arguments[0], &actions, nullptr, const_cast<char**>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);

    for (char c; read(mLifeline.Get(), &c, 1) == 1 && c != '\n';) {
        if (c >= '0' && c <= '9') mPort += c;
    }
    if (mPort.empty()) throw std::runtime_error("the test server did not start");
}

TestServer::~TestServer() {
    // Closing comes first, since the wait lasts until the script sees its input end.
    mLifeline = Wire::Descriptor();
    waitpid(mProcess, nullptr, 0);
}

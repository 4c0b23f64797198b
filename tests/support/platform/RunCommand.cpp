/*
 * Runs a command through the shell and gathers its output and exit status.
 */
#include "support/platform/RunCommand.h"

#include <sys/wait.h>

#include <cstdio>

CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    // The redirection stands on its own line, so it covers every command in the text.
    FILE* pipe = popen(("exec 2>&1\n" + command).c_str(), "r");
    if (!pipe) return result;

    char chunk[4096];
    while (const size_t size = fread(chunk, 1, sizeof chunk, pipe)) result.output.append(chunk, size);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

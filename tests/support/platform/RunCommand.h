#pragma once

#include <string>

struct CommandResult {
    int status = -1;     ///< The exit status; -1 when the command did not exit by itself.
    std::string output;  ///< Standard output and standard error together.
};

/// Runs a shell command to its end. This is how tests ask other tools for a second opinion.
CommandResult RunCommand(const std::string& command);

/*
 * Writes test fixtures by feeding a Python script to the interpreter's standard input through a
 * shell.
 */
#include "support/world/Generate.h"

#include <stdexcept>

#include "support/platform/Paths.h"
#include "support/platform/RunCommand.h"

void Generate(const std::string& folder, const std::string& script) {
    const std::string prelude = R"(
import sys
sys.path.insert(0, sys.argv[1])
from formats.binary import *
from formats.animation import *
root = sys.argv[2]
def put(path, data): write(root, path, data)
)";
    // The quotes around the delimiter stop the shell from expanding $ and backticks in the script.
    // The prelude's leading newline ends the command line, so it must stay.
    const CommandResult result = RunCommand("{ python3 -BS - '" + SourcePath("tools") + "' '" + folder +
                                            "' <<'END_OF_SCRIPT'" + prelude + script + "\nEND_OF_SCRIPT\n}");
    if (result.status != 0) throw std::runtime_error("the fixture script failed:\n" + result.output);
}

/*
 * Builds one Python script out of the imports, a list of the fragments and the loop body, pipes it
 * to the interpreter through a shell here-document, and splits what it prints into lines.
 */
#include "support/gui/MarkupOracle.h"

#include <sstream>
#include <stdexcept>

#include "support/platform/Paths.h"
#include "support/platform/RunCommand.h"

std::vector<std::string> MarkupOracle(const std::string& imports, const std::vector<std::string>& fragments,
                                      const std::string& body) {
    std::string list;
    // Raw triple quotes keep backslashes and line breaks as they are. A fragment must not contain
    // ''' or end in a single quote or a backslash.
    for (const std::string& fragment : fragments) list += "r'''" + fragment + "''',\n";
    const std::string script = "import sys\nsys.path.insert(0, '" + SourcePath("tools") + "')\n" + imports +
                               "\nfor f in [\n" + list + "]:\n" + body;
    // The quoted marker stops the shell from expanding anything in the script. It must stand on a
    // line of its own, so `body` has to end in a line break.
    const CommandResult result = RunCommand("python3 -BS - <<'END_OF_SCRIPT'\n" + script + "END_OF_SCRIPT\n");
    if (result.status != 0) throw std::runtime_error("the markup oracle failed:\n" + result.output);
    std::vector<std::string> lines;
    std::istringstream out(result.output);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
}

#pragma once

#include <string>
#include <vector>

/// Runs Python, with tools/ on its module path, over markup fragments: `imports` first, then `body` (indented as a
/// loop's body) once for each fragment, which it sees as the raw string `f`. Answers the lines that it prints, and
/// throws with its output when it fails.
std::vector<std::string> MarkupOracle(const std::string& imports, const std::vector<std::string>& fragments,
                                      const std::string& body);

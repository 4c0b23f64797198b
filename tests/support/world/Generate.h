#pragma once

#include <string>

/// Runs Python that writes fixtures with the modules of tools/formats, and throws with its output when it fails. The
/// script sees `root`, the given native folder, all of formats.binary and formats.animation, and
/// `put(virtualPath, data)`; it imports any other `formats` module itself.
///
///     Generate(folder, R"(put("/effect/ani/a.vum", Pack([strip(".png", 2, (0, 0, 8, 8))]).encode()))");
void Generate(const std::string& folder, const std::string& script);

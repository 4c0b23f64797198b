#pragma once

#include <map>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;
using NamedBytes = std::map<std::string, Bytes>;

/// Runs Python over the writers of tools/formats and answers what it emitted, and throws with its output when it
/// fails. The script sees all of formats.binary and formats.asset, `inputs` (the given bytes by name) and
/// `emit(name, data)`:
///
///     RunFormats(R"(emit("plain", Asset(AUDIO).encode()))")["plain"]
NamedBytes RunFormats(const std::string& script, const NamedBytes& inputs = {});

/*
 * Lets a test build file bytes with the repository's Python writers and use them in C++. Binary
 * data crosses as hex text both ways: inputs become literals in a generated prelude, and results
 * return as marked lines of the script's output. The script file is removed before the exit status
 * is checked, so a failing script leaves none behind.
 */
#include "support/scene/FormatFiles.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/platform/Paths.h"
#include "support/platform/RunCommand.h"

namespace {

std::string Hex(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) text += {kDigits[byte >> 4], kDigits[byte & 15]};
    return text;
}

Bytes FromHex(const std::string& text) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2) bytes.push_back(std::stoi(text.substr(i, 2), nullptr, 16));
    return bytes;
}

}  // namespace

NamedBytes RunFormats(const std::string& script, const NamedBytes& inputs) {
    std::string prelude = R"(
import sys
sys.path.insert(0, sys.argv[1])
from formats.binary import *
from formats.asset import *
def emit(name, data):
    print("=" + name + "\t" + (data.encode() if isinstance(data, str) else data).hex())
inputs = {}
)";
    for (const auto& [name, bytes] : inputs)
        prelude += "inputs['" + name + "'] = bytes.fromhex('" + Hex(bytes) + "')\n";

    // The process id separates test processes that run at once, and the counter separates calls
    // within one.
    static std::atomic<int> scripts{0};
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("formats-" + std::to_string(getpid()) + "-" + std::to_string(scripts++) + ".py");
    // The unnamed stream closes at the end of this statement, so the script is written out before
    // Python opens it.
    std::ofstream(file) << prelude << script << "\n";
    const CommandResult result = RunCommand("python3 -BS '" + file.string() + "' '" + SourcePath("tools") + "'");
    std::filesystem::remove(file);
    if (result.status != 0) throw std::runtime_error("the format script failed:\n" + result.output);

    NamedBytes emitted;
    for (size_t line = 0; line < result.output.size();) {
        const size_t end = std::min(result.output.find('\n', line), result.output.size());
        const std::string text = result.output.substr(line, end - line);
        if (!text.empty() && text[0] == '=') {
            // For a line with the name "a" the tab is at index 2, so substr(1, 1) is the name and
            // the hex starts at 3. Output without the leading = is skipped, so a script may print
            // freely.
            const size_t space = text.find('\t');
            emitted[text.substr(1, space - 1)] = FromHex(text.substr(space + 1));
        }
        line = end + 1;
    }
    return emitted;
}

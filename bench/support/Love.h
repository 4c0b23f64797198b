#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <string>

/// Runs the LÖVE program in `directory` with `arguments`, in a virtual X display on the software GL that the
/// benchmarks draw with, and answers the figures that it printed, one "name value" a line. Nothing when LÖVE or the
/// virtual display is missing or the program failed.
inline std::optional<std::map<std::string, double>> RunLove(const std::string& directory,
                                                            const std::string& arguments) {
    const std::string command = "LIBGL_ALWAYS_SOFTWARE=1 timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' love '" +
                                directory + "' " + arguments + " 2>/dev/null";
    FILE* const pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::map<std::string, double> figures;
    char line[256];
    char name[64];
    double value = 0;
    while (std::fgets(line, sizeof line, pipe)) {
        if (std::sscanf(line, "%63s %lf", name, &value) == 2) figures[name] = value;
    }
    if (pclose(pipe) != 0 || figures.empty()) return std::nullopt;
    return figures;
}

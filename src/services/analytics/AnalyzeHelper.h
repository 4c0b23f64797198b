#pragma once

#include <string>

/// Sends events to the analytics SDK in the Java half. Main thread only.
class PlayerAnalyzer {
public:
    PlayerAnalyzer() = delete;

    static void SendLuaCrashMessage(const std::string& text);
};

/// The name under which the scripts and the script host know it.
using AnalyzeHelper = PlayerAnalyzer;

#pragma once

#include <string>

/// Sends events to the analytics SDK in the Java half. Main thread only.
class PlayerAnalyzer {
public:
    PlayerAnalyzer() = delete;

    static void RecordEventOneTimeAtFirstPlayOneInstall(const std::string& event);
    static void RecordEventOneTimeOnePlay(const std::string& event);
    static void RecordEventMultiTimeOnePlay(const std::string& event);
    static void RecordEventOneTimeOneInstall(const std::string& event);
    static void RecordEventOneTimeOnePlayTilEnterScene(const std::string& event);
    static void RecordEventWithPropertyWithRecordTimeType(const std::string& event);
    static void RecordEventWithPropertyAndDataWithRecordTimeType(const std::string& event);
    static void SetHasEnterGameSceneCurInstall();

    static void SendLuaCrashMessage(const std::string& text);
    static void SendUserDefinedMessage(const std::string& first, const std::string& second);
};

/// The name under which the scripts and the script host know it.
using AnalyzeHelper = PlayerAnalyzer;

#pragma once

#include <string>
#include <vector>

#include "script/CLuaEngine.h"

/// A script engine that is the registered one while this lives, and keeps the crash reports.
class TestScripts {
public:
    TestScripts();
    ~TestScripts();
    TestScripts(const TestScripts&) = delete;
    TestScripts& operator=(const TestScripts&) = delete;

    Zandrel::CLuaEngine& Engine() const { return *Zandrel::GetScriptEngine(); }
    lua_State* State() const { return Engine().getLuaState(); }

    /// Runs a chunk and answers its results, joined by blanks, or "error: " and the message.
    std::string Run(const std::string& chunk) const;

    /// A handler for the function that the expression gives.
    int Handler(const std::string& expression) const;

    const std::vector<std::string>& CrashReports() const { return mCrashReports; }

private:
    std::vector<std::string> mCrashReports;
};

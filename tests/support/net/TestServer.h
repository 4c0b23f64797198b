#pragma once

#include <string>
#include <vector>

#include "support/platform/PythonServer.h"

/// tools/test_server.py on a free port of 127.0.0.1, for as long as this lives. Its head says what it does.
class TestServer : public PythonServer {
public:
    static constexpr const char* kPassword = "secret";
    static constexpr int kVersion = 7;

    /// With further options of the script's.
    explicit TestServer(std::vector<std::string> options = {})
        : PythonServer("tools/test_server.py", WithPort(std::move(options))) {}

private:
    static std::vector<std::string> WithPort(std::vector<std::string> options) {
        options.insert(options.begin(), {"--port=0", "--until-input-ends"});
        return options;
    }
};

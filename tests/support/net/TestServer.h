#pragma once

#include "support/platform/PythonServer.h"

/// tools/test_server.py on a free port of 127.0.0.1, for as long as this lives. Its head says what it does.
class TestServer : public PythonServer {
public:
    static constexpr const char* kPassword = "secret";
    static constexpr int kVersion = 7;

    TestServer() : PythonServer("tools/test_server.py", {"--port=0", "--until-input-ends"}) {}
};

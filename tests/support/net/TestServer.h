#pragma once

#include <sys/types.h>

#include <string>

#include "net/io/Descriptor.h"

/// tools/test_server.py on a free port of 127.0.0.1, for as long as this lives. Its head says what it does.
class TestServer {
public:
    static constexpr const char* kPassword = "secret";
    static constexpr int kVersion = 7;

    /// Returns once the server listens; throws when it does not start.
    TestServer();
    ~TestServer();

    const std::string& Port() const { return mPort; }

private:
    pid_t mProcess = 0;
    Wire::Descriptor mLifeline;  ///< The server's input and output. It ends when this closes, also after a crash.
    std::string mPort;
};

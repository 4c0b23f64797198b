#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

/// A Python script of the repository that serves on 127.0.0.1 for as long as this lives. The script prints a line with
/// its port once it listens, and ends when its input does.
class PythonServer {
public:
    /// Throws when the server does not start.
    PythonServer(const std::string& script, const std::vector<std::string>& arguments);
    ~PythonServer();
    PythonServer(const PythonServer&) = delete;
    PythonServer& operator=(const PythonServer&) = delete;

    const std::string& Port() const { return mPort; }

private:
    void Stop();

    pid_t mProcess = 0;
    int mLifeline = -1;  ///< The server's input and output. It closes after a crash too.
    std::string mPort;
};

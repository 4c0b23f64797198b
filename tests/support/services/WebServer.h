#pragma once

#include "support/platform/PythonServer.h"
#include "support/platform/TempDir.h"

/// web_server.py, whose head lists its pages.
class WebServer {
public:
    /// With "https" it shows a certificate that it has signed itself.
    explicit WebServer(const std::string& scheme = "http")
        : mScheme(scheme), mServer("tests/support/services/web_server.py", {scheme, mFolder.Path()}) {}

    std::string Url(const std::string& page) const { return mScheme + "://127.0.0.1:" + mServer.Port() + page; }

    /// A field of the last form that was posted.
    std::string Received(const std::string& field) const { return mFolder.Read(field); }

private:
    std::string mScheme;
    TempDir mFolder;
    PythonServer mServer;
};

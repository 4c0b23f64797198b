#pragma once

#include <string>
#include <string_view>

#include "net/io/Descriptor.h"
#include "support/platform/Eventually.h"

/// A free loopback port at which the test itself plays the peer. No call waits longer than 30 seconds.
class LoopbackPeer {
public:
    enum Mode { kListening, kRefusing, kNeverAnswering };

    explicit LoopbackPeer(Mode mode = kListening);

    const std::string& Port() const { return mPort; }

    /// Takes the next connection, in place of the last one.
    bool Accept();
    void Write(std::string_view bytes);
    /// Whether a Read would find something.
    bool HasInput() const;
    /// Fewer bytes when the client closes first.
    std::string Read(size_t count);
    void HangUp() { mConnection = Wire::Descriptor(); }
    /// Hangs up so that the client's next read fails.
    void Reset();

private:
    Wire::Descriptor mListener;
    Wire::Descriptor mConnection;
    std::string mPort;
};

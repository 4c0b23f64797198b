/*
 * Feeds the input to one session in small reads, and each protocol that arrives, encoded again, to
 * another.
 */
#include <cstdlib>

#include "net/login/Messages.h"
#include "support/net/OfflineSession.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    authc::RegisterProtocols();
    return 0;
}

/// Whatever decodes must encode to a record that decodes again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OfflineSession offline;
    offline.onProtocol = [](const aio::Protocol& protocol) {
        OfflineSession again;
        again.Receive(protocol.encode().view());
        if (again.session.IsFinished()) std::abort();
    };
    // Reads are 1 to 64 bytes long: 130 bytes of input arrive 3 at a time.
    offline.Receive(Wire::Octets(data, size).view(), size % 64 + 1);
    return 0;
}

// What a server sends after the key exchange: ARCFour, then MPPC, then the records.

#include <cstdlib>
#include <string>
#include <vector>

#include "net/login/Messages.h"
#include "net/wire/Security.h"
#include "support/net/OfflineSession.h"

namespace {

const Wire::Octets kKey("the session key");

/// Each record that arrives, as its type and its bytes encoded again.
using Arrivals = std::vector<std::pair<uint32_t, std::string>>;

Arrivals Receive(std::string_view bytes, size_t readSize, bool isFiltered) {
    OfflineSession offline;
    if (isFiltered) offline.session.SetISecurity(Wire::Security::kDecompressARCFour, kKey);
    Arrivals arrivals;
    offline.onProtocol = [&](const aio::Protocol& protocol) {
        arrivals.emplace_back(protocol.getType(), std::string(protocol.encode().view()));
    };
    offline.onRaw = [&](const aio::LuaProtocol& raw) { arrivals.emplace_back(raw.type, std::string(raw.data.view())); };
    offline.Receive(bytes, readSize);
    return arrivals;
}

/// The records as a server's output filter sends them, in pieces of `pieceSize`.
std::string Encrypt(std::string_view records, size_t pieceSize) {
    const auto filter = Wire::Security::Create(Wire::Security::kCompressARCFour);
    filter->SetParameter(kKey);
    std::string sent;
    for (size_t at = 0; at < records.size(); at += pieceSize) {
        Wire::Octets piece(records.substr(at, pieceSize));
        sent += filter->Update(piece).view();
    }
    return sent;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    authc::RegisterProtocols();
    return 0;
}

/// As sent by a hostile server, the input may only be refused. As records that an honest server encrypts, they must
/// arrive as they do in the clear, however the reads split them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Receive(input, size % 64 + 1, true);
    const size_t pieceSize = size % 97 + 1;
    if (Receive(Encrypt(input, pieceSize), pieceSize % 29 + 1, true) != Receive(input, size + 1, false)) std::abort();
    return 0;
}

/*
 * Measures the network code's RC4, its MD5 and its whole receive path, each against OpenSSL
 * working on as many bytes. For the receive path the sender's bytes are made once, before timing,
 * and every run feeds them to a fresh offline session with the same key. The define has to precede
 * the OpenSSL headers, which look at it while they are included.
 */
#define OPENSSL_SUPPRESS_DEPRECATED  // Its RC4 is.
#include <openssl/evp.h>
#include <openssl/rc4.h>

#include <random>

#include "bench/support/Yardstick.h"
#include "net/login/Messages.h"
#include "net/wire/Security.h"
#include "support/net/OfflineSession.h"

using Wire::Octets;

namespace {

constexpr size_t kMegabyte = 1 << 20;
constexpr std::string_view kKey = "0123456789abcdef";

// Encrypts its own buffer in place. The key schedule is set up once in the constructor and its
// state runs on from call to call, so the calls time the cipher alone.
class OpenSslRC4 {
public:
    explicit OpenSslRC4(size_t size) : mBytes(size) {
        RC4_set_key(&mKey, kKey.size(), reinterpret_cast<const uint8_t*>(kKey.data()));
    }
    void operator()() { RC4(&mKey, mBytes.size(), mBytes.data(), mBytes.data()); }

private:
    RC4_KEY mKey;
    std::vector<uint8_t> mBytes;
};

void RC4AgainstOpenSsl(benchmark::State& state) {
    Octets bytes(std::string(kMegabyte, 'a'));
    Wire::ARCFourSecurity cipher;
    cipher.SetParameter(Octets(kKey));
    CompareWithYardstick(
        state, [&] { cipher.Update(bytes); }, OpenSslRC4(kMegabyte));
}
BENCHMARK(RC4AgainstOpenSsl);

void MD5AgainstOpenSsl(benchmark::State& state) {
    const Octets bytes(std::string(kMegabyte, 'a'));
    uint8_t digest[EVP_MAX_MD_SIZE];
    CompareWithYardstick(
        state, [&] { benchmark::DoNotOptimize(Wire::MD5Hash::Digest(bytes)); },
        [&] { EVP_Digest(bytes.begin(), bytes.size(), digest, nullptr, EVP_md5(), nullptr); });
}
BENCHMARK(MD5AgainstOpenSsl);

/// What a server sends for `count` records. Half of each payload is zeros, the rest noise.
std::string EncodeRecords(size_t count, size_t payloadSize) {
    constexpr uint32_t kGameMessage = 2000;
    std::mt19937 random(1);
    // One sender encodes all records, since the cipher's state carries on from record to record.
    // They must be received in the same order, as one stream.
    Wire::CompressARCFourSecurity sender;
    sender.SetParameter(Octets(kKey));
    std::string sent;
    for (size_t i = 0; i < count; ++i) {
        std::string payload(payloadSize, '\0');
        // Of every 16 bytes, 0 to 7 are noise and 8 to 15 are zeros. The generator's fixed seed
        // makes the same payloads in each run.
        for (size_t at = 0; at < payloadSize; ++at) payload[at] = static_cast<char>(at % 16 < 8 ? random() : 0);
        Wire::OctetsStream record;
        record.compact_uint32(kGameMessage);
        sent += sender.Update(record << Octets(payload)).view();
    }
    return sent;
}

/// Decryption, decompression and framing, against bare RC4 over as many bytes as the payloads have. The cost must not
/// grow with the total, nor with the size of a record.
void ReceivePathAgainstOpenSslRC4(benchmark::State& state) {
    const size_t payloadSize = state.range(0);
    // For example, 64-byte records in a total of 1 MiB / 8 = 131072 bytes make 2048 records.
    const size_t count = state.range(1) / payloadSize;
    const std::string sent = EncodeRecords(count, payloadSize);
    const auto receive = [&] {
        size_t received = 0;
        // The bytes start at the beginning of the key stream, so each run needs a new session. One
        // used before would decrypt them with a later part of it.
        OfflineSession offline;
        offline.onRaw = [&](const aio::LuaProtocol&) { ++received; };
        offline.session.SetISecurity(Wire::Security::kDecompressARCFour, Octets(kKey));
        offline.Receive(sent);
        // A wrong count would mean that the time is for other work than intended, so the process
        // ends instead of reporting it.
        if (received != count) std::abort();
    };
    authc::RegisterProtocols();
    CompareWithYardstick(state, receive, OpenSslRC4(count * payloadSize));
    authc::UnregisterProtocols();
}
BENCHMARK(ReceivePathAgainstOpenSslRC4)
    ->ArgNames({"record", "total"})
    ->Args({64, kMegabyte / 8})
    ->Args({64, 8 * kMegabyte})
    ->Args({8 * kMegabyte, 8 * kMegabyte});

}  // namespace

/*
 * Computes what a login answers to the server's challenges and derives the two session keys.
 * Credentials are fetched through mNotify when needed, and results go back the same way.
 * ProcessMatrixChallenge remembers which second factor was asked for, and the Answer methods check
 * the player's answer against it.
 */
#include "net/login/LoginCalc.h"

#include <system_error>

#include "net/wire/Security.h"

namespace LoginCalc {

using Wire::Octets;

namespace {

constexpr size_t kNonceSize = 16;

constexpr uint32_t kKindMask = 0xFFFF0000;
constexpr uint32_t kMatrixCard = 0x10000;
constexpr uint32_t kHandSet = 0x20000;
constexpr uint32_t kPhoneToken = 0x60000;

constexpr int kCellsAsked = 3;
constexpr uint32_t kCardWidth = 8;
constexpr uint32_t kCardCells = 80;
constexpr uint32_t kCellValueLimit = 100;

Octets Sign(const Octets& key, Octets message) {
    Wire::HMAC_MD5Hash hash;
    hash.SetParameter(key);
    return hash.Final(hash.Update(message));
}

/// Empty when the system has no random bytes.
Octets NewNonce() try {
    Octets nonce;
    nonce.resize(kNonceSize);
    return Wire::Random().Update(nonce);
} catch (const std::system_error&) {
    return {};
}

}  // namespace

Octets CLogin::MakePassword(const std::string& user, const std::string& password) {
    return Wire::MD5Hash::Digest(Octets(user + password));
}

Octets CLogin::GenerateKeyByPassword(const std::string& user, const Octets& secret, const Octets& nonce) {
    Octets message(user);
    message.append(nonce);
    return Sign(secret, message);
}

bool CLogin::ProcessChallenge(const Octets& nonce) {
    if (nonce.size() != kNonceSize) return false;
    std::string user, password;
    mNotify.OnQueryUsernameAndPassword(user, password);
    mNotify.OnChallenge(Sign(MakePassword(user, password), nonce));
    return true;
}

bool CLogin::ProcessKeyExchange(const Octets& serverNonce) {
    const Octets clientNonce = NewNonce();
    if (clientNonce.empty()) return false;

    std::string user, password;
    mNotify.OnQueryUsernameAndPassword(user, password);
    const Octets secret = MakePassword(user, password);
    // Each direction gets its own key: outgoing from the server's nonce, incoming from ours. The
    // incoming key must be set before our nonce leaves, since the server can use it from then on.
    mNotify.OnSetOutSecurity(GenerateKeyByPassword(user, secret, serverNonce));
    mNotify.OnSetInSecurity(GenerateKeyByPassword(user, secret, clientNonce));
    mNotify.OnSendKeyExchange(clientNonce);
    return true;
}

bool CLogin::ProcessMatrixChallenge(uint32_t kindWord, uint32_t value) {
    // The upper half of the word selects the kind, the lower is ignored: 0x20005 counts as
    // 0x20000. It is stored before the callback, which may destroy this object.
    mPendingKind = kindWord & kKindMask;
    switch (mPendingKind) {
        case kMatrixCard: AskForCardCells(value); return true;
        case kHandSet: mNotify.OnHandSet(static_cast<int>(value)); return true;
        case kPhoneToken: mNotify.OnPhoneToken(); return true;
        default: mPendingKind = 0; return false;
    }
}

void CLogin::AskForCardCells(uint32_t value) {
    int first[kCellsAsked];
    int second[kCellsAsked];
    // The value holds three cells as digits in base 80, lowest first. 12345 gives cells 25, 74 and
    // 1, thus the pairs (2, 3), (3, 9) and (2, 0).
    for (int i = 0; i < kCellsAsked; ++i, value /= kCardCells) {
        const uint32_t cell = value % kCardCells;
        first[i] = static_cast<int>(cell % kCardWidth + 1);
        second[i] = static_cast<int>(cell / kCardWidth);
    }
    mNotify.OnMatrixCard(first, second);
}

int CLogin::AnswerMatrixCard(const int* threeNumbers) const {
    if (mPendingKind != kMatrixCard) return 0;
    uint32_t answer = 0;
    // Two decimal digits per number, the first number highest: 12, 34, 56 become 123456.
    for (int i = 0; i < kCellsAsked; ++i) answer = answer * kCellValueLimit + static_cast<uint32_t>(threeNumbers[i]);
    return static_cast<int>(answer);
}

int CLogin::AnswerWithCode(int code) const {
    return mPendingKind == kHandSet || mPendingKind == kPhoneToken ? code : 0;
}

}  // namespace LoginCalc

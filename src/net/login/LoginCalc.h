#pragma once

#include <string>

#include "net/wire/Octets.h"

namespace LoginCalc {

/// How the computations talk to their login.
class CNotify {
public:
    virtual ~CNotify() = default;

    virtual void OnQueryUsernameAndPassword(std::string& user, std::string& password) = 0;
    virtual void OnChallenge(const Wire::Octets& response) = 0;

    virtual void OnSetOutSecurity(const Wire::Octets& key) = 0;
    virtual void OnSetInSecurity(const Wire::Octets& key) = 0;
    virtual void OnSendKeyExchange(const Wire::Octets& nonce) = 0;

    // These may destroy the computation object.

    virtual void OnMatrixCard(const int* first, const int* second) = 0;
    virtual void OnHandSet(int value) = 0;
    virtual void OnPhoneToken() = 0;
};

/// The computations of one login. Each Process answers false when the server's message cannot be answered.
class CLogin {
public:
    explicit CLogin(CNotify& notify) : mNotify(notify) {}

    bool ProcessChallenge(const Wire::Octets& nonce);
    bool ProcessKeyExchange(const Wire::Octets& serverNonce);
    bool ProcessMatrixChallenge(uint32_t kindWord, uint32_t value);

    // What to send for the player's answer: 0 unless that challenge is pending.

    int AnswerMatrixCard(const int* threeNumbers) const;
    /// For a handset or a phone token.
    int AnswerWithCode(int code) const;

    /// The secret that client and server share.
    static Wire::Octets MakePassword(const std::string& user, const std::string& password);
    static Wire::Octets GenerateKeyByPassword(const std::string& user, const Wire::Octets& secret,
                                              const Wire::Octets& nonce);

private:
    void AskForCardCells(uint32_t value);

    CNotify& mNotify;
    uint32_t mPendingKind = 0;
};

}  // namespace LoginCalc

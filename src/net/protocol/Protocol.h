#pragma once

#include <memory>

#include "net/wire/Marshal.h"

namespace aio {

class Manager;

/// Sessions count from 1.
using SessionId = uint32_t;

/// A message whose type has a class of its own.
class Protocol : public Wire::Marshal {
public:
    /// Makes the protocols of one type.
    class Stub {
    public:
        explicit Stub(uint32_t protocolType) : type(protocolType) {}
        virtual ~Stub() = default;
        virtual std::unique_ptr<Protocol> create() const = 0;

        const uint32_t type;
    };

    template <class T>
    class TStub final : public Stub {
    public:
        TStub() : Stub(T().getType()) {}
        std::unique_ptr<Protocol> create() const override { return std::make_unique<T>(); }
    };

    // The registry of stubs; any thread may use it.

    /// A second stub for a type aborts the process.
    static void AddStub(std::unique_ptr<Stub> stub);
    static void DelStub(uint32_t type);
    /// Null for a type without a stub.
    static std::unique_ptr<Protocol> Create(uint32_t type);

    explicit Protocol(uint32_t type = 0) : mType(type) {}

    uint32_t getType() const { return mType; }

    /// The whole record; empty when SizePolicy refuses the body.
    Wire::Octets encode() const;

    virtual int PriorPolicy() const { return 0; }
    virtual int WaitingProtocol() const { return -1; }
    /// Whether a body of that many bytes may be sent.
    virtual bool SizePolicy(size_t) const { return true; }

    /// Acts on the message, which was received on that session.
    virtual void Process(Manager* manager, SessionId sid) = 0;
    virtual std::unique_ptr<Protocol> Clone() const = 0;

private:
    uint32_t mType;
};

/// A message of a type without a stub: the scripts decode it.
class LuaProtocol {
public:
    uint32_t type = 0;
    Wire::Octets data;
};

/// A received record cannot be used. The text becomes the reason for closing its session.
class ProtocolException : public std::runtime_error {
public:
    ProtocolException(uint32_t type, size_t size, const char* description);
};

}  // namespace aio

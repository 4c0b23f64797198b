#include "net/protocol/Protocol.h"

#include <cstdio>
#include <cstdlib>

#include "net/io/Mutex.h"

namespace aio {

namespace {

struct Registry {
    Mutex mutex;
    std::map<uint32_t, std::unique_ptr<Protocol::Stub>> stubs;
};

/// Never destroyed: the network thread may still run while the process ends.
Registry& TheRegistry() {
    static auto* const registry = new Registry;
    return *registry;
}

std::string Describe(uint32_t type, size_t size, const char* description) {
    char text[1023];
    std::snprintf(text, sizeof text, "ProtocolException type=%d size=%d desc='%s'", static_cast<int>(type),
                  static_cast<int>(size), description);
    return text;
}

}  // namespace

void Protocol::AddStub(std::unique_ptr<Stub> stub) {
    const Mutex::Scoped lock(TheRegistry().mutex);
    auto& slot = TheRegistry().stubs[stub->type];
    if (slot) std::abort();
    slot = std::move(stub);
}

void Protocol::DelStub(uint32_t type) {
    const Mutex::Scoped lock(TheRegistry().mutex);
    TheRegistry().stubs.erase(type);
}

std::unique_ptr<Protocol> Protocol::Create(uint32_t type) {
    Registry& registry = TheRegistry();
    const Mutex::Scoped lock(registry.mutex);
    const auto found = registry.stubs.find(type);
    return found != registry.stubs.end() ? found->second->create() : nullptr;
}

Wire::Octets Protocol::encode() const {
    Wire::OctetsStream body;
    marshal(body);
    if (!SizePolicy(body.size())) return {};

    Wire::OctetsStream record;
    record.compact_uint32(mType);
    record << body.getdata();
    return record.getdata();
}

ProtocolException::ProtocolException(uint32_t type, size_t size, const char* description)
    : std::runtime_error(Describe(type, size, description)) {}

}  // namespace aio

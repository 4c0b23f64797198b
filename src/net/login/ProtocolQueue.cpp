#include "net/login/ProtocolQueue.h"

#include <mutex>

namespace authc {

namespace {

struct Item {
    aio::Manager* manager;
    aio::SessionId sid;
    std::unique_ptr<aio::Protocol> protocol;
};

constinit std::mutex sMutex;

std::vector<Item>& Items() {
    static auto* const items = new std::vector<Item>;
    return *items;
}

std::vector<Item> TakeItems() {
    const std::lock_guard lock(sMutex);
    return std::exchange(Items(), {});
}

}  // namespace

void PushProtocol(aio::Manager* manager, aio::SessionId sid, std::unique_ptr<aio::Protocol> protocol) {
    const std::lock_guard lock(sMutex);
    Items().push_back({manager, sid, std::move(protocol)});
}

void ProcessProtocol(IProcessProtocol* processor) {
    for (const Item& item : TakeItems()) {
        if (processor) {
            processor->Process(item.manager, item.sid, *item.protocol);
        } else {
            item.protocol->Process(item.manager, item.sid);
        }
    }
}

}  // namespace authc

#pragma once

#include <memory>
#include <vector>

#include "gui/core/support/Logger.h"

namespace Gui {

/// The factories that a manager's addFactory<T> made. They belong to the process rather than to one manager, because
/// they may be added before there is any.
template <typename Manager, typename Factory>
class OwnedFactories {
public:
    /// Keeps the factory, unless the present manager refuses it by throwing.
    static void add(std::unique_ptr<Factory> factory) {
        if (Manager* manager = Manager::getSingletonPtr()) manager->addFactory(factory.get());
        list().push_back(std::move(factory));
    }

    /// Deletes the factory if it is one of these.
    static void release(const Factory* factory) {
        std::erase_if(list(), [factory](const auto& owned) { return owned.get() == factory; });
    }

    /// Hands all to a new manager, logging `announcement` first when there are any.
    static void registerWith(Manager& manager, const char* announcement) {
        if (!list().empty()) logMessage(announcement);
        for (const auto& factory : list()) manager.addFactory(factory.get());
    }

private:
    static std::vector<std::unique_ptr<Factory>>& list() {
        static std::vector<std::unique_ptr<Factory>> factories;
        return factories;
    }
};

}  // namespace Gui

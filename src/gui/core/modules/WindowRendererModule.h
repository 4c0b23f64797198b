#pragma once

#include <memory>
#include <vector>

#include "gui/core/factories/WindowRendererManager.h"

namespace Gui {

/// Puts the factory of one window renderer type into the WindowRendererManager on demand.
class WRFactoryRegisterer {
public:
    explicit WRFactoryRegisterer(const String& type) : mType(type) {}
    virtual ~WRFactoryRegisterer() = default;

    const String& getTypeName() const { return mType; }
    /// Does nothing when the manager has a factory of that name.
    void registerFactory() const;
    void unregisterFactory() const;

protected:
    virtual void doFactoryAdd() const = 0;

private:
    String mType;
};

template <typename T>
class TplWRFactoryRegisterer : public WRFactoryRegisterer {
public:
    TplWRFactoryRegisterer() : WRFactoryRegisterer(T::TypeName) {}

protected:
    void doFactoryAdd() const override { WindowRendererManager::addFactory<TplWindowRendererFactory<T>>(); }
};

/// A set of window renderer types that a scheme can register, singly or all at once.
class WindowRendererModule {
public:
    virtual ~WindowRendererModule() = default;

    /// Throws UnknownObjectException for a type that is not in the module.
    void registerFactory(const String& type) const;
    void unregisterFactory(const String& type) const;
    /// Both answer the number of types in the module.
    unsigned registerAllFactories() const;
    unsigned unregisterAllFactories() const;
    const std::vector<std::unique_ptr<WRFactoryRegisterer>>& getRegisterers() const { return mRegisterers; }

protected:
    /// Adds the window renderer classes to the module, in order.
    template <typename... Renderers>
    void addRenderers() {
        (mRegisterers.push_back(std::make_unique<TplWRFactoryRegisterer<Renderers>>()), ...);
    }

private:
    const WRFactoryRegisterer* findRegisterer(const String& type) const;

    std::vector<std::unique_ptr<WRFactoryRegisterer>> mRegisterers;
};

}  // namespace Gui

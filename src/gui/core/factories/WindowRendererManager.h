#pragma once

#include <memory>

#include "gui/core/support/NameMap.h"
#include "gui/core/support/Singleton.h"
#include "gui/core/text/String.h"

namespace Gui {

class WindowRenderer;

/// Makes and frees the window renderers of one type.
class WindowRendererFactory {
public:
    explicit WindowRendererFactory(const String& name) : mName(name) {}
    virtual ~WindowRendererFactory() = default;

    const String& getName() const { return mName; }
    virtual WindowRenderer* create() = 0;
    virtual void destroy(WindowRenderer* renderer) = 0;

private:
    String mName;
};

/// The factory of a window renderer class, which has a `TypeName` and a constructor from it.
template <typename T>
class TplWindowRendererFactory : public WindowRendererFactory {
public:
    TplWindowRendererFactory() : WindowRendererFactory(T::TypeName) {}

    WindowRenderer* create() override { return new T(getName()); }
    void destroy(WindowRenderer* renderer) override { delete static_cast<T*>(renderer); }
};

/// Creates window renderers by type name. Owned by the System.
class WindowRendererManager : public Singleton<WindowRendererManager> {
public:
    /// Registers the factories that addFactory<T> made and nobody removed; they outlive a manager.
    WindowRendererManager();

    /// Registers an owned factory of class Factory, now or when the manager is created.
    template <typename Factory>
    static void addFactory() {
        addOwnedFactory(std::make_unique<Factory>());
    }
    /// The caller keeps ownership. Ignores null; throws AlreadyExistsException for a name in use.
    void addFactory(WindowRendererFactory* factory);
    /// An owned factory is deleted.
    void removeFactory(const String& name);
    bool isFactoryPresent(const String& name) const { return mFactories.contains(name); }
    /// Both throw UnknownObjectException.
    WindowRendererFactory* getFactory(const String& name) const;
    WindowRenderer* createWindowRenderer(const String& name) const { return getFactory(name)->create(); }
    /// Also when the renderer's factory has been removed since.
    void destroyWindowRenderer(WindowRenderer* renderer) const;

private:
    static void addOwnedFactory(std::unique_ptr<WindowRendererFactory> factory);

    NameMap<WindowRendererFactory*> mFactories;
};

}  // namespace Gui

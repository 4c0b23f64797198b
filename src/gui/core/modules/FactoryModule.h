#pragma once

#include "gui/core/text/String.h"

namespace Gui {

/// A module as a scheme names it. Everything is linked into the one library, so none is loaded and none has symbols.
class DynamicModule {
public:
    explicit DynamicModule(const String& name) : mName(name) {}

    const String& getModuleName() const { return mName; }
    void* getSymbolAddress(const String& /*symbol*/) const { return nullptr; }
    String getFailureString() const { return String("Unknown Error"); }

private:
    String mName;
};

/// A scheme's module of window factories. It registers nothing: the factories come from AddWidgetFactories.
class FactoryModule {
public:
    explicit FactoryModule(const String& /*moduleName*/) {}

    void registerFactory(const String& /*type*/) const {}
    unsigned registerAllFactories() const { return 0; }
};

}  // namespace Gui

#pragma once

#include "gui/core/text/String.h"

namespace Gui {

class Window;

/// Makes and frees the windows of one type for the WindowManager.
class WindowFactory {
public:
    explicit WindowFactory(const String& type) : mType(type) {}
    virtual ~WindowFactory() = default;

    const String& getTypeName() const { return mType; }
    virtual Window* createWindow(const String& name) = 0;
    virtual void destroyWindow(Window* window) = 0;

private:
    String mType;
};

/// The factory of a widget class, which has a `WidgetTypeName` and a constructor from type and name.
template <typename T>
class TplWindowFactory : public WindowFactory {
public:
    TplWindowFactory() : WindowFactory(T::WidgetTypeName) {}

    Window* createWindow(const String& name) override { return new T(getTypeName(), name); }
    void destroyWindow(Window* window) override { delete static_cast<T*>(window); }
};

}  // namespace Gui

#pragma once

#include "base/text/MString.h"
#include "scene/values/GValueTypes.h"

namespace Fennibar {

/// What the framework asks of anything that other objects can hang on: its scene name and its sockets.
class IObject {
public:
    virtual ~IObject() = default;

    virtual MString GetName() const = 0;
    virtual bool IsSocketExist(const MString& name) const = 0;
    virtual bool GetSocketPosition(const MString& name, _GVector3& out) const = 0;
    virtual bool GetSocketTransform(const MString& name, _GMatrix44& out) const = 0;
    virtual bool SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    virtual bool EnableShadow(bool on) = 0;
};

}  // namespace Fennibar

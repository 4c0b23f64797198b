#pragma once

#include "gui/core/xml/XMLHandler.h"

namespace Gui {

/// Reads an animation file (docs/formats/animations.md) into the AnimationManager. What was read before an error stays.
class Animation_xmlHandler : public ChainedXMLHandler {
protected:
    void elementStartLocal(const String& element, const XMLAttributes& attributes) override;
    void elementEndLocal(const String& element) override;
};

}  // namespace Gui

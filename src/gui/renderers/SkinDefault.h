#pragma once

#include "gui/core/window/WindowRenderer.h"

namespace Gui {

/// Draws any window from its look's state "Enabled" or "Disabled".
class SkinDefault : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinDefault(const String& type) : WindowRenderer(type) {}

    void render() override;
};

}  // namespace Gui

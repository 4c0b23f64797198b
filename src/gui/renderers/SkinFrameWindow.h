#pragma once

#include "gui/core/window/WindowRenderer.h"

namespace Gui {

/// Draws, if the look has it, the state "Active", "Inactive" or "Disabled" + "WithTitle" or "NoTitle" + "WithFrame" or
/// "NoFrame". The client area is "Client" with the same two endings. A rolled-up frame has neither.
class SkinFrameWindow : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinFrameWindow(const String& type) : WindowRenderer(type) {}

    void render() override;
    Rect getUnclippedInnerRect() const override;
};

/// Draws, if the look has it, "Disabled", or "Active" or "Inactive" as the parent is.
class SkinTitlebar : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinTitlebar(const String& type) : WindowRenderer(type, "Titlebar") {}

    void render() override;
};

}  // namespace Gui

#pragma once

#include "gui/core/window/WindowRenderer.h"

namespace Gui {

/// Draws "Disabled", "Pushed", "PushedOff" (held, with the finger elsewhere) or "Normal", which also stands in for a
/// state that the look lacks.
class SkinButton : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinButton(const String& type) : WindowRenderer(type) {}

    void render() override;
    /// The look's name for a state.
    virtual String actualStateName(const String& name) const { return name; }
};

class SkinSystemButton : public SkinButton {
public:
    static const String TypeName;

    using SkinButton::SkinButton;
};

/// While the window's property "Selected" is true, draws "SelectedNormal", "SelectedPushed" and so on.
class SkinToggleButton : public SkinButton {
public:
    static const String TypeName;

    using SkinButton::SkinButton;

    String actualStateName(const String& name) const override;
};

/// Draws "ON" or "OFF" followed by "Normal", "Hover", "Pushed" or "Disabled". The last three are used only if the look
/// also has a state of that bare name.
class SkinSwitch : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinSwitch(const String& type) : WindowRenderer(type) {}

    void render() override;
    virtual String actualStateName(const String& name) const { return name; }
};

/// Draws the current frame, at its own size, at the top left of the area "AniBtnRenderingArea".
class SkinAnimationButton : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinAnimationButton(const String& type) : WindowRenderer(type) {}

    void render() override;
};

/// Draws the overlays of the areas within the area "IrregularButtonRenderingArea".
class SkinIrregularButton : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinIrregularButton(const String& type) : WindowRenderer(type) {}

    void render() override;
};

/// Draws the back and hover images, unturned, at the top left of the area "IrregularFigureRenderingArea".
class SkinIrregularFigure : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinIrregularFigure(const String& type) : WindowRenderer(type) {}

    void render() override;
};

}  // namespace Gui

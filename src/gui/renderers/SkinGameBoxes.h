#pragma once

#include "gui/core/window/WindowRenderer.h"

namespace Gui {

class Image;

/// Draws a skill box: its background, its icon (grey when ashy or disabled), the state "MouseOnBackGround" while
/// selected and its corner texts, all faded with the window.
class SkinSkillBox : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinSkillBox(const String& type) : WindowRenderer(type) {}

    void render() override;
    /// "SkillBoxRenderingArea" for the icon, else "SkillBoxEmptyRenderingArea" for the background.
    Rect getSkillBoxRenderArea(bool full) const;
    void renderCellImage(const Rect& area);
};

/// Draws a game box's background and icon in the area "GameBoxRenderingArea".
class SkinGameBox : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinGameBox(const String& type) : WindowRenderer(type) {}

    void render() override;
    Rect getGameBoxRenderArea() const;
    void renderCellImage(const Rect& area);
};

/// Draws a cell's state, and behind its corner text a background sized to the text: the properties "ConnerText",
/// "ConnerTextFont", "ConnerTextBackMinSize" and "ConnerTextBackOffset" and the area "ConnerTextBack" place it.
class SkinItemCell : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinItemCell(const String& type) : WindowRenderer(type) {}

    void render() override;
};

/// As an item cell, with the state "Lock" for a locked cell.
class SkinSkillCell : public SkinItemCell {
public:
    static const String TypeName;

    using SkinItemCell::SkinItemCell;
};

}  // namespace Gui

#pragma once

#include "gui/widgets/tabs/TabControl.h"

namespace Gui {

/// Draws a tab button's state, named after its control's position and its own state, such as "TopSelected"; then its
/// text, centred in the area "TextRenderArea".
class SkinTabButton : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinTabButton(const String& type);

    void render() override;
    /// Empty when the look has none.
    Rect getTextRenderArea() const;

private:
    void renderText(bool selected);
};

/// Makes a tab control's buttons.
class SkinTabControl : public TabControlWindowRenderer {
public:
    static const String TypeName;

    explicit SkinTabControl(const String& type);

    void render() override;
    /// Throws InvalidRequestException while the button type is empty, or is no tab button.
    TabButton* createTabButton(const String& name) const override;
    const String& getTabButtonType() const { return mButtonType; }
    void setTabButtonType(const String& type) { mButtonType = type; }

private:
    String mButtonType;
};

}  // namespace Gui

#pragma once

#include <optional>

#include "gui/widgets/buttons/ButtonBase.h"

namespace Gui {

/// Fixed sizes: 40, 80 or 120 by 22 pixels, that of the property "NormalImage", or none.
enum class PushButtonSizeType { Small, Normal, Big, Image, Auto };

/// The ordinary button, which shrinks to its click scale while it is pushed.
class PushButton : public ButtonBase {
public:
    static const String WidgetTypeName, EventNamespace;
    /// Fired by onClicked alone: for a tap, subscribe to EventMouseClick.
    static const String EventClicked;

    PushButton(const String& type, const String& name);

    PushButtonSizeType GetSizeType() const { return mSizeType; }
    /// Sets the minimum and maximum size. Image counts as Auto without the property.
    void SetSizeType(PushButtonSizeType type);
    float getClickScale() const { return mClickScale; }
    void setClickScale(float scale) { mClickScale = scale; }

    virtual void onClicked(WindowEventArgs& e);
    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onMouseDoubleClicked(MouseEventArgs& e) override { onMouseButtonDown(e); }

protected:
    void onCaptureLost(WindowEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;

private:
    void fixSize(const Size& size);

    PushButtonSizeType mSizeType = PushButtonSizeType::Auto;
    float mClickScale = 0.9f;
    std::optional<Vector3> mRestingScale;  ///< Set while the button is scaled down.
};

}  // namespace Gui

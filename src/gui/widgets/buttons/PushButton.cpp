/*
 * Adds preset sizes and a shrink effect to a button. SetSizeType pins the window to a fixed or
 * image size, or frees it for Auto. A press saves the present scale and applies the click scale;
 * onCaptureLost restores the saved one, so the effect ends however the push ends.
 */
#include "gui/widgets/buttons/PushButton.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/resources/Image.h"

namespace Gui {

template <>
inline constexpr EnumName<PushButtonSizeType> kEnumNames<PushButtonSizeType>[] = {
    {PushButtonSizeType::Auto, "Auto"}, {PushButtonSizeType::Small, "Small"}, {PushButtonSizeType::Normal, "Normal"},
    {PushButtonSizeType::Big, "Big"},   {PushButtonSizeType::Image, "Image"},
};

namespace {

constexpr Size kSmallSize{40, 22}, kNormalSize{80, 22}, kBigSize{120, 22};
constexpr const char* kImageProperty = "NormalImage";

const PropertyTable<PushButton> kProperties{
    {"SizeType", "Normal", &PushButton::GetSizeType, &PushButton::SetSizeType},
    {"ClickScale", "0.9", &PushButton::getClickScale, &PushButton::setClickScale},
};

}  // namespace

const String PushButton::WidgetTypeName("Gui/PushButton");
const String PushButton::EventNamespace("PushButton");
const String PushButton::EventClicked("Clicked");

PushButton::PushButton(const String& type, const String& name) : ButtonBase(type, name) {
    addProperties(kProperties);
}

bool PushButton::testClassName_impl(const String& className) const {
    return className == "PushButton" || ButtonBase::testClassName_impl(className);
}

void PushButton::SetSizeType(PushButtonSizeType type) {
    if (type == mSizeType) return;
    // Without the image property the type becomes Auto, and GetSizeType then reports that, not
    // what was asked for.
    const bool lacksImage = type == PushButtonSizeType::Image && !isPropertyPresent(kImageProperty);
    mSizeType = lacksImage ? PushButtonSizeType::Auto : type;
    switch (mSizeType) {
        case PushButtonSizeType::Small: fixSize(kSmallSize); break;
        case PushButtonSizeType::Normal: fixSize(kNormalSize); break;
        case PushButtonSizeType::Big: fixSize(kBigSize); break;
        case PushButtonSizeType::Image:
            // If the property names no image that can be found, the earlier size limits stay.
            if (const Image* image = PropertyHelper::stringToImage(getProperty(kImageProperty)))
                fixSize(image->getSize());
            break;
        default: setMaxSize(kWholeExtent); setMinSize({});
    }
}

// Equal minimum and maximum leave the size no room to vary.
void PushButton::fixSize(const Size& size) {
    const UVector2 fixed({0, size.width}, {0, size.height});
    setMaxSize(fixed);
    setMinSize(fixed);
}

void PushButton::onClicked(WindowEventArgs& e) {
    fireEvent(EventClicked, e, EventNamespace);
}

void PushButton::onMouseButtonDown(MouseEventArgs& e) {
    ButtonBase::onMouseButtonDown(e);
    // A saved scale means the button is already shrunk. A further press must not shrink it again,
    // from 0.9 to 0.81, or save 0.9 as the resting scale.
    if (!mPushed || mRestingScale) return;
    mRestingScale = getScale();
    setScale(*mRestingScale * mClickScale);
}

void PushButton::onMouseButtonUp(MouseEventArgs& e) {
    // Read before the base call, which releases the capture and so clears mPushed.
    const bool wasPushed = mPushed;
    ButtonBase::onMouseButtonUp(e);
    releaseInput();
    e.handled += wasPushed ? 2 : 1;
}

void PushButton::onCaptureLost(WindowEventArgs& e) {
    ButtonBase::onCaptureLost(e);
    // Emptying the saved scale lets the next press record a new one.
    if (const auto resting = std::exchange(mRestingScale, std::nullopt)) setScale(*resting);
}

}  // namespace Gui

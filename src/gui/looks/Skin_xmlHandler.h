#pragma once

#include <optional>

#include "gui/core/xml/XMLHandler.h"
#include "gui/looks/WidgetLookFeel.h"

namespace Gui {

class WidgetLookManager;

/// Reads one look file (docs/formats/looks.md) and hands each look to the manager at its end tag. An element whose
/// owner is not open changes nothing.
class Skin_xmlHandler : public XMLHandler {
public:
    explicit Skin_xmlHandler(WidgetLookManager& manager) : mManager(manager) {}

    void elementStart(const String& element, const XMLAttributes& attributes) override;
    void elementEnd(const String& element) override;

private:
    /// Each family of elements answers whether the element was one of its own.
    bool startOwner(const String& element, const XMLAttributes& attributes);
    bool startDimension(const String& element, const XMLAttributes& attributes);
    bool startColours(const String& element, const XMLAttributes& attributes);
    bool startFormatting(const String& element, const XMLAttributes& attributes);
    bool startImage(const String& element, const XMLAttributes& attributes);
    bool startText(const String& element, const XMLAttributes& attributes);
    bool startProperty(const String& element, const XMLAttributes& attributes);

    void endArea();
    void endDimension();
    void assignColours(const ColourRect& colours);
    void assignColourProperty(const String& property, bool isRect);
    /// The open frame, else imagery, else text component; null when none is open.
    SkinComponentBase* openComponent();

    WidgetLookManager& mManager;
    // The objects whose elements are open.
    std::optional<WidgetLookFeel> mLook;
    std::optional<WidgetComponent> mChild;
    std::optional<ImagerySection> mImagerySection;
    std::optional<StateImagery> mState;
    std::optional<LayerSpecification> mLayer;
    std::optional<SectionSpecification> mSection;
    std::optional<FrameComponent> mFrame;
    std::optional<ImageryComponent> mImagery;
    std::optional<TextComponent> mText;
    std::optional<NamedArea> mNamedArea;
    std::optional<ComponentArea> mArea;
    std::vector<std::unique_ptr<BaseDim>> mDimensions;  ///< Outermost first.
    DimensionType mDimensionType = DT_INVALID;          ///< Of the last "Dim".
};

}  // namespace Gui

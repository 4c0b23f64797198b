#pragma once

#include <vector>

#include "gui/looks/Dimensions.h"
#include "gui/looks/PropertyDefinition.h"

namespace Gui {

/// A child window that a look creates and lays out. It is named after its parent, followed by the suffix.
class WidgetComponent {
public:
    WidgetComponent() = default;
    /// An empty look or renderer leaves the one that the type brings.
    WidgetComponent(const String& type, const String& look, const String& nameSuffix, const String& renderer)
        : mType(type), mLook(look), mNameSuffix(nameSuffix), mRenderer(renderer) {}

    /// Leaves no window behind when it throws.
    void create(Window& parent) const;
    /// Does nothing when the child, or something that its area refers to, is missing.
    void layout(const Window& owner) const;

    const ComponentArea& getComponentArea() const { return mArea; }
    void setComponentArea(const ComponentArea& area) { mArea = area; }
    const String& getBaseWidgetType() const { return mType; }
    void setBaseWidgetType(const String& type) { mType = type; }
    const String& getWidgetLookName() const { return mLook; }
    void setWidgetLookName(const String& look) { mLook = look; }
    const String& getWidgetNameSuffix() const { return mNameSuffix; }
    void setWidgetNameSuffix(const String& suffix) { mNameSuffix = suffix; }
    const String& getWindowRendererType() const { return mRenderer; }
    void setWindowRendererType(const String& renderer) { mRenderer = renderer; }
    VerticalAlignment getVerticalWidgetAlignment() const { return mVertAlignment; }
    void setVerticalWidgetAlignment(VerticalAlignment alignment) { mVertAlignment = alignment; }
    HorizontalAlignment getHorizontalWidgetAlignment() const { return mHorzAlignment; }
    void setHorizontalWidgetAlignment(HorizontalAlignment alignment) { mHorzAlignment = alignment; }

    /// Applied in order, after those of the child's own look.
    void addPropertyInitialiser(const PropertyInitialiser& initialiser) { mInitialisers.push_back(initialiser); }
    void clearPropertyInitialisers() { mInitialisers.clear(); }
    /// The last of that name, or null.
    const PropertyInitialiser* findPropertyInitialiser(const String& property) const;

    void writeXMLToStream(XMLSerializer& xml) const;

private:
    ComponentArea mArea;
    String mType;
    String mLook;
    String mNameSuffix;
    String mRenderer;
    VerticalAlignment mVertAlignment = VA_TOP;
    HorizontalAlignment mHorzAlignment = HA_LEFT;
    std::vector<PropertyInitialiser> mInitialisers;
};

}  // namespace Gui

#pragma once

/// How a look draws one state of a window: layers of references to imagery sections.
/// In each render, `modColours` multiply all colours, a null clipper does not clip, and a `baseRect` stands in for the
/// window's own rectangle.

#include <set>
#include <vector>

#include "gui/core/values/Geometry.h"
#include "gui/looks/ColourSource.h"

namespace Gui {

/// Draws an imagery section of any look, found by name at each draw, with the window's alpha and optional override
/// colours. A GUI exception ends the section's drawing and goes no further.
class SectionSpecification {
public:
    SectionSpecification(const String& ownerLook, const String& section, const String& controlProperty);
    SectionSpecification(const String& ownerLook, const String& section, const String& controlProperty,
                         const ColourRect& overrideColours);

    /// Draws nothing while the control property, if there is one, is false.
    void render(Window& window, const ColourRect* modColours = nullptr, const Rect* clipper = nullptr,
                bool clipToDisplay = false) const;
    /// Does not consult the control property.
    void render(Window& window, const Rect& baseRect, const ColourRect* modColours = nullptr,
                const Rect* clipper = nullptr, bool clipToDisplay = false) const;

    const String& getOwnerWidgetLookFeel() const { return mOwnerLook; }
    const String& getSectionName() const { return mSection; }
    void setRenderControlPropertySource(const String& property) { mControlProperty = property; }

    bool isUsingOverrideColours() const { return mUsesOverride; }
    void setUsingOverrideColours(bool use = true) { mUsesOverride = use; }
    const ColourRect& getOverrideColours() const { return mOverride.colours; }
    void setOverrideColours(const ColourRect& colours) { mOverride.colours = colours; }
    void setOverrideColoursPropertySource(const String& property) { mOverride.property = property; }
    void setOverrideColoursPropertyIsColourRect(bool isRect = true) { mOverride.propertyIsRect = isRect; }
    /// Opaque white while no override is used.
    void initColourRectForOverride(const Window& window, ColourRect& out) const;

    void writeXMLToStream(XMLSerializer& xml) const;

private:
    String mOwnerLook;
    String mSection;
    String mControlProperty;
    ColourSource mOverride;
    bool mUsesOverride = false;
};

/// Sections drawn in the order added.
class LayerSpecification {
public:
    explicit LayerSpecification(unsigned priority) : mPriority(priority) {}

    void render(Window& window, const ColourRect* modColours = nullptr, const Rect* clipper = nullptr,
                bool clipToDisplay = false) const;
    void render(Window& window, const Rect& baseRect, const ColourRect* modColours = nullptr,
                const Rect* clipper = nullptr, bool clipToDisplay = false) const;

    unsigned getLayerPriority() const { return mPriority; }
    bool operator<(const LayerSpecification& other) const { return mPriority < other.mPriority; }
    void addSectionSpecification(const SectionSpecification& section) { mSections.push_back(section); }
    void clearSectionSpecifications() { mSections.clear(); }

    void writeXMLToStream(XMLSerializer& xml) const;

private:
    unsigned mPriority;
    std::vector<SectionSpecification> mSections;
};

/// Layers drawn by ascending priority, equal ones in the order added.
class StateImagery {
public:
    explicit StateImagery(const String& name) : mName(name) {}

    void render(Window& window, const ColourRect* modColours = nullptr, const Rect* clipper = nullptr) const;
    void render(Window& window, const Rect& baseRect, const ColourRect* modColours = nullptr,
                const Rect* clipper = nullptr) const;

    const String& getName() const { return mName; }
    void addLayer(const LayerSpecification& layer) { mLayers.insert(layer); }
    void clearLayers() { mLayers.clear(); }
    /// Kept for the look file; no component draws differently for it.
    bool isClippedToDisplay() const { return mClippedToDisplay; }
    void setClippedToDisplay(bool clipped) { mClippedToDisplay = clipped; }

    void writeXMLToStream(XMLSerializer& xml) const;

private:
    String mName;
    std::multiset<LayerSpecification> mLayers;
    bool mClippedToDisplay = false;
};

}  // namespace Gui

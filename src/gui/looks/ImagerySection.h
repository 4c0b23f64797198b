#pragma once

#include <vector>

#include "gui/looks/FrameComponent.h"
#include "gui/looks/ImageryComponent.h"
#include "gui/looks/TextComponent.h"

namespace Gui {

/// A named group of components under master colours. Frames are drawn first, then images, then texts.
class ImagerySection {
public:
    ImagerySection() = default;
    explicit ImagerySection(const String& name) : mName(name) {}

    const String& getName() const { return mName; }

    /// Unlike drawing through a state, this neither applies the window's alpha nor catches exceptions.
    void render(Window& window, const ColourRect* modColours = nullptr, const Rect* clipper = nullptr,
                bool clipToDisplay = false) const;
    /// The same with every area taken within `baseRect`.
    void render(Window& window, const Rect& baseRect, const ColourRect* modColours = nullptr,
                const Rect* clipper = nullptr, bool clipToDisplay = false) const;
    /// The smallest rectangle that holds the origin and every component's area.
    Rect getBoundingRect(const Window& window) const;
    Rect getBoundingRect(const Window& window, const Rect& baseRect) const;

    const ColourRect& getMasterColours() const { return mMasterColours.colours; }
    void setMasterColours(const ColourRect& colours) { mMasterColours.colours = colours; }
    void setMasterColoursPropertySource(const String& property) { mMasterColours.property = property; }
    void setMasterColoursPropertyIsColourRect(bool isRect = true) { mMasterColours.propertyIsRect = isRect; }
    void initMasterColourRect(const Window& window, ColourRect& out) const;

    void addFrameComponent(const FrameComponent& component) { mFrames.push_back(component); }
    void addImageryComponent(const ImageryComponent& component) { mImages.push_back(component); }
    void addTextComponent(const TextComponent& component) { mTexts.push_back(component); }
    void clearFrameComponents() { mFrames.clear(); }
    void clearImageryComponents() { mImages.clear(); }
    void clearTextComponents() { mTexts.clear(); }

    void writeXMLToStream(XMLSerializer& xml) const;

private:
    template <class Visit>
    void forEachComponent(Visit visit) const;

    String mName;
    ColourSource mMasterColours;
    std::vector<FrameComponent> mFrames;
    std::vector<ImageryComponent> mImages;
    std::vector<TextComponent> mTexts;
};

}  // namespace Gui

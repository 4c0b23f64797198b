#pragma once

#include "gui/looks/ColourSource.h"
#include "gui/looks/Dimensions.h"

namespace Gui {

/// Something that a look draws into an area of a window, in colours and with a formatting that may each come from a
/// property of that window.
class SkinComponentBase {
public:
    virtual ~SkinComponentBase() = default;

    /// Appends to the window's geometry buffer. `modColours` multiply the component's; a null clipper does not clip.
    void render(Window& window, const ColourRect* modColours = nullptr, const Rect* clipper = nullptr,
                bool clipToDisplay = false) const;
    /// The same with the area taken within `baseRect`.
    void render(Window& window, const Rect& baseRect, const ColourRect* modColours = nullptr,
                const Rect* clipper = nullptr, bool clipToDisplay = false) const;

    const ComponentArea& getComponentArea() const { return mArea; }
    void setComponentArea(const ComponentArea& area) { mArea = area; }
    const ColourRect& getColours() const { return mColours.colours; }
    void setColours(const ColourRect& colours) { mColours.colours = colours; }
    void setColoursPropertySource(const String& property) { mColours.property = property; }
    void setColoursPropertyIsColourRect(bool isRect = true) { mColours.propertyIsRect = isRect; }
    void setVertFormattingPropertySource(const String& property) { mVertFormatProperty = property; }
    void setHorzFormattingPropertySource(const String& property) { mHorzFormatProperty = property; }

protected:
    SkinComponentBase() = default;
    SkinComponentBase(const SkinComponentBase&) = default;
    SkinComponentBase& operator=(const SkinComponentBase&) = default;

    virtual void render_impl(Window& window, Rect destination, const ColourRect* modColours,
                             const Rect* clipper) const = 0;

    void initColoursRect(const Window& window, const ColourRect* modColours, ColourRect& out) const;
    /// The formatting that the window's property gives when one is named, else `own`.
    VerticalFormatting resolveFormatting(const Window& window, VerticalFormatting own) const;
    HorizontalFormatting resolveFormatting(const Window& window, HorizontalFormatting own) const;
    VerticalTextFormatting resolveFormatting(const Window& window, VerticalTextFormatting own) const;
    HorizontalTextFormatting resolveFormatting(const Window& window, HorizontalTextFormatting own) const;

    void writeColoursXML(XMLSerializer& xml) const { mColours.writeXMLToStream(xml); }
    /// Write the formatting's property when one is named, else the text of the component's own formatting.
    void writeVertFormatXML(XMLSerializer& xml, const String& own) const;
    void writeHorzFormatXML(XMLSerializer& xml, const String& own) const;

private:
    ComponentArea mArea;
    ColourSource mColours;
    String mVertFormatProperty;
    String mHorzFormatProperty;
};

}  // namespace Gui

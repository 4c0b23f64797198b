#pragma once

#include <initializer_list>
#include <vector>

#include "gui/core/support/NameMap.h"
#include "gui/core/window/WindowLook.h"
#include "gui/looks/ImagerySection.h"
#include "gui/looks/NamedArea.h"
#include "gui/looks/StateImagery.h"
#include "gui/looks/WidgetComponent.h"

namespace Gui {

/// The whole skin of one kind of widget (docs/formats/looks.md). The WidgetLookManager keeps looks by name, and windows
/// find theirs anew at each use, so do not hold on to one. Main thread only.
class WidgetLookFeel final : public WindowLook {
public:
    WidgetLookFeel() = default;
    explicit WidgetLookFeel(const String& name) : mName(name) {}

    const String& getName() const { return mName; }

    // ---- For window renderers. The getters throw UnknownObjectException. ----

    const StateImagery& getStateImagery(const String& state) const;
    bool isStateImageryPresent(const String& state) const { return mStates.contains(state); }
    const NamedArea& getNamedArea(const String& name) const;
    bool isNamedAreaDefined(const String& name) const { return mNamedAreas.contains(name); }
    const ImagerySection& getImagerySection(const String& name) const;

    /// Draws a state with no further colours or clipping.
    void renderState(Window& window, const String& state) const { getStateImagery(state).render(window); }
    /// Draws the first of the states that the look has; throws for the last when it has none.
    void renderFirstState(Window& window, std::initializer_list<String> states) const;
    /// A named area in the window's own coordinates.
    Rect getAreaRect(const Window& window, const String& name) const;
    /// The same of the first of the areas that the look has; throws for the last when it has none.
    Rect getFirstAreaRect(const Window& window, std::initializer_list<String> names) const;

    /// The first component with that suffix, or null.
    const WidgetComponent* findWidgetComponent(const String& nameSuffix) const;
    /// The last initialiser of that property, or null.
    const PropertyInitialiser* findPropertyInitialiser(const String& property) const;

    // ---- For windows ----

    /// Creates the components, writes the defaults of definitions and then links, and applies the initialisers.
    /// Throws InvalidRequestException for a look that contains itself.
    void initialiseWidget(Window& window) const override;
    /// Throws InvalidRequestException for a window that has another look.
    void cleanUpWidget(Window& window) const override;
    void layoutChildWidgets(const Window& window) const override;
    void renameChildren(const Window& window, const String& newName) const override;
    Property* findDefinedProperty(const String& name) const override;
    const String* findInitialValue(const String& property) const override;
    const String* findComponentInitialValue(const String& nameSuffix, const String& property) const override;
    std::optional<Rect> findNamedAreaRect(const String& name, const Window& window,
                                          const Rect& container) const override;

    // ---- Building. Each adder stores a copy; a section, state or area replaces the one of its name. ----

    void addImagerySection(const ImagerySection& section);
    void addStateSpecification(const StateImagery& state);
    void addNamedArea(const NamedArea& area);
    void addWidgetComponent(const WidgetComponent& component);
    void addPropertyInitialiser(const PropertyInitialiser& initialiser);
    void addPropertyDefinition(const PropertyDefinition& definition);
    void addPropertyLinkDefinition(const PropertyLinkDefinition& link);
    void clearImagerySections() { mSections.clear(); }
    void clearStateSpecifications() { mStates.clear(); }
    void clearNamedAreas() { mNamedAreas.clear(); }
    void clearWidgetComponents() { mComponents.clear(); }
    void clearPropertyInitialisers() { mInitialisers.clear(); }
    void clearPropertyDefinitions() { mDefinitions.clear(); }
    void clearPropertyLinkDefinitions() { mLinks.clear(); }

    const std::vector<PropertyDefinition>& getPropertyDefinitions() const { return mDefinitions; }
    const std::vector<PropertyLinkDefinition>& getPropertyLinkDefinitions() const { return mLinks; }

    void writeXMLToStream(XMLSerializer& xml) const;

private:
    String mName;
    NameMap<ImagerySection> mSections;
    NameMap<StateImagery> mStates;
    NameMap<NamedArea> mNamedAreas;
    std::vector<WidgetComponent> mComponents;
    std::vector<PropertyInitialiser> mInitialisers;
    // Mutable because Property::set is not const; it changes the window, never the property.
    mutable std::vector<PropertyDefinition> mDefinitions;
    mutable std::vector<PropertyLinkDefinition> mLinks;
};

}  // namespace Gui

/*
 * Holds the parts of a skin and applies them to windows. Renderers look up states, areas and
 * sections by name, while windows have their child widgets created, laid out, renamed and
 * destroyed through it. Named parts sit in maps, where a new one replaces the old; components,
 * initialisers, definitions and links sit in vectors, where order counts and duplicates stay.
 * Children are found by the window's current name plus a suffix, so calls that touch them depend
 * on that name being unchanged since creation or the last rename.
 */
#include "gui/looks/WidgetLookFeel.h"

#include "gui/core/support/Exceptions.h"
#include "gui/core/window/Window.h"
#include "gui/core/window/WindowManager.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/looks/LookSupport.h"
#include "gui/looks/WidgetLookManager.h"

namespace Gui {
namespace {

// The reference points into the table, so it lasts no longer than the entry does.
template <class Value>
const Value& require(const NameMap<Value>& table, const String& name, const char* failure, const String& look) {
    const auto found = table.find(name);
    if (found == table.end()) throw UnknownObjectException(String(failure) + " '" + name + "' in look '" + look + "'.");
    return found->second;
}

/// The first of the names that is in the table, else the last of them.
template <class Value>
String firstPresent(const NameMap<Value>& table, std::initializer_list<String> names) {
    for (const String& name : names) {
        // The list is contiguous and name refers to its elements, so the address tells which is
        // the last. For A, B, C with only B in the table the result is B; with none of them it is
        // C, and the getter called next then throws an error that names C. An empty list skips the
        // loop and gives an empty name.
        if (table.contains(name) || &name == names.end() - 1) return name;
    }
    return {};
}

// The first of several with one name is found. The pointer leads into the vector, so adding or
// clearing definitions afterwards can leave it dangling.
template <class Definition>
Property* findNamed(std::vector<Definition>& definitions, const String& name) {
    for (Definition& definition : definitions) {
        if (definition.getName() == name) return &definition;
    }
    return nullptr;
}

// Null means that there is no initialiser, which differs from a pointer to an empty value.
const String* valueOf(const PropertyInitialiser* initialiser) {
    return initialiser ? &initialiser->getInitialiserValue() : nullptr;
}

}  // namespace

// ---- For window renderers ----

const StateImagery& WidgetLookFeel::getStateImagery(const String& state) const {
    return require(mStates, state, "WidgetLookFeel::getStateImagery - unknown state", mName);
}

const NamedArea& WidgetLookFeel::getNamedArea(const String& name) const {
    return require(mNamedAreas, name, "WidgetLookFeel::getNamedArea - unknown named area:", mName);
}

const ImagerySection& WidgetLookFeel::getImagerySection(const String& name) const {
    return require(mSections, name, "WidgetLookFeel::getImagerySection - unknown imagery section", mName);
}

void WidgetLookFeel::renderFirstState(Window& window, std::initializer_list<String> states) const {
    renderState(window, firstPresent(mStates, states));
}

Rect WidgetLookFeel::getAreaRect(const Window& window, const String& name) const {
    return getNamedArea(name).getArea().getPixelRect(window);
}

Rect WidgetLookFeel::getFirstAreaRect(const Window& window, std::initializer_list<String> names) const {
    return getAreaRect(window, firstPresent(mNamedAreas, names));
}

const WidgetComponent* WidgetLookFeel::findWidgetComponent(const String& nameSuffix) const {
    for (const WidgetComponent& component : mComponents) {
        if (component.getWidgetNameSuffix() == nameSuffix) return &component;
    }
    return nullptr;
}

const PropertyInitialiser* WidgetLookFeel::findPropertyInitialiser(const String& property) const {
    return findLastInitialiser(mInitialisers, property);
}

// ---- For windows ----

void WidgetLookFeel::initialiseWidget(Window& window) const {
    // Held until the function returns, because creating a component can give the child a look of
    // its own; a look that contains itself would otherwise create children without end.
    const NestingGuard guard("WidgetLookFeel::initialiseWidget - A look", window);
    for (const WidgetComponent& component : mComponents) component.create(window);
    // The children exist by now. Definitions, links and initialisers then write in this order, so
    // for a property named in more than one of them the initialiser's value stays.
    for (Property& definition : mDefinitions) definition.set(&window, definition.getDefault(&window));
    for (Property& link : mLinks) link.set(&window, link.getDefault(&window));
    for (const PropertyInitialiser& initialiser : mInitialisers) initialiser.apply(window);
}

void WidgetLookFeel::cleanUpWidget(Window& window) const {
    // The window may name a missing look that falls back to this one.
    const WidgetLookFeel* assigned = WidgetLookManager::getSingleton().findWidgetLook(window.getLookNFeel());
    // Compares the look that the name resolves to, not the name itself. A window that names
    // "Other/Button", where that look is missing, passes for the look "DefaultLook/Button". If
    // nothing is found, the bare name is compared, so a look that has since left the manager can
    // still clean up its windows.
    if ((assigned ? assigned->getName() : window.getLookNFeel()) != mName) {
        throw InvalidRequestException("WidgetLookFeel::cleanUpWidget - The window '" + window.getName() +
                                      "' does not have this look'n'feel assigned");
    }
    for (const WidgetComponent& component : mComponents) {
        WindowManager::getSingleton().destroyWindow(window.getName() + component.getWidgetNameSuffix());
    }
}

void WidgetLookFeel::layoutChildWidgets(const Window& window) const {
    for (const WidgetComponent& component : mComponents) component.layout(window);
}

// Must run while the window still has its old name, from which the children's present names are
// built. From "Old" to "New", a child with the suffix "__title" goes from "Old__title" to
// "New__title".
void WidgetLookFeel::renameChildren(const Window& window, const String& newName) const {
    for (const WidgetComponent& component : mComponents) {
        const String& suffix = component.getWidgetNameSuffix();
        WindowManager::getSingleton().renameWindow(window.getName() + suffix, newName + suffix);
    }
}

// Definitions are searched before links, so a definition hides a link of the same name.
Property* WidgetLookFeel::findDefinedProperty(const String& name) const {
    Property* definition = findNamed(mDefinitions, name);
    return definition ? definition : findNamed(mLinks, name);
}

const String* WidgetLookFeel::findInitialValue(const String& property) const {
    return valueOf(findPropertyInitialiser(property));
}

const String* WidgetLookFeel::findComponentInitialValue(const String& nameSuffix, const String& property) const {
    const WidgetComponent* component = findWidgetComponent(nameSuffix);
    return component ? valueOf(component->findPropertyInitialiser(property)) : nullptr;
}

// Unlike getAreaRect(), this reports a missing area by an empty result instead of throwing, and it
// resolves the area against the container that the caller passes.
std::optional<Rect> WidgetLookFeel::findNamedAreaRect(const String& name, const Window& window,
                                                      const Rect& container) const {
    const auto found = mNamedAreas.find(name);
    if (found == mNamedAreas.end()) return std::nullopt;
    return found->second.getArea().getPixelRect(window, container);
}

// ---- Building ----

void WidgetLookFeel::addImagerySection(const ImagerySection& section) {
    mSections.insert_or_assign(section.getName(), section);
}

void WidgetLookFeel::addStateSpecification(const StateImagery& state) {
    mStates.insert_or_assign(state.getName(), state);
}

void WidgetLookFeel::addNamedArea(const NamedArea& area) {
    mNamedAreas.insert_or_assign(area.getName(), area);
}

// A repeated suffix is not replaced: initialiseWidget() goes through both components, while
// findWidgetComponent() reports the first.
void WidgetLookFeel::addWidgetComponent(const WidgetComponent& component) {
    mComponents.push_back(component);
}

// Earlier initialisers of the same property stay in the list and are still applied, but the later
// one decides the final value.
void WidgetLookFeel::addPropertyInitialiser(const PropertyInitialiser& initialiser) {
    mInitialisers.push_back(initialiser);
}

// Growing the vector can move its elements, so pointers from findDefinedProperty() must not be
// kept across this call. The same holds for links.
void WidgetLookFeel::addPropertyDefinition(const PropertyDefinition& definition) {
    mDefinitions.push_back(definition);
}

void WidgetLookFeel::addPropertyLinkDefinition(const PropertyLinkDefinition& link) {
    mLinks.push_back(link);
}

// The vectors are written in the order of adding, which keeps the outcome for duplicates the same
// if the elements are added again in that order.
void WidgetLookFeel::writeXMLToStream(XMLSerializer& xml) const {
    xml.openTag("WidgetLook").attribute("name", mName);
    for (const PropertyDefinition& definition : mDefinitions) definition.writeXMLToStream(xml);
    for (const PropertyLinkDefinition& link : mLinks) link.writeXMLToStream(xml);
    for (const PropertyInitialiser& initialiser : mInitialisers) initialiser.writeXMLToStream(xml);
    for (const auto& [name, area] : mNamedAreas) area.writeXMLToStream(xml);
    for (const WidgetComponent& component : mComponents) component.writeXMLToStream(xml);
    for (const auto& [name, section] : mSections) section.writeXMLToStream(xml);
    for (const auto& [name, state] : mStates) state.writeXMLToStream(xml);
    xml.closeTag();
}

}  // namespace Gui

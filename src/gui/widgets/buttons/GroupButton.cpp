/*
 * Gives an exclusive button a text and a border colour for each of its five states. The
 * constructor sets defaults, initialiseComponents overrides them from the properties that are
 * present, and the getters without an argument pick the colours of the state that getCurrentState
 * works out.
 */
#include "gui/widgets/buttons/GroupButton.h"

#include "gui/core/properties/PropertyHelper.h"

namespace Gui {
namespace {

constexpr argb_t kDisabledGrey = 0xFF7F7F7F;
// Indexed by enumGroupButtonState, so both must keep the same order: index 4 is "Selected" and
// StateSelected.
constexpr const char* kStateNames[] = {"Normal", "Hover", "Pushed", "Disabled", "Selected"};

bool HasGroupButtonType(const Window& window) {
    return window.getType().find("GroupButton") != String::npos;
}

}  // namespace

const String GroupButton::WidgetTypeName("Gui/GroupButton");
const String GroupButton::EventNamespace("GroupButton");

GroupButton::GroupButton(const String& type, const String& name) : ExclusiveButton(type, name) {
    mColours[StateDisabled].text.setColours(kDisabledGrey);
}

void GroupButton::initialiseComponents() {
    for (size_t state = 0; state < mColours.size(); ++state) {
        const String text = String(kStateNames[state]) + "TextColour";
        // A missing property leaves the default in place. For state 3 the names are
        // "DisabledTextColour" and "DisabledBorderColour"; without the first, the text stays grey.
        if (isPropertyPresent(text)) mColours[state].text = PropertyHelper::stringToColourRect(getProperty(text));
        const String border = String(kStateNames[state]) + "BorderColour";
        if (isPropertyPresent(border)) mColours[state].border = PropertyHelper::stringToColour(getProperty(border));
    }
}

void GroupButton::setStateTextColour(enumGroupButtonState state, const ColourRect& colours) {
    if (isKnown(state)) mColours[state].text = colours;
}

void GroupButton::setStateBordcerColour(enumGroupButtonState state, const colour& border) {
    if (isKnown(state)) mColours[state].border = border;
}

// The first match wins: disabled hides all else, and a selected button under the pointer reports
// StateHover until the pointer leaves.
GroupButton::enumGroupButtonState GroupButton::getCurrentState() const {
    if (isDisabled()) return StateDisabled;
    if (mHovering) return StateHover;
    if (mPushed) return StatePushed;
    return isSelected() ? StateSelected : StateNormal;
}

bool GroupButton::isSameKind(const Window& sibling) const {
    return HasGroupButtonType(*this) && HasGroupButtonType(sibling);
}

void GroupButton::onSelectStateChanged(WindowEventArgs& e) {
    fireEvent(EventSelectStateChanged, e, EventNamespace);
}

void GroupButton::onMouseButtonUp(MouseEventArgs& e) {
    ExclusiveButton::onMouseButtonUp(e);
    releaseInput();
    ++e.handled;
}

}  // namespace Gui

#pragma once

#include <array>

#include "gui/widgets/buttons/RadioButton.h"

namespace Gui {

/// One choice among the siblings of its group id whose window types contain "GroupButton". A tap does not select it:
/// that is up to the subscriber of EventMouseClick. Only becoming selected fires EventSelectStateChanged.
class GroupButton : public ExclusiveButton {
public:
    static const String WidgetTypeName, EventNamespace;

    enum enumGroupButtonState : int { StateNormal, StateHover, StatePushed, StateDisabled, StateSelected };

    GroupButton(const String& type, const String& name);

    /// Takes the colours from the look's properties "NormalTextColour", "NormalBorderColour" and so on.
    void initialiseComponents() override;

    // For an unknown state the getters answer the normal colours and the setters do nothing.
    ColourRect GetStateColour(enumGroupButtonState state) const { return coloursOf(state).text; }
    ColourRect GetStateColour() const { return GetStateColour(getCurrentState()); }
    void setStateTextColour(enumGroupButtonState state, const ColourRect& colours);
    colour GetStateBorderColour(enumGroupButtonState state) const { return coloursOf(state).border; }
    colour GetStateBorderColour() const { return GetStateBorderColour(getCurrentState()); }
    void setStateBordcerColour(enumGroupButtonState state, const colour& border);

    virtual void onClicked(WindowEventArgs& /*e*/) { setSelected(true); }
    void onMouseButtonUp(MouseEventArgs& e) override;

protected:
    void onSelectStateChanged(WindowEventArgs& e) override;
    bool announcesDeselection() const override { return false; }
    bool isSameKind(const Window& sibling) const override;

private:
    struct StateColours {
        ColourRect text{colour(0xFFFFFFFF)};
        colour border{0xFF000000};
    };

    static bool isKnown(enumGroupButtonState state) { return state >= StateNormal && state <= StateSelected; }
    const StateColours& coloursOf(enumGroupButtonState state) const {
        return mColours[isKnown(state) ? state : StateNormal];
    }
    enumGroupButtonState getCurrentState() const;

    std::array<StateColours, StateSelected + 1> mColours;
};

}  // namespace Gui

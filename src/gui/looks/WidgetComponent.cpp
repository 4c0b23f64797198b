/*
 * Creates, places and saves one child window on behalf of a look. The component holds no pointer
 * to the child: create() names it after the parent plus the suffix, and layout() finds it again by
 * that name. One component can therefore serve many parents, and parent and child must be renamed
 * together.
 */
#include "gui/looks/WidgetComponent.h"

#include "gui/core/support/Exceptions.h"
#include "gui/core/window/Window.h"
#include "gui/core/window/WindowManager.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/looks/LookSupport.h"

namespace Gui {

void WidgetComponent::create(Window& parent) const {
    WindowManager& windows = WindowManager::getSingleton();
    // Outside the try block, as there is no child to destroy if this call throws.
    Window* child = windows.createWindow(mType, parent.getName() + mNameSuffix);
    try {
        if (!mRenderer.empty()) child->setWindowRenderer(mRenderer);
        if (!mLook.empty()) child->setLookNFeel(mLook);
        parent.addChildWindow(child);
        child->setVerticalAlignment(mVertAlignment);
        child->setHorizontalAlignment(mHorzAlignment);
        // Applied last, so that a value given here wins over what the look or the alignment calls
        // above have set.
        for (const PropertyInitialiser& initialiser : mInitialisers) initialiser.apply(*child);
    } catch (...) {
        windows.destroyWindow(child);
        throw;
    }
}

void WidgetComponent::layout(const Window& owner) const {
    Window* child = WindowManager::getSingleton().findWindow(owner.getName() + mNameSuffix);
    // Without a suffix the name is the owner's own, whose layout this is.
    if (!child || child == &owner) return;
    try {
        // Computed before the child is touched, so an area that cannot be resolved changes
        // nothing.
        const Rect area = mArea.getPixelRect(owner);
        // The relative part of every UDim is 0, which hands the rectangle over in plain pixels.
        child->setArea(URect(UDim(0, area.left), UDim(0, area.top), UDim(0, area.right), UDim(0, area.bottom)));
        child->notifyScreenAreaChanged();
    } catch (const UnknownObjectException&) {
        // It has logged itself, and the child stays where it is.
    }
}

// The last one counts because create() applies them in order and a later value overwrites an
// earlier one.
const PropertyInitialiser* WidgetComponent::findPropertyInitialiser(const String& property) const {
    return findLastInitialiser(mInitialisers, property);
}

void WidgetComponent::writeXMLToStream(XMLSerializer& xml) const {
    xml.openTag("Child").attribute("type", mType).attribute("nameSuffix", mNameSuffix);
    writeOptionalAttribute(xml, "look", mLook);
    writeOptionalAttribute(xml, "renderer", mRenderer);
    mArea.writeXMLToStream(xml);
    writeTypeElement(xml, "VertAlignment", SkinXMLHelper::vertAlignmentToString(mVertAlignment));
    writeTypeElement(xml, "HorzAlignment", SkinXMLHelper::horzAlignmentToString(mHorzAlignment));
    for (const PropertyInitialiser& initialiser : mInitialisers) initialiser.writeXMLToStream(xml);
    xml.closeTag();
}

}  // namespace Gui

/*
 * Turns the markup of one item into rich-text components. Constructing the handler with markup
 * runs the parser at once, and the parser calls elementStart for each opening tag. Each known
 * element becomes a component that is filled in, then handed to the item, which owns it from there
 * on. There is no handling of closing tags, so nesting carries no meaning and components simply
 * follow the order of their opening tags.
 */
#include "gui/widgets/trees/SpecialTreeItem_xmlHandler.h"

#include "gui/core/properties/PropertyHelper.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/support/Logger.h"
#include "gui/core/system/System.h"
#include "gui/core/xml/XMLAttributes.h"
#include "gui/core/xml/XMLParser.h"
#include "gui/text/FontManager.h"
#include "gui/widgets/richedit/RichEditboxLinks.h"
#include "gui/widgets/richtext/MarkupAttributes.h"
#include "gui/widgets/trees/SpecialTree.h"

namespace Gui {
namespace {

namespace Markup = MarkupAttributes;

const ColourRect kWhite(colour(0xFFFFFFFF));

using Handler = SpecialTreeItem_xmlHandler;

/// The named font, else the item's. An unknown name throws UnknownObjectException, which ends the parse.
const Font* FontOf(const XMLAttributes& attributes, const SpecialTreeItem& item) {
    const String name = attributes.getValueAsString(Handler::FontAttribute);
    // Without a name this runs the item's own chain: its font, the tree's, then the system
    // default.
    return name.empty() ? item.getFont() : &FontManager::getSingleton().get(name);
}

}  // namespace

// Elements and attributes may differ only by case: "T" is an element, "t" an attribute. Some calls
// in elementStart pass the literals "c" and "id", so a change to those names here must be made
// there too.
const String Handler::ContentElement("content");
const String Handler::TextElement("T");
const String Handler::ImageElement("I");
const String Handler::GoToElement("G");
const String Handler::TextAttribute("t");
const String Handler::ColourAttribute("c");
const String Handler::FontAttribute("f");
const String Handler::TextColourAttribute("TextColor");
const String Handler::ImagesetAttribute("s");
const String Handler::ImageAttribute("i");
const String Handler::IdAttribute("id");
const String Handler::MapAttribute("m");
const String Handler::XAttribute("x");
const String Handler::YAttribute("y");
const String Handler::NpcIdAttribute("npcid");
const String Handler::CoachmanAttribute("j");
const String Handler::GoToAttribute("goto");

SpecialTreeItem_xmlHandler::SpecialTreeItem_xmlHandler(const String& markup, SpecialTreeItem* item) : mItem(item) {
    // The parser calls back into this object while it is still being constructed. mItem is already
    // set by then, but an override of elementStart in a derived class would not be reached.
    if (!markup.empty()) System::getSingleton().getXMLParser()->parseXMLContent(*this, markup);
}

SpecialTreeItem_xmlHandler::SpecialTreeItem_xmlHandler(const String& /*filename*/, const String& /*resourceGroup*/) {}

SpecialTreeItem& SpecialTreeItem_xmlHandler::getObject() const {
    if (!mItem) throw InvalidRequestException("SpecialTreeItem_xmlHandler::getObject: Attempt to access null object.");
    return *mItem;
}

void SpecialTreeItem_xmlHandler::elementStart(const String& element, const XMLAttributes& attributes) {
    // The root and unknown elements are passed over before the item is asked for, so without an
    // item only "T", "I" and "G" throw.
    if (element == ContentElement) return;
    if (element != TextElement && element != ImageElement && element != GoToElement) {
        // The name is a peer's text: it is logged as it stands, never read as a format.
        logError("RichEditbox_xmlHandler::elementStart: Unknown element encountered: <" + element);
        return;
    }
    SpecialTreeItem& item = getObject();
    if (element == TextElement) {
        // Held by a unique_ptr until it is complete, because FontOf can throw on an unknown font
        // name. Components added by earlier elements stay in the item in that case.
        auto text = std::make_unique<RichEditboxTextComponent>(attributes.getValueAsString(TextAttribute));
        ColourRect colours = Markup::Colours(attributes, "c", kWhite);
        if (attributes.exists(TextColourAttribute)) {
            // When both colour attributes are present, TextColor replaces what "c" gave.
            colours = PropertyHelper::stringToColourRect(attributes.getValueAsString(TextColourAttribute));
        }
        text->setColours(colours);
        text->setFont(FontOf(attributes, item));
        item.addChildCompent(text.release());
    } else if (element == ImageElement) {
        item.addChildCompent(new RichEditboxImageComponent(attributes.getValueAsString(ImagesetAttribute),
                                                           attributes.getValueAsString(ImageAttribute),
                                                           Markup::Int(attributes, "id")));
    } else {
        auto link = std::make_unique<RichEditboxGoToComponent>(attributes.getValueAsString(TextAttribute));
        link->setFont(FontOf(attributes, item));
        // Unlike a text, a link without "c" is not set to white but keeps the colours it was made
        // with.
        if (attributes.exists(ColourAttribute)) link->setColours(Markup::Colours(attributes, "c", kWhite));
        const Markup::GoToTarget target = Markup::ReadGoToTarget(attributes);
        // This row has no NPC key and nothing special.
        link->destination() = {target.mapId,    target.x,          target.y, target.npcId, 0,
                               target.coachman, target.goDirectly, 0};
        item.addChildCompent(link.release());
    }
}

}  // namespace Gui

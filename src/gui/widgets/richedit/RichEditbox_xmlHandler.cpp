/*
 * Turns markup into the components of a rich edit box. The constructor runs the whole parse, and
 * each opening tag becomes one component that is handed to the box at once, in document order. In
 * check mode the handler also remembers the plain text components, so that CheckShied() can
 * afterwards test their joined text and write the changed pieces back. That call needs the box to
 * still hold those components.
 */
#include "gui/widgets/richedit/RichEditbox_xmlHandler.h"

#include "gui/core/properties/PropertyHelper.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/support/Logger.h"
#include "gui/core/system/System.h"
#include "gui/core/xml/XMLAttributes.h"
#include "gui/core/xml/XMLParser.h"
#include "gui/text/FontManager.h"
#include "gui/widgets/richedit/RichEditbox.h"
#include "gui/widgets/richtext/MarkupAttributes.h"

namespace Gui {
namespace {

namespace Markup = MarkupAttributes;

const ColourRect kWhite(colour(0xFFFFFFFF));

/// "c" on all four corners, then "TextColor", when present, in its place.
ColourRect TextColours(const XMLAttributes& attributes) {
    ColourRect colours = Markup::Colours(attributes, "c", kWhite);
    if (attributes.exists("TextColor")) {
        colours = PropertyHelper::stringToColourRect(attributes.getValueAsString("TextColor"));
    }
    return colours;
}

/// The named font, else the box's own. An unknown name throws UnknownObjectException, which ends the parse.
const Font* FontOf(const XMLAttributes& attributes, const RichEditbox& box) {
    const String name = attributes.getValueAsString("f");
    return name.empty() ? box.getFont(true) : &FontManager::getSingleton().get(name);
}

}  // namespace

// Names are compared exactly, case included. Those of the links must equal the names that their
// GenerateParseText() methods write, or written markup could not be read back.
const String RichEditbox_xmlHandler::ContentElement("content");
const String RichEditbox_xmlHandler::TextElement("T");
const String RichEditbox_xmlHandler::ImageElement("I");
const String RichEditbox_xmlHandler::ButtonImageElement("BI");
const String RichEditbox_xmlHandler::BreakElement("B");
const String RichEditbox_xmlHandler::LinkElement("L");
const String RichEditbox_xmlHandler::GoToElement("G");
const String RichEditbox_xmlHandler::EmotionElement("E");
const String RichEditbox_xmlHandler::TipsElement("P");
const String RichEditbox_xmlHandler::NameElement("N");
const String RichEditbox_xmlHandler::FamilyElement("F");
const String RichEditbox_xmlHandler::HttpElement("Http");

RichEditbox_xmlHandler::RichEditbox_xmlHandler(const String& markup, RichEditbox* box, bool check)
    : mBox(box), mCheck(check) {
    // The callbacks arrive during this call, so the box and the check flag must be set before it.
    // If an element throws, the components added before it stay in the box.
    if (!markup.empty()) System::getSingleton().getXMLParser()->parseXMLContent(*this, markup);
}

RichEditbox_xmlHandler::RichEditbox_xmlHandler(const String& /*filename*/, const String& /*resourceGroup*/) {}

RichEditbox& RichEditbox_xmlHandler::getObject() const {
    if (!mBox) throw InvalidRequestException("RichEditbox_xmlHandler::getObject: Attempt to access null object.");
    return *mBox;
}

// All that a component needs stands in the attributes of its opening tag, so it is complete by the
// time it joins the box.
void RichEditbox_xmlHandler::elementStart(const String& element, const XMLAttributes& attributes) {
    // Called first in each branch that builds something, so a missing box throws before anything
    // is allocated. The content element and unknown elements pass without a box.
    const auto requireBox = [this](const char* operation) -> RichEditbox& {
        if (!mBox) {
            throw InvalidRequestException("RichEditbox_xmlHandler::" + String(operation) +
                                          ": Attempt to access null object.");
        }
        return *mBox;
    };
    if (element == TextElement) {
        RichEditbox& box = requireBox("elementTextStart");
        // Held by a unique_ptr because reading the colours or an unknown font name may throw;
        // release() hands it over only once it is fully set up.
        auto text = std::make_unique<RichEditboxTextComponent>(attributes.getValueAsString("t"));
        text->setColours(TextColours(attributes));
        text->setFont(FontOf(attributes, box));
        // The raw pointer has to be taken before release() empties the unique_ptr. It is only
        // borrowed, for use in CheckShied().
        if (mCheck) mTexts.push_back(text.get());
        box.AddRefreshComponent(text.release());
    } else if (element == ImageElement) {
        RichEditbox& box = requireBox("elementImageStart");
        box.AddRefreshComponent(
            new RichEditboxImageComponent(attributes.getValueAsString("s"), attributes.getValueAsString("i"), 0));
    } else if (element == ButtonImageElement) {
        RichEditbox& box = requireBox("elementButtonImageStart");
        box.AddRefreshComponent(new RichEditboxButtonImageComponent(
            attributes.getValueAsString("s"), attributes.getValueAsString("i"), attributes.getValueAsString("hs"),
            attributes.getValueAsString("hi"), attributes.getValueAsString("ps"), attributes.getValueAsString("pi"),
            Markup::Int(attributes, "type")));
    } else if (element == BreakElement) {
        requireBox("elementImageStart").AddRefreshComponent(new RichEditboxBreakLineComponent());
    } else if (element == LinkElement) {
        RichEditbox& box = requireBox("elementTextStart");
        auto link = std::make_unique<RichEditboxLinkTextComponent>(attributes.getValueAsString("t"));
        // A link without "c" turns white here, in place of the yellow it was built with.
        link->setColours(Markup::Colours(attributes, "c", kWhite));
        link->setFont(FontOf(attributes, box));
        // Stores the box in the link, so that whoever handles the link can find its way back to
        // the box.
        link->SetUserData(&box);
        box.AddRefreshComponent(link.release());
    } else if (element == GoToElement) {
        RichEditbox& box = requireBox("elementTextStart");
        auto link = std::make_unique<RichEditboxGoToComponent>(attributes.getValueAsString("t"));
        link->setFont(FontOf(attributes, box));
        // Unlike a link text, a go-to link without "c" keeps the green it was built with; white
        // serves only as the reader's fallback.
        if (attributes.exists("c")) link->setColours(Markup::Colours(attributes, "c", kWhite));
        // The key of an NPC is 64 bits wide, and kept whole.
        const Markup::GoToTarget target = Markup::ReadGoToTarget(attributes);
        // Filled by position, so this order must follow the field order of DestPos.
        link->destination() = {target.mapId,  target.x,        target.y,          target.npcId,
                               target.npcKey, target.coachman, target.goDirectly, target.special};
        box.AddRefreshComponent(link.release());
    } else if (element == EmotionElement) {
        // The box makes the component from the emotion's number, so none is built here.
        requireBox("elementImageStart").AppendEmotion(Markup::Int(attributes, "e"));
    } else if (element == TipsElement) {
        RichEditbox& box = requireBox("elementTextStart");
        auto link = std::make_unique<RichEditboxTipsLinkComponent>(
            attributes.getValueAsString("t"), String(), Markup::Int64(attributes, "roleid"),
            Markup::Int(attributes, "type"), Markup::Int(attributes, "key"), Markup::Int(attributes, "baseid"),
            Markup::Int64(attributes, "shopid"), Markup::Int(attributes, "counter"), Markup::Int(attributes, "bind"),
            Markup::Int64(attributes, "loseefftime"));
        // The empty font name above left the font null; the box's own font takes its place, and an
        // "f" attribute is not read for this element.
        link->setFont(box.getFont(true));
        link->setColours(TextColours(attributes));
        // Only a number above zero underlines the link; 0 and negative numbers do not.
        link->setUnderline(Markup::Int(attributes, "underline") > 0);
        box.AddRefreshComponent(link.release());
    } else if (element == NameElement) {
        RichEditbox& box = requireBox("elementTextStart");
        auto link = std::make_unique<RichEditboxNameLinkComponent>(Markup::Int64(attributes, "roleid"),
                                                                   attributes.getValueAsString("RoleName"));
        link->setFont(box.getFont(true));
        // Here "c" is a name colour type, so it is read as a number and not as a colour.
        link->SetNameColorType(Markup::Int(attributes, "c"));
        box.AddRefreshComponent(link.release());
    } else if (element == FamilyElement) {
        RichEditbox& box = requireBox("elementTextStart");
        // The constructor wants rank before level. Both are int, so swapping them would compile
        // without a word.
        auto link = std::make_unique<RichEditboxFamilyRecruitLinkComponent>(
            Markup::Int(attributes, "id"), attributes.getValueAsString("name"), Markup::Int64(attributes, "headID"),
            attributes.getValueAsString("leader"), Markup::Int(attributes, "rank"), Markup::Int(attributes, "level"),
            attributes.getValueAsString("aim"));
        link->setFont(box.getFont(true));
        box.AddRefreshComponent(link.release());
    } else if (element == HttpElement) {
        RichEditbox& box = requireBox("elementTextStart");
        auto link = std::make_unique<RichEditboxHttpComponent>(
            attributes.getValueAsString("t"), attributes.getValueAsString("address"), FontOf(attributes, box));
        if (attributes.exists("c")) link->setColours(Markup::Colours(attributes, "c", kWhite));
        box.AddRefreshComponent(link.release());
    } else if (element != ContentElement) {
        // The name is a peer's text: it is logged as it stands, never read as a format.
        logError("RichEditbox_xmlHandler::elementStart: Unknown element encountered: " + element);
    }
}

// Tests all remembered texts as one string, so that a word spread over several text elements is
// found too. Run it after the parse; without check mode it does nothing.
void RichEditbox_xmlHandler::CheckShied() {
    if (!mCheck) return;
    String joined;
    std::vector<TextCpnInf> ranges;
    for (const RichEditboxTextComponent* text : mTexts) {
        const int start = static_cast<int>(joined.length());
        // Both ends are inclusive: the texts "ab" and "cde" give 0 to 1 and 2 to 4. An empty text
        // placed between them gives 2 to 1, an end before its start.
        ranges.push_back({start, start + static_cast<int>(text->getText().length()) - 1});
        joined += text->getText();
    }
    // The string is passed on and read again below, so the pieces written back are those the call
    // leaves in it. On false no text is touched.
    if (!System::getSingleton().CheckShied(joined)) return;
    // Measured anew after the check, since the ranges were taken from the string as it was before.
    const int length = static_cast<int>(joined.length());
    for (size_t k = 0; k < mTexts.size(); ++k) {
        const TextCpnInf& range = ranges[k];
        // Skips empty texts, whose end lies before their start, and any range that no longer fits
        // the string; those components keep the text they had.
        if (range.start < length && range.end < length && range.end >= range.start) {
            // The inclusive end needs the extra one: the range 2 to 4 takes three characters.
            mTexts[k]->setText(
                joined.substr(static_cast<size_t>(range.start), static_cast<size_t>(range.end - range.start + 1)));
        }
    }
}

}  // namespace Gui

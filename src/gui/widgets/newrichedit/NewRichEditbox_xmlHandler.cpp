/*
 * Turns markup into a list of components while the constructor runs. The parser calls elementStart
 * for an element, which checks the depth and passes it to build; build makes the component and add
 * counts its size against the limit. These steps share mRefused: once it is set the list is
 * emptied and later elements are ignored. A failed name lookup is held in mFailure until the
 * parser has returned, then thrown from the constructor. The caller takes the list with collect
 * and asks isOverSize to tell too much markup from markup that built nothing.
 */
#include "gui/widgets/newrichedit/NewRichEditbox_xmlHandler.h"

#include "gui/core/support/Exceptions.h"
#include "gui/core/support/Logger.h"
#include "gui/core/system/System.h"
#include "gui/core/xml/XMLAttributes.h"
#include "gui/core/xml/XMLParser.h"
#include "gui/text/FontManager.h"
#include "gui/widgets/richtext/MarkupAttributes.h"

namespace Gui {
namespace {

namespace Markup = MarkupAttributes;

const ColourRect kWhite(colour(0xFFFFFFFF));

/// The named font, else the GUI's default font. Throws UnknownObjectException for an unknown name.
const Font* FontOf(const XMLAttributes& attributes) {
    const String name = attributes.getValueAsString("f");
    return name.empty() ? System::getSingleton().getDefaultFont() : &FontManager::getSingleton().get(name);
}

}  // namespace

const String NewRichEditbox_xmlHandler::ContentElement("content");
const String NewRichEditbox_xmlHandler::TextElement("T");
const String NewRichEditbox_xmlHandler::ImageElement("I");
const String NewRichEditbox_xmlHandler::BreakElement("B");
const String NewRichEditbox_xmlHandler::TextLinkElement("L");
const String NewRichEditbox_xmlHandler::EmotionElement("E");
const String NewRichEditbox_xmlHandler::GoToLinkElement("G");

NewRichEditbox_xmlHandler::NewRichEditbox_xmlHandler(const String& markup, size_t maxSize) : mMaxSize(maxSize) {
    if (markup.empty()) return;
    // This calls back into elementStart and elementEnd before the constructor has finished, so the
    // members those use need their initial values by now.
    System::getSingleton().getXMLParser()->parseXMLContent(*this, markup);
    if (mFailure) {
        mComponents.clear();
        // Throwing from the constructor leaves the caller without a handler, so there is nothing
        // to collect.
        std::rethrow_exception(mFailure);
    }
}

void NewRichEditbox_xmlHandler::elementStart(const String& element, const XMLAttributes& attributes) {
    // The increment stands first so that it runs even after a refusal and stays in step with
    // elementEnd. Depth 8 passes and 9 is refused; testing mRefused keeps the message from being
    // logged again.
    if (++mDepth > kMaxDepth && !mRefused) {
        logError("NewRichEditbox_xmlHandler::elementStart: markup nested too deeply; none of it is read.");
        refuse();
    }
    if (mRefused) return;
    try {
        build(element, attributes);
    } catch (const UnknownObjectException&) {
        // The parser would swallow it; the caller hears of it once the parse is over.
        mFailure = std::current_exception();
        // Nothing is built after this, so the first failure is the one that gets thrown.
        refuse();
    }
}

void NewRichEditbox_xmlHandler::elementEnd(const String& /*element*/) {
    --mDepth;
}

void NewRichEditbox_xmlHandler::refuse() {
    mRefused = true;
    mComponents.clear();
}

void NewRichEditbox_xmlHandler::add(std::unique_ptr<NewRichEditboxComponent> component) {
    if (mRefused) return;
    mSize += component->size();
    // Filling the limit exactly is allowed: with a limit of 5 and 4 held, a component of size 1 is
    // kept, while one of size 2 discards the whole list.
    if (mSize > mMaxSize) {
        mOverSize = true;
        refuse();
        return;
    }
    mComponents.push_back(std::move(component));
}

void NewRichEditbox_xmlHandler::build(const String& element, const XMLAttributes& attributes) {
    // The root is read like a text element, so a "t" attribute on it gives text too.
    if (element == TextElement || element == ContentElement) {
        readText(attributes);
    } else if (element == TextLinkElement) {
        // A link stays one component with its whole text, unlike plain text, which readText cuts
        // into units. An empty text is not skipped here.
        auto link =
            std::make_unique<NewRichEditboxLinkTextComponent>(attributes.getValueAsString("t"), nullptr, kWhite);
        link->setColor(Markup::Colours(attributes, "c", kWhite));
        link->setFont(FontOf(attributes));
        link->setUnderline(attributes.exists("u"));
        add(std::move(link));
    } else if (element == GoToLinkElement) {
        auto link =
            std::make_unique<NewRichEditboxGoToLinkComponent>(attributes.getValueAsString("t"), nullptr, kWhite);
        link->setFont(FontOf(attributes));
        link->setUnderline(attributes.exists("u"));
        link->setColor(Markup::Colours(attributes, "c", kWhite));
        const Markup::GoToTarget target = Markup::ReadGoToTarget(attributes);
        link->mapId = target.mapId;
        link->x = target.x;
        link->y = target.y;
        link->npcId = target.npcId;
        link->npcKey = target.npcKey;
        link->coachman = target.coachman;
        link->goDirectly = target.goDirectly;
        link->special = target.special;
        add(std::move(link));
    } else if (element == ImageElement) {
        const String imageset = attributes.getValueAsString("s");
        const String image = attributes.getValueAsString("i");
        // Both names are needed to find a picture; without them the element is passed over with no
        // log entry.
        if (imageset.empty() || image.empty()) return;
        auto picture = std::make_unique<NewRichEditboxImageComponent>(imageset, image);
        picture->setSizeRatio(Markup::Float(attributes, "r", 1));
        add(std::move(picture));
    } else if (element == EmotionElement) {
        // An element without an id is dropped here, before the id is read as a number.
        if (attributes.getValueAsString("e").empty()) return;
        const int64_t id = Markup::Int64(attributes, "e");
        // A negative id becomes 0. Cast directly to unsigned, -1 would turn into the largest
        // 64-bit number.
        auto emotion =
            std::make_unique<NewRichEditboxEmotionComponent>(static_cast<uint64_t>(std::max<int64_t>(id, 0)));
        emotion->setSizeRatio(Markup::Float(attributes, "r", 1));
        add(std::move(emotion));
    } else if (element == BreakElement) {
        add(std::make_unique<NewRichEditboxBreakComponent>());
    } else {
        // The unknown element is skipped, and what was built before it and what follows are kept.
        logError("NewRichEditbox_xmlHandler::elementStart: Unknown element encountered.");
    }
}

void NewRichEditbox_xmlHandler::readText(const XMLAttributes& attributes) {
    const String text = attributes.getValueAsString("t");
    if (text.empty()) return;
    const ColourRect colours = Markup::Colours(attributes, "c", kWhite);
    const Font* font = FontOf(attributes);
    const bool underline = attributes.exists("u");
    // Only the first line feed becomes a break; any later one stays a character of its own.
    const size_t lineFeed = text.view().find(u'\n');
    // If the text has no line feed, lineFeed is npos, which `i` does not reach. The loop also ends
    // as soon as add has refused, rather than making components just to drop them.
    for (size_t i = 0; i < text.length() && !mRefused; ++i) {
        if (i == lineFeed) {
            add(std::make_unique<NewRichEditboxBreakComponent>());
            continue;
        }
        // One component per code unit gives each its own cursor position and lets translateEmotion
        // look at single characters. "ab\ncd" becomes a, b, a break, c and d.
        add(std::make_unique<NewRichEditboxTextComponent>(String(1, text[i]), font, colours, underline));
    }
}

}  // namespace Gui

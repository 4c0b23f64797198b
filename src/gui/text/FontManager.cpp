/*
 * Creates fonts from XML definitions or from direct calls and looks after them as a group. While a
 * definition is parsed, a Font element builds mObject, and the Mapping elements after it add
 * glyphs to that same object. Finished fonts enter the collection of the base class, where the
 * first one becomes the system's default font. Changes that concern all fonts are passed on from
 * here, and updateAllFont also makes the windows redraw.
 */
#include "gui/text/FontManager.h"

#include "gui/core/support/Logger.h"
#include "gui/core/system/System.h"
#include "gui/core/window/Window.h"
#include "gui/core/window/WindowManager.h"
#include "gui/core/xml/XMLAttributes.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/text/FreeTypeFont.h"
#include "gui/text/PixmapFont.h"

namespace Gui {
namespace {

// The message in startFont spells this default as "12", so the two have to change together.
constexpr float kDefaultPointSize = 12;

}  // namespace

Font_xmlHandler::Font_xmlHandler(const String& filename, const String& resourceGroup)
    : XMLResourceHandler("Font_xmlHandler") {
    // The whole file is parsed inside the constructor, so exceptions from the element methods
    // below can leave through it.
    parseResourceFile(*this, filename, "Font.xsd", resourceGroup, Font::getDefaultResourceGroup());
}

void Font_xmlHandler::elementStart(const String& element, const XMLAttributes& attributes) {
    if (element == "Mapping") return startMapping(attributes);
    if (element == "Font") return startFont(attributes);
    // An unknown element is only logged, and parsing goes on with the next one.
    logError("Font_xmlHandler::elementStart: Unknown element encountered: " + element);
}

void Font_xmlHandler::startFont(const XMLAttributes& attributes) {
    logMessage("Started creation of Font from XML specification:");
    const String type = attributes.getValueAsString("Type");
    // Checked before anything is built, because the code below treats each type that is not a
    // pixmap font as FreeType.
    if (type != FreeTypeFont::kTypeName && type != PixmapFont::kTypeName) {
        throw InvalidRequestException("Font_xmlHandler::elementFontStart: Encountered unknown font type of '" + type +
                                      "'");
    }

    const String name = attributes.getValueAsString("Name");
    const String filename = attributes.getValueAsString("Filename");
    const String group = attributes.getValueAsString("ResourceGroup");
    logMessage("---- Gui font name: " + name);
    logMessage("----       Font type: " + type);
    logMessage("----     Source file: " + filename + " in resource group: " + (group.empty() ? "(Default)" : group));

    const bool autoScaled = attributes.getValueAsBool("AutoScaled");
    // A missing attribute means the default resolution, 640 by 480. Font::writeXMLToStream leaves
    // out exactly these values, so both sides must keep using the same constant.
    const float nativeWidth = attributes.getValueAsFloat("NativeHorzRes", Font::kDefaultNativeResolution.width);
    const float nativeHeight = attributes.getValueAsFloat("NativeVertRes", Font::kDefaultNativeResolution.height);
    if (type == PixmapFont::kTypeName) {
        mObject = std::make_unique<PixmapFont>(name, filename, group, autoScaled, nativeWidth, nativeHeight);
        return;
    }
    logMessage("---- Real point size: " + attributes.getValueAsString("Size", "12"));
    // Without attributes the font has 12 points and is antialiased.
    mObject = std::make_unique<FreeTypeFont>(name, attributes.getValueAsFloat("Size", kDefaultPointSize),
                                             attributes.getValueAsBool("AntiAlias", true), filename, group, autoScaled,
                                             nativeWidth, nativeHeight);
    // The number font is looked up by name at this moment, so it must have been created before
    // this definition is read. An unknown name throws; an empty one means no number font.
    mObject->SetNumberFont(attributes.getValueAsString("NumberFont"));
}

void Font_xmlHandler::startMapping(const XMLAttributes& attributes) {
    // Mappings belong to the font that was started last, so one that comes before any Font element
    // is an error that ends the parse.
    if (!mObject) {
        throw InvalidRequestException("Imageset_xmlHandler::elementMappingStart: Attempt to access null object.");
    }
    // FreeType fonts make their glyphs from the font file, so a mapping for one is logged and
    // ignored, and the font itself stays usable.
    auto* font = dynamic_cast<PixmapFont*>(mObject.get());
    if (!font) {
        logError("Imageset_xmlHandler::elementMappingStart: <Mapping> element is only valid for Pixmap type fonts.");
        return;
    }
    font->defineMapping(static_cast<utf16>(attributes.getValueAsInteger("Codepoint")),
                        attributes.getValueAsString("Image"),
                        attributes.getValueAsFloat("HorzAdvance", PixmapFont::kAdvanceFromImage));
}

FontManager::FontManager() : NamedXMLResourceManager("Font") {
    logMessage("Gui::FontManager singleton created. ");
}

FontManager::~FontManager() {
    logMessage("---- Begining cleanup of Font system ----");
    // Done here rather than left to the base class, while this object is still a whole
    // FontManager: a virtual call made during the cleanup still reaches this class.
    destroyAll();
    logMessage("Gui::FontManager singleton destroyed. ");
}

Font& FontManager::createFreeTypeFont(const String& name, float pointSize, bool antiAliased, const String& filename,
                                      const String& resourceGroup, bool autoScaled, float nativeHorzRes,
                                      float nativeVertRes, XMLResourceExistsAction action) {
    // The font is complete before the collection is touched, so an exception from its constructor
    // leaves the existing fonts as they were. What happens when the name is already taken is
    // decided by `action`.
    auto font = std::make_unique<FreeTypeFont>(name, pointSize, antiAliased, filename, resourceGroup, autoScaled,
                                               nativeHorzRes, nativeVertRes);
    return doExistingObjectAction(name, std::move(font), action);
}

Font& FontManager::createPixmapFont(const String& name, const String& filename, const String& resourceGroup,
                                    bool autoScaled, float nativeHorzRes, float nativeVertRes,
                                    XMLResourceExistsAction action) {
    // Follows the same order as createFreeTypeFont. The new font has no mappings from here; the
    // caller adds them through defineMapping.
    auto font = std::make_unique<PixmapFont>(name, filename, resourceGroup, autoScaled, nativeHorzRes, nativeVertRes);
    return doExistingObjectAction(name, std::move(font), action);
}

void FontManager::doPostObjectAdditionAction(Font& font) {
    const Iterator fonts = getIterator();
    // True when the collection holds exactly one font, so a second font leaves the default alone.
    // The test needs the new font to be in the collection already, as stepping past the beginning
    // of an empty one is undefined.
    if (std::next(fonts.begin()) == fonts.end()) System::getSingleton().setDefaultFont(&font);
}

void FontManager::notifyDisplaySizeChanged(const Size& size) {
    // Each font gets the new ratio, but in the base implementation only auto-scaled ones rebuild
    // their glyphs.
    for (const auto& [name, font] : getIterator()) font->notifyDisplaySizeChanged(size);
}

void FontManager::writeFontToStream(const String& name, std::ostream& out) const {
    const Font& font = get(name);
    XMLSerializer xml(out);
    font.writeXMLToStream(xml);
}

void FontManager::freeAllFont() {
    // The fonts stay registered and keep their settings, so updateAllFont can build everything
    // again. Glyph pointers obtained before this call must not be used after it.
    for (const auto& [name, font] : getIterator()) font->free();
}

void FontManager::updateAllFont() {
    for (const auto& [name, font] : getIterator()) font->updateFont();
    // Comes after the whole loop, because a font may take glyphs from its number font: windows
    // should redraw only when all fonts are up to date.
    notifyGlyphsChanged();
}

void FontManager::notifyGlyphsChanged() {
    // Counted up even when there are no windows, so that whoever compares revisions still notices
    // the change.
    ++sGlyphRevision;
    const WindowManager* windows = WindowManager::getSingletonPtr();
    // Fonts can be updated while no window manager exists, and then there is nothing to redraw.
    if (!windows) return;
    for (const auto& [name, window] : windows->getIterator()) window->invalidate();
}

}  // namespace Gui

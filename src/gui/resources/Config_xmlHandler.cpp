/*
 * Reads the GUI configuration in two phases. While the XML is parsed, the element handlers only
 * store values and append to lists; nothing in the GUI system changes yet. Afterwards the caller
 * runs the initialise, load and execute methods, each of which applies one part and mostly skips
 * values left empty. Their order matters: the parser has to be chosen before the default groups,
 * directories and groups set before the automatic loading, and the sheet's window created before
 * it is looked up.
 */
#include "gui/resources/Config_xmlHandler.h"

#include "gui/core/modules/ScriptModule.h"
#include "gui/core/system/System.h"
#include "gui/core/window/WindowManager.h"
#include "gui/core/xml/XMLAttributes.h"
#include "gui/core/xml/XMLParser.h"
#include "gui/looks/WidgetLookManager.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/resources/ResourceProvider.h"
#include "gui/resources/SchemeManager.h"
#include "gui/text/FontManager.h"

namespace Gui {
namespace {

LoggingLevel levelNamed(const String& name) {
    // The match is exact and case-sensitive; an empty or unknown name gives Standard.
    return name == "Errors" ? Errors : name == "Informative" ? Informative : name == "Insane" ? Insane : Standard;
}

void setSchemaResourceGroup(const String& group) {
    const String property("SchemaDefaultResourceGroup");
    XMLParser& parser = *System::getSingleton().getXMLParser();
    // The schema group is a property of the current parser, not of a manager, and some parsers do
    // not have it. Replacing the parser later would leave the new one without this setting.
    if (parser.isPropertyPresent(property)) parser.setProperty(property, group);
}

void autoLoadLayouts(const String& pattern, const String& group) {
    for (const String& filename : listResourceFiles(pattern, group)) {
        WindowManager::getSingleton().loadWindowLayout(filename, {}, group);
    }
}

}  // namespace

const String Config_xmlHandler::GuiConfigSchemaName("GuiConfig.xsd");

// Reading

void Config_xmlHandler::elementStart(const String& element, const XMLAttributes& attributes) {
    const auto value = [&](const char* name, const char* def = "") { return attributes.getValueAsString(name, def); };
    if (element == "GuiConfig") {
        logMessage("---- Started parse of Gui config file ----");
    } else if (element == "Logging") {
        mLogFilename = value("filename");
        mLogLevel = levelNamed(value("level"));
    } else if (element == "AutoLoad") {
        // The type stays text here so that autoLoad() can quote it in its error. Without a pattern
        // the entry takes "*", every file of the group.
        mAutoLoads.push_back({value("type"), value("group"), value("pattern", "*")});
    } else if (element == "ResourceDirectory") {
        // Repeated elements add entries, unlike the plain values, where the last one read wins.
        mDirectories.push_back({value("group"), value("directory", "./")});
    } else if (element == "DefaultResourceGroup") {
        mDefaultGroups.push_back({stringToResourceType(value("type")), value("group")});
    } else if (!readPlainValues(element, attributes)) {
        // An unknown element is logged and parsing goes on, so a stray entry does not void the
        // rest of the configuration.
        logError("Config_xmlHandler::elementStart: Unknown element encountered: " + element);
    }
}

bool Config_xmlHandler::readPlainValues(const String& element, const XMLAttributes& attributes) {
    const struct {
        const char* element;
        const char* attribute;
        String& field;
    } values[] = {
        {"Scripting", "initScript", mInitScript},
        {"Scripting", "terminateScript", mTerminateScript},
        {"DefaultXMLParser", "name", mXMLParser},
        {"DefaultImageCodec", "name", mImageCodec},
        {"DefaultFont", "name", mDefaultFont},
        {"DefaultFetchFont", "name", mDefaultFetchFont},
        {"DefaultMouseCursor", "imageset", mCursorImageset},
        {"DefaultMouseCursor", "image", mCursorImage},
        {"DefaultTooltip", "name", mTooltipType},
        {"DefaultGUISheet", "name", mSheetName},
    };
    bool known = false;
    for (const auto& value : values) {
        // The loop does not stop at the first match, because one element can fill several fields:
        // "DefaultMouseCursor" matches two rows, for the imageset and the image.
        if (element != value.element) continue;
        value.field = attributes.getValueAsString(value.attribute);
        known = true;
    }
    // False tells elementStart() that no row had this element.
    return known;
}

void Config_xmlHandler::elementEnd(const String& element) {
    if (element == "GuiConfig") logMessage("---- Finished parse of Gui config file ----");
}

Config_xmlHandler::ResourceType Config_xmlHandler::stringToResourceType(const String& name) {
    if (name == "Imageset") return ResourceType::Imageset;
    if (name == "Font") return ResourceType::Font;
    if (name == "Scheme") return ResourceType::Scheme;
    if (name == "LookNFeel") return ResourceType::LookNFeel;
    if (name == "Layout") return ResourceType::Layout;
    if (name == "Script") return ResourceType::Script;
    if (name == "XMLSchema") return ResourceType::XMLSchema;
    // A misspelt name ends here too. "Fonts" in a DefaultResourceGroup element sets the resource
    // provider's general group, while in an AutoLoad element it makes autoLoad() throw.
    return ResourceType::Default;
}

// Applying

void Config_xmlHandler::initialiseLogger(const String& defaultFilename) const {
    Logger& logger = Logger::getSingleton();
    logger.setLoggingLevel(mLogLevel);
    // A file name from the configuration wins over the caller's default.
    logger.setLogFilename(mLogFilename.empty() ? defaultFilename : mLogFilename, false);
}

void Config_xmlHandler::initialiseResourceGroupDirectories() const {
    auto* provider = dynamic_cast<DirectoryResourceProvider*>(System::getSingleton().getResourceProvider());
    // Group directories are a feature of this provider class; with another provider the entries
    // are ignored.
    if (!provider) return;
    for (const auto& [group, directory] : mDirectories) provider->setResourceGroupDirectory(group, directory);
}

void Config_xmlHandler::initialiseXMLParser() const {
    // An empty name keeps the parser the system already has. Run this before
    // initialiseDefaultResourceGroups(), which may set a property on the current parser.
    if (!mXMLParser.empty()) System::getSingleton().setXMLParser(mXMLParser);
}

void Config_xmlHandler::initialiseImageCodec() const {
    if (!mImageCodec.empty()) System::getSingleton().setImageCodec(mImageCodec);
}

void Config_xmlHandler::initialiseDefaultResourceGroups() const {
    // Applied in file order, so of two entries for the same type the later one is set last.
    for (const DefaultResourceGroup& entry : mDefaultGroups) setDefaultResourceGroup(entry);
}

void Config_xmlHandler::setDefaultResourceGroup(const DefaultResourceGroup& entry) {
    switch (entry.type) {
        case ResourceType::Imageset: return Imageset::setDefaultResourceGroup(entry.group);
        case ResourceType::Font: return Font::setDefaultResourceGroup(entry.group);
        case ResourceType::Scheme: return Scheme::setDefaultResourceGroup(entry.group);
        case ResourceType::LookNFeel: return WidgetLookManager::setDefaultResourceGroup(entry.group);
        case ResourceType::Layout: return WindowManager::setDefaultResourceGroup(entry.group);
        case ResourceType::Script: return ScriptModule::setDefaultResourceGroup(entry.group);
        case ResourceType::XMLSchema: return setSchemaResourceGroup(entry.group);
        case ResourceType::Default:
            // Reached by types without a group of their own, including names that were not
            // recognised.
            return System::getSingleton().getResourceProvider()->setDefaultResourceGroup(entry.group);
    }
}

void Config_xmlHandler::loadAutoResources() const {
    // Loads in file order, so an entry that relies on another must stand below it. An exception
    // from one entry leaves the later ones unloaded.
    for (const AutoLoadResource& entry : mAutoLoads) autoLoad(entry);
}

void Config_xmlHandler::autoLoad(const AutoLoadResource& entry) {
    const auto& [typeName, group, pattern] = entry;
    switch (stringToResourceType(typeName)) {
        case ResourceType::Imageset: return ImagesetManager::getSingleton().createAll(pattern, group);
        case ResourceType::Font: return FontManager::getSingleton().createAll(pattern, group);
        case ResourceType::Scheme: return SchemeManager::getSingleton().createAll(pattern, group);
        case ResourceType::LookNFeel:
            // Looks are parsed file by file, where the types above hand the whole pattern to their
            // manager.
            for (const String& file : listResourceFiles(pattern, group)) {
                WidgetLookManager::getSingleton().parseLookNFeelSpecification(file, group);
            }
            return;
        case ResourceType::Layout: return autoLoadLayouts(pattern, group);
        // Script and XMLSchema are known types but cannot be loaded this way, so they throw just
        // as an unknown name does.
        default:
            throw InvalidRequestException("Config_xmlHandler::loadAutoResources: AutoLoad of resource type '" +
                                          typeName + "' is not currently supported.  Pattern was: " + pattern +
                                          " group was: " + group);
    }
}

void Config_xmlHandler::initialiseDefaultFont() const {
    if (!mDefaultFont.empty()) System::getSingleton().setDefaultFont(mDefaultFont);
}

void Config_xmlHandler::initialiseDefaultFetchFont() const {
    if (!mDefaultFetchFont.empty()) System::getSingleton().setDefaultFetchFont(mDefaultFetchFont);
}

void Config_xmlHandler::initialiseDefaultMouseCursor() const {
    // The cursor needs both names; one alone is ignored and the current cursor stays.
    if (mCursorImageset.empty() || mCursorImage.empty()) return;
    System::getSingleton().setDefaultMouseCursor(mCursorImageset, mCursorImage);
}

void Config_xmlHandler::initialiseDefaulTooltip() const {
    if (!mTooltipType.empty()) System::getSingleton().setDefaultTooltip(mTooltipType);
}

void Config_xmlHandler::initialiseDefaultGUISheet() const {
    // The sheet is found by window name, so its layout must be loaded first, for instance by an
    // AutoLoad entry of type "Layout".
    if (!mSheetName.empty()) System::getSingleton().setGUISheet(WindowManager::getSingleton().getWindow(mSheetName));
}

void Config_xmlHandler::executeInitScript() const {
    // Scripts may use fonts, windows or looks, so what the script relies on has to be set up
    // before this call.
    if (!mInitScript.empty()) System::getSingleton().executeScriptFile(mInitScript);
}

}  // namespace Gui

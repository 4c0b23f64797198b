#include "gui/resources/SchemeManager.h"

#include "gui/animation/AnimationManager.h"
#include "gui/core/support/Logger.h"
#include "gui/core/xml/XMLAttributes.h"

namespace Gui {

Scheme_xmlHandler::Scheme_xmlHandler(const String& filename, const String& resourceGroup)
    : XMLResourceHandler("Scheme_xmlHandler") {
    parseResourceFile(*this, filename, "GUIScheme.xsd", resourceGroup, Scheme::getDefaultResourceGroup());
}

void Scheme_xmlHandler::elementStart(const String& element, const XMLAttributes& attributes) {
    const auto value = [&](const char* name) { return attributes.getValueAsString(name); };
    const auto scheme = [&]() -> Scheme& { return requireObject("elementStart"); };
    const auto addFile = [&](Scheme::Elements& elements) {
        elements.push_back({value("Name"), value("Filename"), value("ResourceGroup")});
    };
    const auto addFactory = [&](std::vector<Scheme::Module>& modules) {
        if (modules.empty()) {
            throw InvalidRequestException("Scheme_xmlHandler::elementStart: <" + element + "> has no set to join.");
        }
        modules.back().factories.push_back(value("Name"));
    };

    if (element == "GUIScheme") {
        mObject = std::make_unique<Scheme>(value("Name"));
    } else if (element == "Imageset") {
        addFile(scheme().mImagesets);
    } else if (element == "ImagesetFromImage") {
        addFile(scheme().mImageFileImagesets);
    } else if (element == "Font") {
        addFile(scheme().mFonts);
    } else if (element == "LookNFeel") {
        addFile(scheme().mLookNFeels);
    } else if (element == "Animation") {
        AnimationManager::getSingleton().loadAnimationsFromXML(value("Filename"));
    } else if (element == "WindowSet") {
        scheme().mWidgetModules.push_back({value("Filename")});
    } else if (element == "WindowFactory") {
        addFactory(scheme().mWidgetModules);
    } else if (element == "WindowRendererSet") {
        scheme().mRendererModules.push_back({value("Filename")});
    } else if (element == "WindowRendererFactory") {
        addFactory(scheme().mRendererModules);
    } else if (element == "WindowAlias") {
        scheme().mAliases.push_back({value("Alias"), value("Target")});
    } else if (element == "SkinMapping") {
        scheme().mSkinMappings.push_back(
            {value("WindowType"), value("TargetType"), value("Renderer"), value("LookNFeel")});
    } else {
        logError("Scheme_xmlHandler::elementStart: Unknown element encountered: <" + element);
    }
}

void Scheme_xmlHandler::elementEnd(const String& element) {
    if (element == "GUIScheme") requireObject("elementGUISchemeEnd");
}

void SchemeManager::requireDestroyable(const Scheme& scheme) const {
    if (!scheme.isBusy()) return;
    throw InvalidRequestException("SchemeManager::destroy: The Scheme '" + scheme.getName() +
                                  "' is being loaded or unloaded.");
}

SchemeManager::~SchemeManager() {
    logMessage("---- Begining cleanup of GUI Scheme system ----");
    destroyAll();
}

}  // namespace Gui

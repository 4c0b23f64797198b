// The GUI configuration file: a damaged one may only log, or be refused with one of the GUI's exceptions. The steps
// that would reach files or modules outside the fuzz entry (log file, auto-loading, parsers, scripts) are left out.

#include "gui/core/modules/ScriptModule.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/window/WindowManager.h"
#include "gui/core/xml/XMLParser.h"
#include "gui/looks/WidgetLookManager.h"
#include "gui/resources/Config_xmlHandler.h"
#include "gui/resources/Imageset.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/resources/Scheme.h"
#include "gui/text/Font.h"
#include "support/gui/GuiHarness.h"

namespace {

using namespace Gui;

constexpr const char* kFile = "gui.config";

template <class Action>
void Attempt(Action action) {
    try {
        action();
    } catch (const Exception&) {
    }
}

/// One System for all inputs: each input's settings are undone after it.
GuiHarness& Harness() {
    static GuiHarness* const gui = [] {
        auto* harness = new GuiHarness;
        harness->mFiles.Write(
            "set.imageset", R"(<Imageset Name="set" Imagefile="a"><Image Name="a" Width="9" Height="9"/></Imageset>)");
        ImagesetManager::getSingleton().create("set.imageset");
        harness->AddPanel("Other", {0, 0, 20, 20});
        return harness;
    }();
    return *gui;
}

void RestoreDefaults(GuiHarness& gui) {
    for (const auto set : {&Imageset::setDefaultResourceGroup, &Font::setDefaultResourceGroup,
                           &Scheme::setDefaultResourceGroup, &WindowManager::setDefaultResourceGroup,
                           &WidgetLookManager::setDefaultResourceGroup, &ScriptModule::setDefaultResourceGroup}) {
        set("");
    }
    gui.mFiles.setDefaultResourceGroup("");
    gui.mSystem.setGUISheet(gui.mSheet);
    gui.mSystem.setDefaultMouseCursor(nullptr);
    gui.mSystem.setDefaultTooltip(static_cast<TooltipBase*>(nullptr));
    gui.mLog.lines.clear();
    gui.mLog.errors.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GuiHarness& gui = Harness();
    gui.mFiles.Write(kFile, std::string(data, data + size));
    Config_xmlHandler config;
    Attempt(
        [&] { gui.mSystem.getXMLParser()->parseXMLFile(config, kFile, Config_xmlHandler::GuiConfigSchemaName, ""); });
    Attempt([&] { config.initialiseDefaultResourceGroups(); });
    Attempt([&] { config.initialiseDefaultFont(); });
    Attempt([&] { config.initialiseDefaultFetchFont(); });
    Attempt([&] { config.initialiseDefaultMouseCursor(); });
    Attempt([&] { config.initialiseDefaulTooltip(); });
    Attempt([&] { config.initialiseDefaultGUISheet(); });
    gui.Render();
    RestoreDefaults(gui);
    return 0;
}

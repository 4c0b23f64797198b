#pragma once

#include <vector>

#include "gui/core/support/Logger.h"
#include "gui/core/xml/XMLHandler.h"

namespace Gui {

/// Reads the optional configuration file (docs/formats/gui.md), and applies it step by step while the System is being
/// constructed. A step whose settings the file does not give does nothing.
class Config_xmlHandler : public XMLHandler {
public:
    static const String GuiConfigSchemaName;

    void elementStart(const String& element, const XMLAttributes& attributes) override;
    void elementEnd(const String& element) override;

    /// Sets the level, and starts the file's log file or else this one.
    void initialiseLogger(const String& defaultFilename) const;
    void initialiseResourceGroupDirectories() const;
    void initialiseXMLParser() const;
    void initialiseImageCodec() const;
    void initialiseDefaultResourceGroups() const;
    /// Throws InvalidRequestException for a kind of resource that cannot be loaded this way.
    void loadAutoResources() const;
    void initialiseDefaultFont() const;
    void initialiseDefaultFetchFont() const;
    void initialiseDefaultMouseCursor() const;
    void initialiseDefaulTooltip() const;
    void initialiseDefaultGUISheet() const;
    void executeInitScript() const;
    const String& getTerminateScriptName() const { return mTerminateScript; }

private:
    enum class ResourceType { Imageset, Font, Scheme, LookNFeel, Layout, Script, XMLSchema, Default };

    struct ResourceDirectory {
        String group;
        String directory;
    };
    struct DefaultResourceGroup {
        ResourceType type;
        String group;
    };
    struct AutoLoadResource {
        String typeName;
        String group;
        String pattern;
    };

    static ResourceType stringToResourceType(const String& name);
    static void setDefaultResourceGroup(const DefaultResourceGroup& entry);
    static void autoLoad(const AutoLoadResource& entry);
    /// Stores the attributes of an element that holds plain values; false for any other element.
    bool readPlainValues(const String& element, const XMLAttributes& attributes);

    String mLogFilename;
    LoggingLevel mLogLevel = Errors;
    String mXMLParser;
    String mImageCodec;
    String mDefaultFont;
    String mDefaultFetchFont;
    String mCursorImageset;
    String mCursorImage;
    String mTooltipType;
    String mSheetName;
    String mInitScript;
    String mTerminateScript;
    std::vector<ResourceDirectory> mDirectories;
    std::vector<DefaultResourceGroup> mDefaultGroups;
    std::vector<AutoLoadResource> mAutoLoads;
};

}  // namespace Gui

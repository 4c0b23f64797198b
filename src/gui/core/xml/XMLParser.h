#pragma once

#include "gui/core/properties/PropertySet.h"

namespace Gui {

class XMLHandler;

/// Turns XML documents into calls of an XMLHandler. The System holds one; a handler may start a nested parse.
class XMLParser : public PropertySet {
public:
    /// Answers whether the parser is ready; does the work once.
    bool initialise() {
        if (!mInitialised) mInitialised = initialiseImpl();
        return mInitialised;
    }
    void cleanup() {
        if (mInitialised) cleanupImpl();
        mInitialised = false;
    }

    virtual void parseXMLFile(XMLHandler& handler, const String& filename, const String& schemaName,
                              const String& resourceGroup) = 0;
    virtual void parseXMLContent(XMLHandler& handler, const String& content) = 0;

    const String& getIdentifierString() const { return mIdentifier; }

protected:
    explicit XMLParser(const String& identifier) : PropertySet(identifier), mIdentifier(identifier) {}

    virtual bool initialiseImpl() = 0;
    virtual void cleanupImpl() = 0;

private:
    String mIdentifier;
    bool mInitialised = false;
};

}  // namespace Gui

#pragma once

#include <memory>

#include "gui/core/support/Exceptions.h"
#include "gui/core/xml/XMLHandler.h"

namespace Gui {

/// Feeds a file to the handler through the System's parser. An empty group means `defaultGroup`.
void parseResourceFile(XMLHandler& handler, const String& filename, const char* schemaName, const String& resourceGroup,
                       const String& defaultGroup);

/// The base of the handlers of a NamedXMLResourceManager: it builds one named T, and owns it until it is taken.
template <class T>
class XMLResourceHandler : public XMLHandler {
public:
    /// Both throw InvalidRequestException when there is no object.
    const String& getObjectName() const { return requireObject("getName").getName(); }
    std::unique_ptr<T> getObject() {
        requireObject("getObject");
        return std::move(mObject);
    }

protected:
    /// The class name is for messages.
    explicit XMLResourceHandler(const char* className) : mClassName(className) {}

    T& requireObject(const char* operation) const {
        if (mObject) return *mObject;
        throw InvalidRequestException(String(mClassName) + "::" + operation + ": Attempt to access null object.");
    }

    std::unique_ptr<T> mObject;

private:
    const char* mClassName;
};

}  // namespace Gui

#pragma once

#include "gui/core/support/Singleton.h"
#include "gui/resources/NamedXMLResourceManager.h"
#include "gui/resources/Scheme.h"
#include "gui/resources/XMLResourceHandler.h"

namespace Gui {

/// Builds a Scheme from its file (docs/formats/gui.md), without loading what it names. An element that has no scheme
/// or no set to join ends the parse.
class Scheme_xmlHandler : public XMLResourceHandler<Scheme> {
public:
    Scheme_xmlHandler(const String& filename, const String& resourceGroup);

    void elementStart(const String& element, const XMLAttributes& attributes) override;
    void elementEnd(const String& element) override;
};

/// Owns the schemes; registering one loads its resources. Created and destroyed by the System.
class SchemeManager : public Singleton<SchemeManager>, public NamedXMLResourceManager<Scheme, Scheme_xmlHandler> {
public:
    SchemeManager() : NamedXMLResourceManager("Scheme") {}
    ~SchemeManager() override;

protected:
    void doPostObjectAdditionAction(Scheme& scheme) override { scheme.loadResources(); }
    /// Throws InvalidRequestException for a scheme that is busy.
    void requireDestroyable(const Scheme& scheme) const override;
};

}  // namespace Gui

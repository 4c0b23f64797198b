#pragma once

#include "gui/core/xml/XMLParser.h"

namespace Gui {

/// The built-in parser, over the engine's reader of text and octet XML. Schemas are not used.
///
/// No exception leaves a parse, not even the handler's own: the error is logged, and the handler keeps what it had
/// received until then. Markup can come from other players; the reader refuses a document that nests deeper than
/// XMLIO::kMaxDepth, so handlers may recurse.
class XMLIOParser : public XMLParser {
public:
    XMLIOParser() : XMLParser("Gui::XMLIOParser - XMLIO  based parser module for Gui") {}

    /// Finds the file through the System's resource provider.
    void parseXMLFile(XMLHandler& handler, const String& filename, const String& schemaName,
                      const String& resourceGroup) override;
    void parseXMLContent(XMLHandler& handler, const String& content) override;

protected:
    bool initialiseImpl() override { return true; }
    void cleanupImpl() override {}
};

}  // namespace Gui

/// The parser module's entry points. Destroying null does nothing.
extern "C" {
[[gnu::visibility("default")]] Gui::XMLParser* createParser();
[[gnu::visibility("default")]] void destroyParser(Gui::XMLParser* parser);
}

#pragma once

#include <string>
#include <string_view>

#include "xml/text/XmlDocument.h"

namespace textxml {

/// The structure of a sample document, inferred from it, and source text for records of that structure.
///
/// A schema is itself a document, with one element for each distinct element or attribute name under each parent.
/// These carry "type" (for plain values), and "attribute", "multiple" and "recursive" where they are "true".
class XmlSchema : public XmlDocument {
public:
    /// False when one parent uses a name for both an attribute and an element.
    bool constructFromXml(const XmlDocument& document);

    /// "bool", "int", "float" or "string". A number may stand in parentheses.
    static const char* guessType(std::string_view text);

    /// Appends the declarations and the definitions of one record for each schema element with children, from `node`
    /// down, inner records first. A "default" attribute on a plain value replaces its type's default.
    static void generateCodeForNode(const XmlNode& node, std::string& header, std::string& source);

    /// Does nothing and answers false.
    bool generateCode(const char* /*inputPath*/, const char* /*outputPath*/) const { return false; }
};

}  // namespace textxml

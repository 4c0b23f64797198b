#pragma once

#include <string>

#include "xml/CINode.h"

/// A tree on one line, taken through every query of the reading interface:
/// name[attribute=value ...]'own text'(child child ...), with a text node as 'text' and any other kind as <kind>name.
std::string Outline(const XMLIO::CINode& node);

/// The outline of a document's root element, or "error N" with the code of its opening.
std::string OutlineOfDocument(std::string_view bytes);

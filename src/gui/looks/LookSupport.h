#pragma once

/// What the classes of a look share among themselves.

#include <vector>

#include "gui/core/text/String.h"

namespace Gui {

class PropertyInitialiser;
class Window;
class XMLSerializer;

/// Counts one step of a definition that leads to others. A look file can make these go round in a circle, which shows
/// as more nested steps than any real look has: the constructor then throws InvalidRequestException.
class NestingGuard {
public:
    /// `what` completes "... refers to itself".
    NestingGuard(const char* what, const Window& window);
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    ~NestingGuard() { --sDepth; }

private:
    static constexpr int kMaxDepth = 32;
    static inline int sDepth = 0;
};

/// The window named after this one plus the suffix; this one for an empty suffix. Throws UnknownObjectException.
Window& componentOf(const Window& window, const String& suffix);

/// Null when none sets that property.
const PropertyInitialiser* findLastInitialiser(const std::vector<PropertyInitialiser>& list, const String& property);

/// Writes the attribute unless its value is empty.
void writeOptionalAttribute(XMLSerializer& xml, const char* name, const String& value);
/// Writes `<element name="property"/>` unless the property is empty; answers whether it did.
bool writePropertyElement(XMLSerializer& xml, const char* element, const String& property);
/// Writes `<element type="type"/>`.
void writeTypeElement(XMLSerializer& xml, const char* element, const String& type);

}  // namespace Gui

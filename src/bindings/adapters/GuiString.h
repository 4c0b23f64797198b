#pragma once

#include "gui/core/text/String.h"

namespace Gui {

/// The scripts' class Gui.String, for work on the characters of a text rather than its UTF-8 bytes. Texts otherwise
/// cross as plain strings; wherever one is expected, this object will do too.
class ScriptString : public String {
public:
    ScriptString(const String& text = {}) : String(text) {}

    /// Throws std::out_of_range outside the text.
    utf16& operator[](size_type index) { return at(index); }
    String getText() const { return *this; }
    /// -1 for none.
    int indexOf(const String& text, size_type pos = 0) const { return static_cast<int>(find(text, pos)); }
};

}  // namespace Gui

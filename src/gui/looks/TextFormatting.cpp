/*
 * Turns a horizontal text formatting into a formatter object: the word-wrap values get a
 * WrappedRenderedString, the rest an AlignedRenderedString, both told to which side their lines
 * go.
 */
#include "gui/looks/TextFormatting.h"

namespace Gui {

std::unique_ptr<FormattedRenderedString> createStringFormatter(HorizontalTextFormatting formatting,
                                                               const RenderedString& string) {
    // Both helpers hand on the caller's string itself, captured by reference, which is why its
    // lifetime matters to the result.
    const auto aligned = [&](LineAlignment to) { return std::make_unique<AlignedRenderedString>(string, to); };
    const auto wrapped = [&](LineAlignment to) { return std::make_unique<WrappedRenderedString>(string, to); };
    switch (formatting) {
        case HTF_RIGHT_ALIGNED: return aligned(LineAlignment::Right);
        case HTF_CENTRE_ALIGNED: return aligned(LineAlignment::Centre);
        case HTF_JUSTIFIED: return aligned(LineAlignment::Justified);
        case HTF_WORDWRAP_LEFT_ALIGNED: return wrapped(LineAlignment::Left);
        case HTF_WORDWRAP_RIGHT_ALIGNED: return wrapped(LineAlignment::Right);
        case HTF_WORDWRAP_CENTRE_ALIGNED: return wrapped(LineAlignment::Centre);
        case HTF_WORDWRAP_JUSTIFIED: return wrapped(LineAlignment::Justified);
        // Takes HTF_LEFT_ALIGNED as well as values outside the enumeration, so the caller never
        // gets null.
        default: return aligned(LineAlignment::Left);
    }
}

}  // namespace Gui

#pragma once

namespace Gui {

/// The rhythm of an edit box's caret, which shows for `timeout` seconds and then hides for as long.
struct CaretBlink {
    void advance(float seconds) {
        if (!enabled || (elapsed += seconds) <= timeout) return;
        elapsed = 0;
        phaseOn = !phaseOn;
    }
    bool showsCaret() const { return phaseOn || !enabled; }

    bool enabled = false;
    float timeout = 0.66f;
    float elapsed = 0;
    bool phaseOn = true;
};

}  // namespace Gui

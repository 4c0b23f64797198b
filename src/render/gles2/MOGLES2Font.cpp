// The driver has no fonts: text is the GUI's business.

#include "render/gles2/MOGLES2RSI.h"

namespace Fennibar {

RSIFontPtr MOGLES2RSI::CreateFont(const char*, int) {
    MAssertFail();
}
void MOGLES2RSI::DrawText(const RSIFontPtr&, const char*, const SPixelRect*, uint32_t) {
    MAssertFail();
}
int MOGLES2RSI::GetCharWidth(const RSIFontPtr&, char) {
    MAssertFail();
}
int MOGLES2RSI::GetTextWidth(const RSIFontPtr&, const char*) {
    MAssertFail();
}

}  // namespace Fennibar

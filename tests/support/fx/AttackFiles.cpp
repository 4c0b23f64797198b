/*
 * Turns attack data into bytes and back through the library's streaming, and runs Python scripts
 * that emit such files independently of it.
 */
#include "support/fx/AttackFiles.h"

#include <stdexcept>

#include "support/base/MemoryStream.h"
#include "support/scene/StreamedFiles.h"

using namespace Fennibar;

MAttackEffectDataPtr ReadAttackEffect(const Bytes& file) {
    return ReadStreamed<MAttackEffectDataPtr>(file);
}

Bytes WriteAttackEffect(MAttackEffectDataPtr data) {
    return WriteStreamed(data);
}

MAttackEventDescData ReadAttackEvent(const Bytes& bytes) {
    MemoryStream in(bytes);
    MAttackEventDescData descriptor;
    in << descriptor;
    // Leftover bytes mean that the reader took a shorter layout than the writer used, which the
    // descriptor alone would not show.
    if (in.GetBytesLeft() != 0) throw std::runtime_error("bytes left after the descriptor");
    return descriptor;
}

Bytes WriteAttackEvent(MAttackEventDescData descriptor) {
    return WriteStreamed(descriptor);
}

NamedBytes RunAttackFormats(const std::string& script, const NamedBytes& inputs) {
    return RunFormats("from formats.attack import *\n" + script, inputs);
}

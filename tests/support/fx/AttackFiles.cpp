#include "support/fx/AttackFiles.h"

#include <stdexcept>

#include "base/memory/MResBuffer.h"
#include "scene/io/MMemoryInputStream.h"
#include "support/base/MemoryStream.h"

using namespace Fennibar;

MAttackEffectDataPtr ReadAttackEffect(const Bytes& file) {
    MMemoryInputStream in(MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(file.begin(), file.end()));
    MAttackEffectDataPtr data;
    in << data;
    return data;
}

Bytes WriteAttackEffect(MAttackEffectDataPtr data) {
    MemoryStream out;
    out << data;
    return out.Bytes();
}

MAttackEventDescData ReadAttackEvent(const Bytes& bytes) {
    MemoryStream in(bytes);
    MAttackEventDescData descriptor;
    in << descriptor;
    if (in.GetBytesLeft() != 0) throw std::runtime_error("bytes left after the descriptor");
    return descriptor;
}

Bytes WriteAttackEvent(MAttackEventDescData descriptor) {
    MemoryStream out;
    out << descriptor;
    return out.Bytes();
}

NamedBytes RunAttackFormats(const std::string& script, const NamedBytes& inputs) {
    return RunFormats("from formats.attack import *\n" + script, inputs);
}

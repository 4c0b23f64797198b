// Any bytes as a collision file. What reads must write a file that reads again and writes as many bytes.

#include "base/stream/MStream.h"
#include "fx/collision/MCollisionSpriteWrapper.h"
#include "support/base/MemoryStream.h"
#include "support/mesh/FuzzRoundTrip.h"

using namespace Fennibar;

namespace {

CollisionWrapperPtr Read(const Bytes& bytes) {
    MemoryStream in(bytes);
    CollisionWrapperPtr wrapper;
    in << wrapper;
    return wrapper;
}

Bytes Write(CollisionWrapperPtr wrapper) {
    MemoryStream out;
    out << wrapper;
    return out.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool sprites = (RegisterSpriteCollisionWrapper(), true);
    (void)sprites;
    // Boxes are written from their world corners, which may round differently once read again: compare sizes.
    return FuzzRoundTrip(data, size, Read, Write,
                         [](const Bytes& first, const Bytes& second) { return first.size() == second.size(); });
}

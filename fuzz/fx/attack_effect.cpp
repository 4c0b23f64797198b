// Any bytes as an attack-effect file, and as one attack-event descriptor. What reads must write bytes that read again
// and then write the same bytes.

#include "support/base/MemoryStream.h"
#include "support/fx/AttackFiles.h"
#include "support/mesh/FuzzRoundTrip.h"

using namespace Fennibar;

namespace {

// The descriptor reader insists that nothing is left over; a fuzz input may carry trailing bytes.
MAttackEventDescData ReadLeadingEvent(const Bytes& bytes) {
    MemoryStream in(bytes);
    MAttackEventDescData descriptor;
    in << descriptor;
    return descriptor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto same = [](const Bytes& first, const Bytes& second) { return first == second; };
    FuzzRoundTrip(data, size, ReadAttackEffect, WriteAttackEffect, same);
    return FuzzRoundTrip(data, size, ReadLeadingEvent, WriteAttackEvent, same);
}

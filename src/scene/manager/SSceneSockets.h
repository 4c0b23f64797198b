#pragma once

#include "base/math/MMatrix.h"
#include "base/text/MString.h"

namespace Fennibar {

/// A named placement on a node that can be hung under another node's host socket.
struct SClientSocket {
    MCString mName;
    MMatrix mMatrix;
};

/// A named placement on a node that others hang under, optionally on one of its bones.
struct SHostSocket {
    MCString mName;
    MMatrix mMatrix;
    MCString mBoneName;
};

}  // namespace Fennibar

#pragma once

#include "scene/animation/IMAnimationData.h"

namespace Fennibar {

/// Makes empty animation data from the type code of a record, for a reader to fill. The classes live in the modules
/// above the scene; each of them enters its creators at start-up, before any file is read, and from then on any
/// thread may create.
class MAnimDataFactory {
public:
    using Creator = MAnimationDataPtr (*)();

    /// A new datum with its class's defaults. Raises the engine assertion for a code that no record may carry and for
    /// one whose class has not been entered; never answers an empty pointer.
    static MAnimationDataPtr CreateAnimatonData(int code);

    /// Enters the class of a code; null takes it out again. Answers the creator it replaces. Asserts for a code that no
    /// record may carry.
    static Creator SetCreator(int code, Creator creator);
    /// Whether a record may carry the code.
    static bool IsRecordCode(int code);
};

}  // namespace Fennibar

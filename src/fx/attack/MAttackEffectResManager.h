#pragma once

#include "fx/attack/MAttackEffectData.h"
#include "render/IMResManager.h"

namespace Fennibar {

/// The process-wide cache of attack-effect files ("MM.ATE") by name: up to five stay loaded while nobody holds them.
/// Any thread may ask. A file is read with its stream operator; one cut short or damaged gives nothing, a missing one
/// or a wrong signature or version asserts.
class MAttackEffectResManager final : public MSafeResManager<MAttackEffectData, 5> {
public:
    static MAttackEffectResManager* GetInstance();
};

}  // namespace Fennibar

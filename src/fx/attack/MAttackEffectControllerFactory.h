#pragma once

#include <list>
#include <map>

#include "fx/attack/MAttackEffectController.h"

namespace Fennibar {

/// A pool of released flight controllers by the attack-effect file they were made from: a later request for the same
/// file takes the oldest one released instead of building a new one. A released controller stays 5 seconds of pool
/// updates. Offered to the host; nothing in the engine uses it. Main thread only.
class MAttackEffectControllerFactory {
public:
    static constexpr float kPooledLifeTime = 5.0f;

    /// A pooled controller of the file as it was released (the caller restarts it), else a new one made from the
    /// file's flight-and-hit record; empty when the file cannot be had.
    MAttackEffectControllerPtr CreateAttackEffectController(const MString& file);
    /// Keeps the controller under its file for the pool's life time.
    void ReleaseAttackEffectController(const MAttackEffectControllerPtr& controller);
    /// Ages every pooled controller and drops those past their time.
    void Update(float dt);

    size_t GetPooledCount() const;

private:
    std::map<MString, std::list<MAttackEffectControllerPtr>> mPool;
};

}  // namespace Fennibar

/*
 * Keeps the current engine in one atomic pointer, which the constructor swaps and the destructor
 * restores.
 */
#include "engine/EngineBase.h"

#include <atomic>

namespace Zandrel {
namespace {

constinit std::atomic<EngineBase*> gEngine = nullptr;

}  // namespace

EngineBase::EngineBase() : mReplaced(gEngine.exchange(this)) {}

EngineBase::~EngineBase() {
    EngineBase* self = this;
    // Restores the replaced engine only while this one is current; a newer engine stays in place.
    gEngine.compare_exchange_strong(self, mReplaced);
}

EngineBase* GetEngine() {
    return gEngine;
}

}  // namespace Zandrel

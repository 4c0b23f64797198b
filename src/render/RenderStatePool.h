#pragma once

#include <cstring>
#include <map>

#include "render/RSI.h"

namespace Fennibar {

namespace detail {
inline RSISamplerStatePtr CreateState(const SSamplerStateData& data) {
    return RSICreateSamplerState(data);
}
inline RSIRasterizerStatePtr CreateState(const SRasterizerStateData& data) {
    return RSICreateRasterizerState(data);
}
inline RSIDepthStatePtr CreateState(const SDepthStateData& data) {
    return RSICreateDepthState(data);
}
inline RSIStencilStatePtr CreateState(const SStencilStateData& data) {
    return RSICreateStencilState(data);
}
inline RSIBlendStatePtr CreateState(const SBlendStateData& data) {
    return RSICreateBlendState(data);
}
}  // namespace detail

/// Keeps one state object per distinct description, which lets the driver skip a redundant change by comparing
/// handles. State objects own nothing in GL, so they outlive device resets. Render thread only.
template <class Data, class Handle = decltype(detail::CreateState(Data{}))>
class MRenderStatePool {
public:
    static MRenderStatePool* GetInstance() {
        // Never destroyed: the process may exit on a thread that must not touch the handles.
        static auto* const pool = new MRenderStatePool;
        return pool;
    }

    const Handle& GetRSIRenderState(const Data& data) {
        if (const auto found = mStates.find(data); found != mStates.end()) return found->second;
        Handle state = detail::CreateState(data);
        MAssert(state);
        return mStates.emplace(data, std::move(state)).first->second;
    }

private:
    struct ByteOrder {
        bool operator()(const Data& a, const Data& b) const { return std::memcmp(&a, &b, sizeof(Data)) < 0; }
    };

    std::map<Data, Handle, ByteOrder> mStates;
};

/// The shared state object of a description: RSISetBlendState(GetPooledState(sBlendAlpha)).
template <class Data>
const auto& GetPooledState(const Data& data) {
    return MRenderStatePool<Data>::GetInstance()->GetRSIRenderState(data);
}

}  // namespace Fennibar

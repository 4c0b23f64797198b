/*
 * Moves animation data through a stream as type-coded records, with the same operators serving
 * both directions. The list operator hands each element to the single-datum one, which replaces
 * the caller's pointer only after the whole body has been read.
 */
#include "scene/animation/IMAnimationData.h"

#include "base/log/MAssert.h"
#include "scene/animation/MAnimDataFactory.h"

namespace Fennibar {

MStream& operator<<(MStream& stream, MAnimationDataPtr& data) {
    MAssert(stream.IsReading() || data);
    int type = stream.IsReading() ? 0 : data->GetType();
    stream << type;
    MAnimationDataPtr transferred = stream.IsReading() ? MAnimDataFactory::CreateAnimatonData(type) : data;
    MAssert(transferred);
    transferred->Serialize(stream);
    data = std::move(transferred);
    return stream;
}

MStream& operator<<(MStream& stream, MAnimationDataList& list) {
    const unsigned count = stream.SerializeCount(list.size(), kMinStreamSize<MAnimationDataPtr>);
    if (!stream.IsReading()) {
        for (MAnimationDataPtr& data : list) stream << data;
        return stream;
    }
    // Elements already held count too: a list of 2 that reads 3 more reserves 5.
    list.reserve(list.size() + count);
    for (unsigned i = 0; i < count; ++i) {
        MAnimationDataPtr data;
        stream << data;
        list.push_back(std::move(data));
    }
    return stream;
}

}  // namespace Fennibar

#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>

#include "base/memory/MResBuffer.h"
#include "scene/io/MMemoryInputStream.h"
#include "support/base/MemoryStream.h"
#include "support/scene/FormatFiles.h"

/// The object that a file's bytes hold, read as the library reads files, and how many bytes it left unread. `Ptr` is
/// the smart pointer that the stream fills.
template <class Ptr>
std::pair<Ptr, size_t> ReadStreamedAndRest(const Bytes& file) {
    Fennibar::MMemoryInputStream in(
        Fennibar::MakeSafeRefCounted<Fennibar::MVectorResBuffer<unsigned char>>(file.begin(), file.end()));
    Ptr object;
    in << object;
    return {object, in.GetBytesLeft()};
}

/// The object, whatever may follow it in the file.
template <class Ptr>
Ptr ReadStreamed(const Bytes& file) {
    return ReadStreamedAndRest<Ptr>(file).first;
}

/// The object; a test failure unless reading it uses up the file.
template <class Ptr>
Ptr ReadWholeFile(const Bytes& file) {
    auto [object, rest] = ReadStreamedAndRest<Ptr>(file);
    EXPECT_EQ(rest, 0u) << "bytes left unread";
    return object;
}

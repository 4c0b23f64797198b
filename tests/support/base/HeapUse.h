#pragma once

#include <cstddef>
#include <optional>

/// Bytes that the C heap holds for live blocks, of every thread and arena, mapped ones included; nothing under a
/// sanitizer, whose runtime owns the heap and does not answer.
std::optional<size_t> LiveHeapBytes();

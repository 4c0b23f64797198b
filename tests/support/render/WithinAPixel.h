#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "support/render/Frame.h"

/// Whether `drawn` is `expected` but for edges that rounding moved by a pixel: every pixel where the two differ (as
/// `alike` tells) has a neighbour in `expected` alike its colour in `drawn`, and fewer than `fewerThan` pixels differ.
/// The frames are of one size.
testing::AssertionResult WithinAPixel(const Frame& drawn, const Frame& expected, int fewerThan,
                                      const std::function<bool(Rgba, Rgba)>& alike = std::equal_to<Rgba>());

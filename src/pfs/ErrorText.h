#pragma once

#include <string>

namespace PFS {

/// A few words on what a last-error value means, for log lines: "a damaged package (-999)".
std::string DescribeError(int code);

}  // namespace PFS

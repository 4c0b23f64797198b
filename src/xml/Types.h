#pragma once

namespace XMLIO {

/// What CINode::GetType answers.
enum NodeKind : int {
    kOtherNode = -1,  ///< a comment, anything else, or an empty handle
    kElementNode = 0,
    kTextNode = 1,
    kCDataNode = 2,  ///< in octet documents only
};

/// What opening and saving answer.
enum Result : int {
    kOk = 0,
    kFailed = -1,  ///< text that cannot be read or parsed, or a document that cannot be saved
    kBadNativeFile = -2995,
    kTooShort = -2998,
    kBadOctets = -2999,
};

/// Documents that nest deeper are refused, so that whoever walks a tree may recurse.
inline constexpr int kMaxDepth = 256;

}  // namespace XMLIO

/*
 * Joins relative paths to the source and build folders fixed at compile time.
 */
#include "support/platform/Paths.h"

std::string SourcePath(std::string_view relative) {
    return std::string(SELKOR_SOURCE_DIR "/").append(relative);
}

std::string BuildPath(std::string_view relative) {
    return std::string(SELKOR_BUILD_DIR "/").append(relative);
}

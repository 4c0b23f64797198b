#pragma once

#include <string>
#include <string_view>

/// The absolute path of a file or folder of the repository: SourcePath("data/shader").
std::string SourcePath(std::string_view relative);

/// The absolute path of a build product: BuildPath("bin/selkor-host").
std::string BuildPath(std::string_view relative);

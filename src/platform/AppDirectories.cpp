#include "platform/AppDirectories.h"

#include <utility>

namespace Platform {
namespace {

AppDirectoryProvider& Provider() {
    static AppDirectoryProvider provider;
    return provider;
}

}  // namespace

void SetAppDirectoryProvider(AppDirectoryProvider provider) {
    Provider() = std::move(provider);
}

std::string GetAppDirectory(AppDirectory which) {
    return Provider() ? Provider()(which) : std::string();
}

std::string GetAppTempDirectory() {
    return GetAppDirectory(AppDirectory::AssetsOut) + "/temp";
}

}  // namespace Platform

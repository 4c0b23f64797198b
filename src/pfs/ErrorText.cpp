#include "pfs/ErrorText.h"

#include <cstring>
#include <utility>

#include "pfs/Types.h"

namespace PFS {
namespace {

constexpr std::pair<int, const char*> kTexts[] = {
    {kOk, "no error"},
    {kBadMetaFile, "a damaged meta file"},
    {kFileTooLarge, "too large"},
    {kNotReadable, "not readable"},
    {kBadXml, "not XML"},
    {kAccessDenied, "access denied"},
    {kInflateFailed, "a damaged entry"},
    {kDeviceMissing, "missing"},
    {kNotFound, "missing"},
    {kNoMountPoint, "outside every mount"},
    {kBusy, "in use"},
    {kUnknownFileSystem, "an unknown kind of file system"},
    {kBadDeviceName, "a bad device name"},
    {kBadPackage, "not a package, or a damaged one"},
    {kAlreadyMounted, "mounted already"},
    {kBadOptionValue, "a bad option value"},
    {kBadOptionName, "a bad option name"},
    {kBadOptionGroup, "an unknown option group"},
    {kDevicePathMissing, "missing"},
    {kEmptyDevicePath, "no device given"},
};

}  // namespace

std::string DescribeError(int code) {
    const char* text = code > 0 ? std::strerror(code) : "failed";
    for (const auto& [known, knownText] : kTexts) {
        if (known == code) text = knownText;
    }
    return std::string(text) + " (" + std::to_string(code) + ")";
}

}  // namespace PFS

#pragma once

#include <cstdint>

namespace PFS {

enum FS_TYPE : int {
    FS_NATIVE = 0,    ///< a directory, of the device or inside another mount
    FS_ZIP = 1,       ///< a zip package that can be changed
    FS_BRIEF = 2,     ///< a device kind with no file system behind it
    FS_RUNZIP = 3,    ///< a read-only zip package
    FS_INETHTTP = 4,  ///< a device kind with no file system behind it
};

enum FILE_ACCESS : int { FA_READ = 1, FA_WRITE = 2, FA_READWRITE = 3 };

enum FILE_SEEK_METHOD : int { FSM_BEGIN = 0, FSM_CURRENT = 1, FSM_END = 2 };

/// Bits of a file's open mode.
enum FILE_MODE : unsigned {
    FM_OPEN = 1,    ///< open an existing file
    FM_CREATE = 2,  ///< create it when missing
    FM_TRUNC = 4,   ///< empty it
    FM_REPLACE = FM_CREATE | FM_TRUNC,
};

/// Bits of a mount's flags.
enum MOUNT_FLAG : unsigned {
    MF_WRITABLE = 0x1,      ///< accepts writes, removals and directory changes
    MF_NOMETA = 0x2,        ///< neither reads "/files.meta" nor records created files
    MF_IMAGECACHE = 0x4,    ///< a read-only package keeps the entries that were opened
    MF_PFSFORMAT = 0x8,     ///< a writable package is written with the PFS signatures
    MF_IGNORABLE = 0x10,    ///< the mount configuration passes over a failure
    MF_RECREATE = 0x1000,   ///< a writable mount starts empty
    MF_DIRDEVICE = 0x2000,  ///< a writable device whose path is missing is a directory
};

/// What a failed Read or Write answers.
inline constexpr unsigned kIoFailed = ~0u;
/// What a failed Seek, GetPos or GetSize answers.
inline constexpr uint64_t kSeekFailed = ~uint64_t{0};

/// Values of the last error. Native failures appear as their positive errno instead.
enum ErrorCode : int {
    kOk = 0,

    kBadPathPoint = -964,
    kBadMetaVersion = -966,
    kBadMetaFile = -967,
    kFileTooLarge = -968,
    kBufferTooSmall = -969,
    kNotReadable = -970,
    kNoFile = -971,  ///< the object has no file behind it
    kCommitFailed = -974,
    kRemovingOpenFile = -975,
    kDirectoryNotEmpty = -977,
    kDirectoryExists = -978,
    kDirectoryMissing = -979,
    kEmptyName = -980,
    kBadFileName = -981,
    kBadXml = -982,
    kAccessDenied = -984,
    kInflateFailed = -985,
    kNotConvertible = -986,
    kDestinationExists = -987,
    kDeviceMissing = -988,
    kSharingViolation = -989,
    kReadOnly = -990,
    kNotFound = -991,
    kNoMountPoint = -992,  ///< no mount covers the path
    kBusy = -993,
    kNotMounted = -995,  ///< nothing is mounted exactly there
    kUnknownFileSystem = -996,
    kBadDirectoryName = -997,
    kBadDeviceName = -998,
    kBadPackage = -999,
    kAlreadyMounted = -1000,

    kNoBaseFilter = -1097,
    kBadBaseFilter = -1098,
    kBadFilterPoint = -1099,

    kBadOptionValue = -1197,
    kBadOptionName = -1198,
    kBadOptionGroup = -1199,

    kNullDevice = -1293,
    kDeviceAlreadyMounted = -1295,
    kDeviceNotMounted = -1296,
    kDevicePathMissing = -1297,
    kEmptyDevicePath = -1300,

    kCopySizeDiffers = -1998,
    kFileNotOpen = -2999,
};

/// Root of the file, stream and image classes.
class CUncopyableObject {
public:
    CUncopyableObject() = default;
    CUncopyableObject(const CUncopyableObject&) = delete;
    CUncopyableObject& operator=(const CUncopyableObject&) = delete;
    virtual ~CUncopyableObject() = default;
};

}  // namespace PFS

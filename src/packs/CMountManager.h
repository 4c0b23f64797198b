#pragma once

#include <string>

#include "base/containers/CVector.h"

namespace XMLIO {
class CINode;
}

namespace PFSX {

/// Performs a mount configuration (docs/formats/mount-configuration.md) and undoes its mounts when destroyed. Like all
/// mounting, it is for the main thread while no other thread reads files.
class CMountManager {
public:
    CMountManager() = default;
    CMountManager(const CMountManager&) = delete;
    CMountManager& operator=(const CMountManager&) = delete;
    ~CMountManager() { Unmount(); }

    /// A path that begins with "/" is virtual, any other native. Every entry is tried; the answer is 0, the code of the
    /// last entry that failed, or the XML reader's code when the file cannot be read.
    int MountDevicesFromXML(const std::string& path);

    /// Commits and unmounts, newest first. False when some mounts refuse; those are tried again next time. Options,
    /// base filters and path points stay.
    bool Unmount();

    // The single steps; each answers 0 or a failure code.
    int ParseOneXMLElement(const XMLIO::CINode& node);
    int ParseOptionElement(int group, const std::string& name, const std::string& value);
    int ParseMountElement(const std::string& dir, const std::string& device, const std::string& filter, unsigned flags);
    int ParsePathElement(const XMLIO::CINode& node);

private:
    int ParseIgnorableOption(const XMLIO::CINode& node);

    Fennibar::CVector<std::string> mMountPoints;
};

}  // namespace PFSX

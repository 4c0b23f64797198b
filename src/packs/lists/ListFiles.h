#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pfs/CBaseFile.h"
#include "xml/CFileReader.h"

/// What the readers of the update lists share.
namespace PFSX {

/// The conventional names of the lists.
inline constexpr char kPatchMetaFileName[] = "/patch.meta";
inline constexpr char kSetupMetaFileName[] = "/setup.meta";
inline constexpr char kMasterMetaFileName[] = "/master.meta";
inline constexpr char kVersionMetaFileName[] = "/version.meta";
inline constexpr char kVersion2MetaFileName[] = "/version2.meta";

/// Opens the whole of `file` as a document; answers an XMLIO::Result.
int OpenXmlFile(XMLIO::CFileReader& reader, PFS::CBaseFile& file);

/// Without text and comments.
std::vector<XMLIO::CINode> ChildElements(const XMLIO::CINode& node);

/// The pieces between the separators, empty ones too; none for an empty text.
std::vector<std::string> SplitAt(std::string_view text, char separator);

}  // namespace PFSX

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pfs/XMarshal.h"

// What the readers and writers of the map files have in common.
namespace Zandrel::MapStream {

/// Old files name their pictures from inside this folder.
inline const std::string kMapFolder = "/map";

/// Logs "`name` fileHead Error" and throws unless the next bytes are `magic`.
void ExpectMagic(const XIStream& in, std::string_view magic, const char* name);

/// The text of old versions: a length and that many bytes, of which those before the first zero count.
std::string ReadRawText(const XIStream& in);

inline void WriteCount(XOStream& out, size_t count) {
    out << static_cast<unsigned>(count);
}

/// A count, then that many points or rectangles.
template <class T>
std::vector<T> ReadList(const XIStream& in) {
    std::vector<T> list(in.ReadCount(sizeof(T)));
    for (T& item : list) in >> item;
    return list;
}

template <class T>
void WriteList(XOStream& out, const std::vector<T>& list) {
    WriteCount(out, list.size());
    for (const T& item : list) out << item;
}

}  // namespace Zandrel::MapStream

/*
 * Gives scripts plain functions over the wire stream, byte buffers and the protocol debug client.
 * The stream helpers take the stream by pointer and convert wide text to and from std::string on
 * the way. The debug functions all forward to the one ProtoDebugCli instance, so every caller
 * shares its connection.
 */
#pragma once

#include "base/text/StringUtil.h"
#include "net/debug/ProtoDebugCli.h"
#include "net/wire/Marshal.h"

namespace Bindings {

/// Writes the type that the package file declares.
template <class T>
void Put(Wire::OctetsStream* stream, const T& value) {
    *stream << value;
}

/// Reads the number type that the package file declares as the result.
class TakeNumber {
public:
    explicit TakeNumber(const Wire::OctetsStream* stream) : mStream(stream) {}

    // T is deduced from the type the caller converts to, which picks the matching read. Being
    // explicit, it needs a cast, so no read happens by an implicit conversion.
    template <Wire::Number T>
    explicit operator T() const {
        return mStream->read<T>();
    }

private:
    // Borrowed: the stream must outlive this object.
    const Wire::OctetsStream* mStream;
};

inline Wire::Octets TakeOctets(const Wire::OctetsStream* stream) {
    return stream->read<Wire::Octets>();
}

inline void PutWideText(Wire::OctetsStream* stream, const std::string& utf8) {
    *stream << Fennibar::s2ws(utf8);
}

inline std::string TakeWideText(const Wire::OctetsStream* stream) {
    return Fennibar::ws2s(stream->read<std::wstring>());
}

/// A script's string as the source of `replace`.
inline void ReplaceWithText(Wire::Octets* octets, const std::string& source, size_t count) {
    // The length is checked first because `replace` gets only a bare pointer: with 5 bytes, a
    // count of 5 passes and 6 throws.
    if (count > source.size()) throw std::out_of_range("Octets: the source is shorter than the count");
    octets->replace(source.data(), count);
}

}  // namespace Bindings

inline bool ProtoDbgCliConnect(const std::string& host, const std::string& port) {
    return Fennibar::ProtoDebugCli::GetInstance().Connect(host, port);
}

inline bool ProtoDbgCliSendMsg(const std::string& text) {
    return Fennibar::ProtoDebugCli::GetInstance().SendMessage(text);
}

inline std::string ProtoDbgCliGetMsg() {
    return Fennibar::ProtoDebugCli::GetInstance().GetMessage();
}

inline int ProtoDbgCliGetLastErr() {
    return Fennibar::ProtoDebugCli::GetInstance().GetLastError();
}

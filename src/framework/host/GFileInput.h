#pragma once

#include "pfs/streams/IMFileStream.h"

namespace Fennibar {

/// A host's own file reader, installed under a type number in the engine's file-stream manager. Each opened file gets
/// its own object from the prototype's CreateInstance and gives it back through Release. Files are opened and read on
/// the main thread and on the background loader's thread, so an implementation must allow calls from both.
class GFileInput {
public:
    virtual ~GFileInput() = default;

    /// A reader of that file; it may be invalid, but not null.
    virtual GFileInput* CreateInstance(const MString& path) = 0;
    /// Disposes of a reader made by CreateInstance.
    virtual void Release() = 0;
    /// Fills `size` bytes, or answers false.
    virtual bool Read(unsigned char* buffer, unsigned size) = 0;
    virtual unsigned GetFileSize() = 0;
    virtual bool IsValid() = 0;

    /// Installs a stream over the prototype, which stays the caller's; false as the stream manager answers.
    static bool Register(int type, GFileInput* prototype);
    /// The prototype of the type, which is the caller's again; null when the type has none.
    static GFileInput* Unregister(int type);
    /// False as the stream manager answers.
    static bool SetDefaultType(int type);
};

/// Adapts a host reader to the engine's file input stream. Owns its reader, unless it is a prototype's.
class _GFileInputStream final : public IMFileInputStream {
public:
    /// Takes ownership of a reader that CreateInstance made; a prototype is handed back through TakeInput.
    explicit _GFileInputStream(GFileInput* input) : mInput(input) {}
    ~_GFileInputStream() override;

    /// The bytes asked for when the reader delivers them all, else 0.
    int Serialize(unsigned char* data, unsigned length) override;
    MFileInputStreamPtr CreateInstance(const MString& path) const override;
    unsigned GetFileSize() const override;
    bool IsValid() const override;

    /// Gives the reader up, so that the stream's end does not release it.
    GFileInput* TakeInput();

private:
    GFileInput* mInput;
};

/// Whether the default file input stream can read the file.
bool IsFileExist(const MString& path);

}  // namespace Fennibar

#pragma once

#include "render/IMResManager.h"

namespace Fennibar {

/// The bytes of image files by name, from which image textures are built and rebuilt. An entry is a file as it is
/// stored, or the pre-decoded buffer that a loading thread made of it. Loading a missing file asserts.
class MImageFileManager final : public MSafeResManager<IMResBuffer, 5> {
public:
    static MImageFileManager* GetInstance();

    MSafeRefCountPtr<IMResBuffer> LoadResFromFileSystem(const MString& name, void* unused) override;
};

/// The bytes of audio files by name; past the next trim they live only while a user holds them. Loading a missing
/// file asserts.
class MAudioFileManager final : public MSafeResManager<IMResBuffer, 0> {
public:
    static MAudioFileManager* GetInstance();

    MSafeRefCountPtr<IMResBuffer> LoadResFromFileSystem(const MString& name, void* unused) override;
};

}  // namespace Fennibar

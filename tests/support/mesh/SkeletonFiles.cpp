#include "support/mesh/SkeletonFiles.h"

#include "base/memory/MResBuffer.h"
#include "scene/io/MMemoryInputStream.h"
#include "support/base/MemoryStream.h"

using namespace Fennibar;

MSkeletonTmplPtr ReadSkeleton(const Bytes& file) {
    MMemoryInputStream in(MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(file.begin(), file.end()));
    MSkeletonTmplPtr tmpl;
    in << tmpl;
    return tmpl;
}

Bytes WriteSkeleton(MSkeletonTmplPtr tmpl) {
    MemoryStream out;
    out << tmpl;
    return out.Bytes();
}

NamedBytes RunSkeletonFormats(const std::string& script, const NamedBytes& inputs) {
    return RunFormats("from formats.skeleton import *\n" + script, inputs);
}

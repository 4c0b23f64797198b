/*
 * Turns skeleton files into templates and back through the streamed file helpers, and runs Python
 * scripts that build such files, among them a set for the sample walker.
 */
#include "support/mesh/SkeletonFiles.h"

#include "support/scene/StreamedFiles.h"

using namespace Fennibar;

MSkeletonTmplPtr ReadSkeleton(const Bytes& file) {
    return ReadStreamed<MSkeletonTmplPtr>(file);
}

Bytes WriteSkeleton(MSkeletonTmplPtr tmpl) {
    return WriteStreamed(tmpl);
}

NamedBytes RunSkeletonFormats(const std::string& script, const NamedBytes& inputs) {
    return RunFormats("from formats.skeleton import *\n" + script, inputs);
}

// The sample's art folder is found relative to the script's first argument and goes to the front
// of the module path, as the import of character depends on it.
NamedBytes WalkerFiles() {
    return RunSkeletonFormats(R"(
sys.path.insert(0, sys.argv[1] + "/../sample/art")
import character
emit("walker", character.walker_skeleton().encode())
emit("default", character.Skeleton("walker", character.skeleton_bones(),
                                   [character.action("default", 0.8, character.run_pose)]).encode())
emit("mdl", character.walker_mesh().encode())
from formats.material import DIFFUSE_MAP, Level, Material, Pass, Slot
skin = Pass(flags=DIFFUSE_MAP, slots={0: Slot("/model/walker/walker.png", uv=0)})
emit("mat", Material([Level(0.0, {0: skin})], textures_in_dir=0).encode())
)");
}

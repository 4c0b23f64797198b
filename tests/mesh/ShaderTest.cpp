#include <gtest/gtest.h>

#include "support/platform/Paths.h"
#include "support/platform/RunCommand.h"
#include "support/platform/TempDir.h"

namespace {

// Each shader under every combination of the defines its vertex layouts may announce.
TEST(MeshShaders, AreValidGlslEs100UnderEveryLayout) {
    const TempDir folder;
    std::string command = "glslangValidator";
    for (const std::string name : {"skin_mesh.vert", "skin_mesh.frag", "skin_mesh_edge.vert", "skin_mesh_edge.frag",
                                   "simple_mesh.vert", "simple_mesh.frag"}) {
        const std::string source = ReadNativeFile(SourcePath("data/shader/glsl/" + name));
        // Meshes take the declaration's define of their texture coordinates (DeclareInputUV0) and the define of a
        // texture to sample (DeclareOutputUV0), each without the other too.
        const std::string in = "#define DeclareInputUV0\n", out = "#define DeclareOutputUV0\n";
        for (const std::string& defines :
             {std::string(), in, out, "#define DeclareNormal\n#define DeclareColor\n" + in + out}) {
            command += " " + folder.Write(std::to_string(defines.size()) + "-" + name,
                                          "#version 100\nprecision mediump float;\n" + defines + source);
        }
    }
    const CommandResult result = RunCommand(command);
    EXPECT_EQ(result.status, 0) << result.output;
}

}  // namespace

#pragma once

#include "mesh/skeleton/MSkeletonTmpl.h"
#include "support/scene/FormatFiles.h"

/// The template in the bytes of a skeleton file, read as the library reads files.
Fennibar::MSkeletonTmplPtr ReadSkeleton(const Bytes& file);
/// The bytes of the template's file as the library writes it.
Bytes WriteSkeleton(Fennibar::MSkeletonTmplPtr tmpl);
/// Runs a script of the Python skeleton writer (formats.skeleton is imported whole) and answers what it emitted.
NamedBytes RunSkeletonFormats(const std::string& script, const NamedBytes& inputs = {});
/// The sample walker, written by the sample's own art script: "walker" (its skeleton), "default" (the same bones with
/// the run loop named "default"), "mdl" (its mesh) and "mat" (a material of one pass textured by "walker.png").
NamedBytes WalkerFiles();

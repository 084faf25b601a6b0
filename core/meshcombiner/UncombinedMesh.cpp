/*
 * Registers UncombinedMesh with the platform's type system; the class itself is header-only.
 */
#include "core/meshcombiner/UncombinedMesh.h"

PLATFORM_REGISTER_TYPE(Core::MeshCombiner::UncombinedMesh);

/*
 * Registers a component type that adds no fields or behaviour.
 */
#include "core/meshcombiner/CombineMeshInFile.h"

PLATFORM_REGISTER_TYPE(Core::MeshCombiner::CombineMeshInFile);

/*
 * Registers the asset type whose own field is a path list.
 */
#include "core/meshcombiner/MeshCombinedData.h"

PLATFORM_REGISTER_TYPE(Core::MeshCombiner::MeshCombinedData);

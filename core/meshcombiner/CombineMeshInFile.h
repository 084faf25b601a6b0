// CombineMeshInFile: an authoring marker for objects whose combined meshes are saved to a file by
// authoring tools. Nothing reads it at run time.
#pragma once

#include "platform/object/Component.h"

namespace Core::MeshCombiner {

class CombineMeshInFile final : public Platform::Component {};

}  // namespace Core::MeshCombiner

// Registers the node kinds that have no source of their own.
#include "core/runtime/scenes/LoopNode.h"
#include "core/runtime/scenes/SequenceNode.h"

PLATFORM_REGISTER_TYPE(Core::Levels::SequenceNode);
PLATFORM_REGISTER_TYPE(Core::Levels::LoopNode);
PLATFORM_REGISTER_TYPE(Core::Levels::Node);

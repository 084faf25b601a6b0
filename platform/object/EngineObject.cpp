/*
 * Ties an object to its registry slot: construction claims it, MarkDestroyed kills the handle,
 * destruction frees the slot.
 */
#include "platform/object/EngineObject.h"

namespace Platform {

EngineObject::EngineObject() : _handle(ObjectRegistry::Add(this)) {}

EngineObject::~EngineObject() {
    ObjectRegistry::Release(_handle);
}

void EngineObject::MarkDestroyed() {
    _destroyed = true;
    ObjectRegistry::Kill(_handle);
}

}  // namespace Platform

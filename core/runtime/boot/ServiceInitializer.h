// ServiceInitializer: base of the asynchronous service loaders that the boot clones, starts and
// polls at the end of every frame until each reports that it is loaded.
#pragma once

#include "platform/object/Component.h"

namespace Core {

class ServiceInitializer : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// Begins whatever the service needs.
    virtual void StartLoad() = 0;
    /// True once the service is ready; may turn true in any later frame, or at once.
    [[nodiscard]] virtual bool IsLoaded() = 0;
};

}  // namespace Core

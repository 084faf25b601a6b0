// PageType: base pages replace each other (one at a time); overlays come and go on top.
#pragma once

#include "platform/object/Reflection.h"

namespace Core::UI {

PLATFORM_ENUM(PageType, Base, Overlay)

}  // namespace Core::UI

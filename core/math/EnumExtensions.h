// EnumExtensions: facts about enumerations declared with PLATFORM_ENUM.
#pragma once

#include "platform/object/Reflection.h"

namespace Core {

class EnumExtensions {
public:
    /// The number of members declared in the enumeration T.
    template <Platform::ReflectedEnum T>
    [[nodiscard]] static int Count() {
        return static_cast<int>(EnumInfoOf(static_cast<T*>(nullptr)).Members().size());
    }
};

}  // namespace Core

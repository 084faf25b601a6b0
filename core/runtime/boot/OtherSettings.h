// OtherSettings: settings asset with the frame-rate and multi-touch values applied at boot, the
// switch of the framework's diagnostic logging, and authoring options for new source files.
#pragma once

#include "platform/content/Asset.h"

#include <string>
#include <vector>

namespace Core::Settings {

class OtherSettings : public Platform::Asset {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Asset::Reflect(b);
        b.Field("IsSetTargetFrameRate", &OtherSettings::IsSetTargetFrameRate);
        b.Field("TargetFrameRate", &OtherSettings::TargetFrameRate);
        b.Field("IsMultiTouch", &OtherSettings::IsMultiTouch);
        b.Field("IsUseUsings", &OtherSettings::IsUseUsings);
        b.Field("Usings", &OtherSettings::Usings);
        b.Field("IsUseNamespace", &OtherSettings::IsUseNamespace);
        b.Field("Namespace", &OtherSettings::Namespace);
        b.Field("IsCoreDebugLog", &OtherSettings::IsCoreDebugLog);
    }

    /// Apply TargetFrameRate at boot.
    bool IsSetTargetFrameRate = true;
    /// Frames per second asked of the engine.
    int TargetFrameRate = 60;
    /// The engine's multi-touch switch, always applied at boot.
    bool IsMultiTouch = false;
    /// Authoring options for new source files; nothing reads them at run time.
    bool IsUseUsings = false;
    std::vector<std::string> Usings;
    bool IsUseNamespace = false;
    std::string Namespace = "Core";
    /// Writes the framework's diagnostic log lines.
    bool IsCoreDebugLog = true;

    /// IsCoreDebugLog of the registry's asset; true when there is none.
    [[nodiscard]] static bool CoreDebugLog();
};

}  // namespace Core::Settings

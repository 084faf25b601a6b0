/*
 * Registers the three probe types under their qualified names, which is how content files refer to
 * them, and writes a line to one shared log whenever a hook of a ContentProbe runs.
 */
#include "tests/platform/content/ContentProbe.h"

PLATFORM_REGISTER_TYPE(Testing::ContentProbe);
PLATFORM_REGISTER_TYPE(Testing::ProbeSettings);
PLATFORM_REGISTER_TYPE(Testing::OtherProbeSettings);

namespace Testing {

std::vector<std::string>& ContentProbe::Log() {
    static std::vector<std::string> log;
    return log;
}

std::string ContentProbe::Who() const {
    return GetObject().Name() + "/" + _label;
}

void ContentProbe::OnCreate() {
    // Without a partner the recorded label stays empty.
    if (ContentProbe* p = _partner.Get()) _partnerLabelAtCreate = p->_label;
    Log().push_back("OnCreate:" + Who());
}
void ContentProbe::OnEnable() {
    Log().push_back("OnEnable:" + Who());
}
void ContentProbe::OnDisable() {
    Log().push_back("OnDisable:" + Who());
}
void ContentProbe::OnDestroy() {
    Log().push_back("OnDestroy:" + Who());
}

}  // namespace Testing

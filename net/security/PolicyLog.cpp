#include "net/security/PolicyLog.h"

namespace lumio {

const char* policyMessageName(PolicyMessage message) {
    switch (message) {
#define LUMIO_POLICY_MESSAGE_NAME(name) \
    case PolicyMessage::name:           \
        return #name;
        LUMIO_POLICY_MESSAGES(LUMIO_POLICY_MESSAGE_NAME)
#undef LUMIO_POLICY_MESSAGE_NAME
    }
    return "IDS_<?>";
}

}  // namespace lumio

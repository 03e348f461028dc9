#include "player/core/UserAgent.h"

namespace lumio {

std::string playerUserAgent(std::string_view language) {
    std::string agent = "Mozilla/5.0 (iOS; U; ";
    agent += language;
    agent += ") AppleWebKit/533.19.4 (KHTML, like Gecko) QorvaneNimbra/33.1";
    return agent;
}

}  // namespace lumio

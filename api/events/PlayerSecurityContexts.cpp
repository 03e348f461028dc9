#include "api/events/PlayerSecurityContexts.h"

#include "player/core/ApplicationRecord.h"
#include "player/core/CorePlayer.h"

namespace lumio {

bool PlayerSecurityContexts::isShutdownPending() const { return player_ != nullptr && player_->isShutdownPending(); }

SecurityHost::ApplicationIdentity PlayerSecurityContexts::applicationIdentity() const {
    if (player_ == nullptr) return {};
    const ApplicationRecord& application = player_->masterPlayer().application();
    return {.id = application.applicationId, .publisherId = application.publisherId, .idInSharedObjectNames = false};
}

}  // namespace lumio

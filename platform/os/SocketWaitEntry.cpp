/*
 * Asks the attached socket for its descriptor at each call and keeps no copy.
 */
#include "platform/os/SocketWaitEntry.h"

#include "platform/os/UdpSocket.h"

namespace platform {

int32_t SocketWaitEntry::descriptor() const { return socket_ != nullptr ? socket_->descriptor() : -1; }

}  // namespace platform

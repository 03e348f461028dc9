/*
 * Holds the process's one drag source in an atomic pointer, without owning it; null until one is
 * set.
 */
#include "platform/host/HostDragSource.h"

#include <atomic>

namespace host {

namespace {
std::atomic<HostDragSource*> installedDragSource{nullptr};
}  // namespace

HostDragSource* hostDragSource() { return installedDragSource.load(); }

void setHostDragSource(HostDragSource* source) { installedDragSource.store(source); }

}  // namespace host

#pragma once

#include "api/net/NetMonitor.h"

namespace lumio::testing {

// A net stream for the net monitor's tests: an object the test made and the context it names.
struct TestNetStream final : MonitoredNetStream {
    TestNetStream(vexcore::ScriptObject* o, const SecurityContext* c) : object(o), context(c) {}
    vexcore::ScriptObject& streamObject() override { return *object; }
    const SecurityContext& streamContext() const override { return *context; }
    vexcore::ScriptObject* object;
    const SecurityContext* context;
};

}  // namespace lumio::testing

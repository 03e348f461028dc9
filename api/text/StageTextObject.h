#pragma once

#include <memory>

#include "api/events/EventDispatcherObject.h"
#include "api/text/StageTextHost.h"

namespace vexcore {

// The native half of lumio.text::StageText: the host text control, from the script constructor's
// init to dispose (null after).
class StageTextObject final : public EventDispatcherObject {
public:
    StageTextObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);

    [[nodiscard]] lumio::StageTextHost* host() const { return host_.get(); }
    void setHost(std::unique_ptr<lumio::StageTextHost> host) {
        lumio::StageTextHost::destroy(std::move(host_));
        host_ = std::move(host);
    }
    ~StageTextObject() override { lumio::StageTextHost::destroy(std::move(host_)); }

private:
    std::unique_ptr<lumio::StageTextHost> host_;
};

}  // namespace vexcore

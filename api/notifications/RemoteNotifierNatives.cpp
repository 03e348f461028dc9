// The natives of lumio.notifications::RemoteNotifier: the registry membership that follows the
// notifier's listeners, and subscriptions through the platform player.
#include "api_glue.h"
#include "player/core/CorePlayer.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/notifications/RemoteNotifierObject.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"

namespace vexcore {

namespace {

// The platform's notification type bits, by style name.
constexpr uint32_t kNotifyBadge = 1;
constexpr uint32_t kNotifySound = 2;
constexpr uint32_t kNotifyAlert = 4;
constexpr uint32_t kNotifyAllStyles = kNotifyBadge | kNotifySound | kNotifyAlert;

lumio::PlayerVmCore* notifierCore(VmCore* core) { return dynamic_cast<lumio::PlayerVmCore*>(core); }

void registerNotifications(MethodEnv* env, uint32_t types) {
    lumio::PlayerVmCore* core = notifierCore(env->core());
    lumio::CorePlayer* player = core != nullptr ? core->owner().player() : nullptr;
    if (player != nullptr) player->registerForRemoteNotifications(types);
}

}  // namespace

ScriptObject* RemoteNotifierObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) RemoteNotifierObject(instances, classObject->prototypePtr());
}

RemoteNotifierObject::~RemoteNotifierObject() {
    if (registry_ != nullptr) registry_->removeListener(*this);
}

uint32_t* RemoteNotifierObject::listenerCount(String* type) {
    lumio::PlayerVmCore* core = notifierCore(this->core());
    if (core == nullptr || type == nullptr) return nullptr;
    if (type->equals(core->constantString(lumio::ConstantString::Notification))) return &notificationListeners_;
    if (type->equals(core->constantString(lumio::ConstantString::Status))) return &statusListeners_;
    if (type->equals(core->constantString(lumio::ConstantString::Token))) return &tokenListeners_;
    return nullptr;
}

void RemoteNotifierObject::listenerAdded(String* type) {
    uint32_t* count = listenerCount(type);
    if (count == nullptr) return;
    if (registry_ == nullptr) {
        registry_ = &notifierCore(core())->remoteNotifiers();
        registry_->addListener(*this);
    }
    ++*count;
}

void RemoteNotifierObject::listenerRemoved(String* type) {
    if (registry_ == nullptr) return;
    uint32_t* count = listenerCount(type);
    if (count != nullptr && *count > 0) --*count;
    if (notificationListeners_ == 0 && statusListeners_ == 0 && tokenListeners_ == 0) {
        registry_->removeListener(*this);
        registry_ = nullptr;
    }
}

// All styles for none or an empty list; a list with anything but a style name registers nothing.
void RemoteNotifier_subscribeStyles(MethodEnv* env, RemoteNotifierObject* /*self*/, Atom styleList) {
    auto* styles = isObjectAtom(styleList) ? dynamic_cast<ObjectVectorObject*>(atomObject(styleList)) : nullptr;
    uint32_t types = 0;
    const uint32_t count = styles != nullptr ? styles->getLength() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const Atom style = styles->getUintProperty(i);
        String* name = isStringAtom(style) ? atomString(style) : nullptr;
        auto is = [&](const char* word) { return name != nullptr && name->equalsLatin1(word); };
        if (is("badge")) {
            types |= kNotifyBadge;
        } else if (is("sound")) {
            types |= kNotifySound;
        } else if (is("alert")) {
            types |= kNotifyAlert;
        } else {
            return;
        }
    }
    registerNotifications(env, count == 0 ? kNotifyAllStyles : types);
}

void RemoteNotifier_unsubscribe(MethodEnv* env, RemoteNotifierObject* /*self*/) { registerNotifications(env, 0); }

}  // namespace vexcore

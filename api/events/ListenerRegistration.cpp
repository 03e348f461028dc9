// Adding and removing listeners, the registrations that some types make besides, and the listener
// queries of one dispatcher.
#include <algorithm>

#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "base/errors/PlayerErrorTable.h"
#include "api/events/DisplayAccess.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/EventHost.h"
#include "api/events/EventTypes.h"
#include "vm/core/StackTrace.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

using lumio::BroadcastList;
using lumio::DisplayAccess;
using lumio::EventType;
using lumio::EventTypeKind;
using lumio::ListenerList;
using lumio::ListenerRecord;
using lumio::ListenerTable;
using lumio::PriorityBucket;
using lumio::PriorityGroup;
using lumio::SecurityContext;

namespace {

// Where a listener's first record sits.
struct FoundRecord {
    ListenerList* list = nullptr;
    uint32_t index = 0;
};

// The display list whose render pass a display object's "render" listeners join: the one the display
// model finds the object on, null while it is on none (its registrations then wait as pending).
lumio::DisplayList* renderListOfTarget(lumio::EventHost* host, ScriptObject* target) {
    DisplayAccess* display = host != nullptr ? host->display() : nullptr;
    return display != nullptr ? display->displayListOf(target) : nullptr;
}

// The first record of listener for type in a group, in ascending priority, skipping one priority
// when skipped is set.
FoundRecord findListener(PriorityGroup* group, String* type, ScriptObject* listener, uint32_t stamp,
                         const int32_t* skipped) {
    if (group == nullptr) return {};
    for (uint32_t b = 0; b < group->bucketCount(); ++b) {
        PriorityBucket& bucket = *group->bucketAt(b);
        if (skipped != nullptr && bucket.priority() == *skipped) continue;
        ListenerList* list = ListenerTable::listIn(bucket, type, stamp);
        if (list == nullptr) continue;
        const int32_t index = list->indexOf(listener);
        if (index >= 0) return {list, static_cast<uint32_t>(index)};
    }
    return {};
}

// The display broadcast list and the counter of a type.
struct BroadcastSlot {
    BroadcastList list;
    int32_t lumio::RegistrationCounts::*counter;
};

BroadcastSlot broadcastSlot(EventType type) {
    switch (type) {
        case EventType::EnterFrame: return {BroadcastList::kEnterFrame, &lumio::RegistrationCounts::enterFrame};
        case EventType::FrameConstructed:
            return {BroadcastList::kFrameConstructed, &lumio::RegistrationCounts::frameConstructed};
        case EventType::ExitFrame: return {BroadcastList::kExitFrame, &lumio::RegistrationCounts::exitFrame};
        case EventType::FrameLabel: return {BroadcastList::kFrameLabel, &lumio::RegistrationCounts::frameLabel};
        case EventType::Activate: return {BroadcastList::kActivate, &lumio::RegistrationCounts::activate};
        case EventType::Deactivate: return {BroadcastList::kDeactivate, &lumio::RegistrationCounts::deactivate};
        default: return {BroadcastList::kThrottle, &lumio::RegistrationCounts::throttle};
    }
}

}  // namespace

ListenerTable& EventDispatcherObject::ensureTable() {
    if (listeners_ == nullptr) listeners_ = new (gc()) ListenerTable();
    return *listeners_;
}

ListenerList* EventDispatcherObject::findListenerList(String* type, bool capture, int32_t priority, bool create) {
    if (listeners_ == nullptr && !create) return nullptr;
    return ensureTable().findList(type, capture, priority, create, collectionStamp());
}

void EventDispatcherObject::addEventListener(String* type, ScriptObject* listener, bool useCapture, int32_t priority,
                                             bool weak) {
    const uint32_t stamp = collectionStamp();
    const EventType listed = lumio::classifyEventType(type);
    DisplayAccess* display = host_ != nullptr ? host_->display() : nullptr;
    // A listener registered at another priority keeps its first registration.
    if (listeners_ != nullptr &&
        findListener(listeners_->group(useCapture), type, listener, stamp, &priority).list != nullptr) {
        return;
    }
    // Only FrameLabel objects take "frameLabel" listeners.
    if (listed == EventType::FrameLabel && (display == nullptr || !display->isFrameLabel(dispatchTarget()))) {
        scriptToplevel().throwTypeError(lumio::playerError(lumio::PlayerError::FrameLabelListener));
    }
    ListenerList& list = *findListenerList(type, useCapture, priority, true);
    if (list.contains(listener)) return;
    const CodeContext* caller = host_ != nullptr ? host_->callingCodeContext() : core()->codeContext();
    SecurityContext* callerContext = host_ != nullptr ? host_->securityContextOf(caller) : nullptr;
    ListenerRecord* record =
        ListenerRecord::create(gc(), listener, weak, callerContext, host_ != nullptr ? host_->movieOf(caller) : nullptr);
    list.add(record);
    if (listed == EventType::UncaughtError && host_ != nullptr) host_->addUncaughtErrorListener();
    countRegistration(listed, +1);
    updateBroadcastRegistration(listed, +1, callerContext);
    if (host_ != nullptr && host_->samplerRunning()) {
        if (recordList_ == nullptr) recordList_ = new (gc()) ListenerList(gc(), nullptr);
        recordList_->add(record);
    }
    listenerAdded(type);
}

void EventDispatcherObject::removeEventListener(String* type, ScriptObject* listener, bool useCapture) {
    if (listeners_ == nullptr) return;
    const FoundRecord found =
        findListener(listeners_->group(useCapture), type, listener, collectionStamp(), nullptr);
    if (found.list == nullptr) return;
    const EventType listed = lumio::classifyEventType(type);
    if (listed == EventType::UncaughtError && host_ != nullptr) host_->removeUncaughtErrorListener();
    found.list->removeAt(found.index);
    countRegistration(listed, -1);
    updateBroadcastRegistration(listed, -1, nullptr);
    listenerRemoved(type);
    if (recordList_ != nullptr) {
        const int32_t index = recordList_->indexOf(listener);
        if (index >= 0) recordList_->removeAt(static_cast<uint32_t>(index));
    }
}

// The touch and gesture counts of the table and of the display list.
void EventDispatcherObject::countRegistration(EventType listed, int32_t step) {
    const EventTypeKind kind = lumio::kindOf(listed);
    if (kind != EventTypeKind::Touch && kind != EventTypeKind::Gesture) return;
    const bool gesture = kind == EventTypeKind::Gesture;
    lumio::DisplayList* list = displayList();
    if (list != nullptr && host_ != nullptr && host_->display() != nullptr) {
        host_->display()->countInputListeners(*list, gesture, step);
    }
    (gesture ? listeners_->counts.gesture : listeners_->counts.touch) += step;
}

// The broadcast lists follow their counters: joined at 0 to 1, left at 1 to 0. A removal passes no
// caller context.
void EventDispatcherObject::updateBroadcastRegistration(EventType listed, int32_t step, SecurityContext* caller) {
    if (host_ == nullptr) return;
    const EventTypeKind kind = lumio::kindOf(listed);
    DisplayAccess* display = host_->display();
    ScriptObject* target = dispatchTarget();
    const bool isDisplayObject = display != nullptr && display->isDisplayObject(target);
    switch (kind) {
        case EventTypeKind::DisplayBroadcast:
        case EventTypeKind::PlayerBroadcast: {
            // Display broadcasts need a display object and a display list; activate and deactivate do not
            // concern windows, which have their own.
            if (kind == EventTypeKind::DisplayBroadcast && listed != EventType::FrameLabel &&
                (!isDisplayObject || display == nullptr)) {
                return;
            }
            if (listed == EventType::FrameLabel && display == nullptr) return;
            if ((listed == EventType::Activate || listed == EventType::Deactivate) && display != nullptr &&
                display->isNativeWindow(target)) {
                return;
            }
            const BroadcastSlot slot = broadcastSlot(listed);
            int32_t& counter = listeners_->counts.*slot.counter;
            if (step < 0 && counter == 0) return;
            counter += step;
            lumio::DisplayList* list = kind == EventTypeKind::DisplayBroadcast ? displayList() : nullptr;
            if (step > 0 && counter == 1) host_->addBroadcastListener(slot.list, list, *this);
            if (step < 0 && counter == 0) host_->removeBroadcastListener(slot.list, list, *this);
            return;
        }
        case EventTypeKind::Render: {
            if (!isDisplayObject) return;
            lumio::DisplayList* list = renderListOfTarget(host_, target);
            std::vector<SecurityContext*>& pending = listeners_->pendingRender;
            if (step > 0) {
                if (list != nullptr) {
                    host_->addRenderListener(*list, *this, caller);
                } else if (std::find(pending.begin(), pending.end(), caller) == pending.end()) {
                    pending.push_back(caller);
                }
            } else if (list != nullptr) {
                host_->removeRenderListener(*list, *this);
            } else if (!pending.empty()) {
                pending.pop_back();
            }
            return;
        }
        case EventTypeKind::AllComplete:
            // Local-trusted callers, and the application's content, which passes every trust test.
            if (step > 0 && caller != nullptr &&
                (caller->isPrivileged() || caller->sandboxType() == lumio::kSandboxLocalTrusted)) {
                host_->addAllCompleteListener(*this);
            }
            return;
        default:
            return;
    }
}

void EventDispatcherObject::removeAllListeners() {
    if (listeners_ != nullptr && host_ != nullptr) {
        const lumio::RegistrationCounts& counts = listeners_->counts;
        const bool hasDisplay = host_->display() != nullptr;
        const struct {
            int32_t count;
            BroadcastList list;
            bool onDisplayList;
        } registrations[] = {
            {counts.enterFrame, BroadcastList::kEnterFrame, true},
            {counts.frameConstructed, BroadcastList::kFrameConstructed, true},
            {counts.exitFrame, BroadcastList::kExitFrame, true},
            {counts.frameLabel, BroadcastList::kFrameLabel, true},
            {counts.activate, BroadcastList::kActivate, false},
            {counts.deactivate, BroadcastList::kDeactivate, false},
            {counts.throttle, BroadcastList::kThrottle, false},
        };
        for (const auto& registration : registrations) {
            if (registration.count == 0 || (registration.onDisplayList && !hasDisplay)) continue;
            host_->removeBroadcastListener(registration.list, registration.onDisplayList ? displayList() : nullptr,
                                           *this);
        }
        if (lumio::DisplayList* list = renderListOfTarget(host_, dispatchTarget())) {
            host_->removeRenderListener(*list, *this);
        }
    }
    listeners_ = nullptr;
    recordList_ = nullptr;
    creationStack_ = nullptr;
}

void EventDispatcherObject::removeListenersOfMovie(lumio::ScriptPlayer* movie) {
    const auto removeFrom = [movie](ListenerList& list) {
        for (uint32_t i = list.length(); i-- > 0;) {
            if (list.at(i)->movie() == movie) list.removeAt(i);
        }
    };
    if (listeners_ != nullptr) {
        for (const bool capture : {true, false}) {
            PriorityGroup* group = listeners_->group(capture);
            if (group == nullptr) continue;
            for (uint32_t b = 0; b < group->bucketCount(); ++b) {
                PriorityBucket& bucket = *group->bucketAt(b);
                for (uint32_t l = 0; l < bucket.listCount(); ++l) removeFrom(*bucket.listAt(l));
            }
        }
    }
    if (recordList_ != nullptr) removeFrom(*recordList_);
}

void EventDispatcherObject::adoptPendingRenderListeners() {
    DisplayAccess* display = host_ != nullptr ? host_->display() : nullptr;
    if (display == nullptr) return;
    ScriptObject* target = dispatchTarget();
    for (int32_t i = 0; i < display->childCount(target); ++i) {
        ScriptObject* child = display->childAt(target, i);
        if (auto* dispatcher = EventDispatcherObject::fromObject(child)) dispatcher->adoptPendingRenderListeners();
    }
    lumio::DisplayList* list = renderListOfTarget(host_, target);
    if (listeners_ == nullptr || list == nullptr) return;
    for (SecurityContext* context : listeners_->pendingRender) host_->addRenderListener(*list, *this, context);
    listeners_->pendingRender.clear();
}

bool EventDispatcherObject::hasListener(String* type, bool checkSecurity) {
    if (listeners_ == nullptr) return false;
    const uint32_t stamp = collectionStamp();
    if (PriorityGroup* capture = listeners_->group(true)) {
        // Sweeping a list removes records, never buckets: the counts are read once.
        for (uint32_t b = 0, buckets = capture->bucketCount(); b < buckets; ++b) {
            ListenerList* list = ListenerTable::listIn(*capture->bucketAt(b), type, stamp);
            if (list != nullptr && list->length() > 0) return true;
        }
    }
    PriorityGroup* bubble = listeners_->group(false);
    if (bubble == nullptr) return false;
    // A LoaderInfo shows the caller only the listeners it may access.
    DisplayAccess* display = checkSecurity && host_ != nullptr ? host_->display() : nullptr;
    const bool filtered = display != nullptr && display->isLoaderInfo(dispatchTarget());
    SecurityContext* caller = filtered ? host_->securityContextOf(host_->callingCodeContext()) : nullptr;
    for (uint32_t b = 0, buckets = bubble->bucketCount(); b < buckets; ++b) {
        ListenerList* list = ListenerTable::listIn(*bubble->bucketAt(b), type, stamp);
        if (list == nullptr || list->length() == 0) continue;
        if (!filtered) return true;
        for (uint32_t i = 0; i < list->length(); ++i) {
            SecurityContext* owner = list->at(i)->securityContext();
            if (caller != nullptr && owner != nullptr && SecurityContext::canAccess(*caller, owner, false)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace vexcore

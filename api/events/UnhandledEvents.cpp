#include "api/events/UnhandledEvents.h"

#include <vector>

#include "net/security/SecurityContext.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/HeldRef.h"
#include "player/core/EngineHost.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/core/PlayerTelemetry.h"
#include "api/events/DisplayAccess.h"
#include "api/events/EventConstruction.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/EventHost.h"
#include "api/events/EventObject.h"
#include "api/events/EventTypes.h"
#include "api/events/ListenerRecord.h"
#include "vm/core/StackTrace.h"
#include "vm/core/String.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

using vexcore::Atom;
using vexcore::EventDispatcherObject;
using vexcore::EventObject;
using vexcore::String;
using vexcore::VmCore;
using Phase = EventObject::Phase;

namespace {

// A public property of an object as a String, or null when it is not one.
String* stringProperty(VmCore& core, vexcore::Toplevel& toplevel, Atom object, const char* name) {
    const Atom value = toplevel.getPublicProperty(object, core.internConstantStringLatin1(name));
    return vexcore::isStringAtom(value) ? vexcore::atomString(value) : nullptr;
}

String* concat(VmCore& core, String* a, const char* b) { return core.concatStrings(a, core.internConstantStringLatin1(b)); }

// Calls the "uncaughtError" listeners of an uncaughtErrorEvents dispatcher for the event's phase;
// their exceptions are dropped.
void invokeUncaughtErrorListeners(EventDispatcherObject& dispatcher, EventObject& event) {
    ListenerTable* table = dispatcher.listenerTable();
    if (table == nullptr) return;
    const bool capture = event.phase() == Phase::kCapturing;
    PriorityGroup* group = table->group(capture);
    const uint32_t bucketCount = group != nullptr ? group->bucketCount() : 0;
    if (bucketCount == 0) return;
    EventHost* host = dispatcher.host();
    const TelemetrySpan span(host != nullptr ? host->telemetry() : nullptr, ".ls.eventdispatcheruncaughterror");
    VmCore& core = *dispatcher.core();
    String* type = core.internConstantStringLatin1(lumio::eventTypeText(lumio::EventType::UncaughtError));
    const Atom receiver = dispatcher.scriptToplevel().global()->toAtom();
    dispatcher.walkPriorities(*group, bucketCount, type, capture, [&](const ListenerList::Walk& walk) {
        const uint32_t count = walk.length();
        for (uint32_t i = 0; i < count; ++i) {
            ListenerRecord* record = walk.at(i);
            if (vexcore::ScriptObject* function = record->liveFunction()) {
                (void)vexcore::catchScriptException(core, [&] { record->call(*function, receiver, event); },
                                                    [](vexcore::ScriptException*) {});
            }
            if (event.immediatePropagationStopped()) return false;
        }
        return true;
    });
}

// " errorID=N, operation=O , message=M , details=D" of an SQLErrorEvent's error; null without one.
String* sqlErrorDetail(VmCore& core, vexcore::Toplevel& toplevel, Atom event) {
    const Atom error = toplevel.getPublicProperty(event, core.internConstantStringLatin1("error"));
    if (!vexcore::isObjectAtom(error)) return nullptr;
    const auto field = [&](const char* name) {
        return core.atomToString(toplevel.getPublicProperty(error, core.internConstantStringLatin1(name)));
    };
    String* detail = core.concatStrings(core.internConstantStringLatin1(" errorID="), field("errorID"));
    detail = core.concatStrings(concat(core, detail, ", operation="), field("operation"));
    detail = core.concatStrings(concat(core, detail, " , message="), field("message"));
    return core.concatStrings(concat(core, detail, " , details="), field("details"));
}

// The LoaderInfos and Loaders of one uncaught-error route, held strongly while its listeners run: a
// listener that drops the last reference to a level it has not reached yet still finds it visited in
// both phases. An exact root, as its entries live in a vector the collector does not scan, and a counted
// reference per entry, as a reap frees what only a root reaches.
class RouteLevels final : public pelgc::GCRoot {
public:
    explicit RouteLevels(pelgc::GC* gc) : GCRoot(gc, this, sizeof(RouteLevels), true) {}
    RouteLevels(const RouteLevels&) = delete;
    RouteLevels& operator=(const RouteLevels&) = delete;
    ~RouteLevels() override = default;

    bool trace(pelgc::GC* gc, std::size_t /*cursor*/) override {
        for (const pelgc::HeldRef<vexcore::ScriptObject>& entry : entries_) gc->traceObject(entry.get());
        return false;
    }

    // A level's LoaderInfo and Loader, either null.
    void add(vexcore::ScriptObject* loaderInfo, vexcore::ScriptObject* loader) {
        entries_.emplace_back(loaderInfo);
        entries_.emplace_back(loader);
    }
    [[nodiscard]] std::size_t size() const { return entries_.size() / 2; }
    [[nodiscard]] vexcore::ScriptObject* loaderInfo(std::size_t level) const { return entries_[2 * level]; }
    [[nodiscard]] vexcore::ScriptObject* loader(std::size_t level) const { return entries_[2 * level + 1]; }

private:
    std::vector<pelgc::HeldRef<vexcore::ScriptObject>> entries_;
};

}  // namespace

String* statusDetail(VmCore& core, String* level, String* code) {
    if (level == nullptr || !level->equalsLatin1("error")) return nullptr;
    String* detail = core.internConstantStringLatin1(" level=error, code=");
    return code != nullptr ? core.concatStrings(detail, code) : detail;
}

String* netStatusDetail(vexcore::Toplevel& toplevel, Atom info) {
    if (!vexcore::isObjectAtom(info)) return nullptr;
    VmCore& core = *toplevel.core();
    return statusDetail(core, stringProperty(core, toplevel, info, "level"), stringProperty(core, toplevel, info, "code"));
}

String* unhandledLine(EventDispatcherObject& dispatcher, String* label, String* detail) {
    VmCore& core = *dispatcher.core();
    String* line = core.formatErrorMessage(static_cast<int32_t>(PlayerError::UnhandledEvent), label);
    if (detail != nullptr) line = core.concatStrings(line, detail);
    if (vexcore::StackTrace* stack = dispatcher.creationStack()) {
        line = core.concatStrings(concat(core, line, "\n"), stack->format(core));
    }
    return line;
}

void reportUnhandledEvent(EventDispatcherObject& dispatcher, EventObject& event) {
    VmCore& core = *dispatcher.core();
    vexcore::Toplevel& toplevel = dispatcher.scriptToplevel();
    const Atom atom = event.toAtom();
    String* line = nullptr;
    if (isInstanceOf(core, ApiClass::SQLErrorEvent, atom)) {
        String* detail = sqlErrorDetail(core, toplevel, atom);
        if (detail == nullptr) return;
        line = unhandledLine(dispatcher, core.internConstantStringLatin1("SQLErrorEvent"), detail);
    } else if (isInstanceOf(core, ApiClass::ErrorEvent, atom)) {
        String* text = stringProperty(core, toplevel, atom, "text");
        if (text == nullptr) return;
        line = unhandledLine(dispatcher, event.getType(), core.concatStrings(core.internConstantStringLatin1(" text="), text));
    } else if (isInstanceOf(core, ApiClass::StatusEvent, atom)) {
        String* detail = statusDetail(core, stringProperty(core, toplevel, atom, "level"),
                                      stringProperty(core, toplevel, atom, "code"));
        if (detail == nullptr) return;
        line = unhandledLine(dispatcher, core.internConstantStringLatin1("StatusEvent"), detail);
    } else if (isInstanceOf(core, ApiClass::NetStatusEvent, atom)) {
        String* detail =
            netStatusDetail(toplevel, toplevel.getPublicProperty(atom, core.internConstantStringLatin1("info")));
        if (detail == nullptr) return;
        line = unhandledLine(dispatcher, core.internConstantStringLatin1("NetStatusEvent"), detail);
    } else {
        return;
    }
    if (offerUncaughtError(&dispatcher, &event) && dispatcher.host() != nullptr) {
        dispatcher.host()->consoleWriteLine(line);
    }
}

bool offerUncaughtError(EventDispatcherObject* dispatcher, EventObject* errorEvent) {
    if (dispatcher == nullptr || errorEvent == nullptr) return true;
    EventHost* host = dispatcher->host();
    if (host == nullptr || !host->hasUncaughtErrorListeners()) return true;
    VmCore& core = *dispatcher->core();
    // The failing code: the dispatcher's creator, and its movie (or the running code's).
    SecurityContext* failing = dispatcher->getCreatorSecurityContext();
    ScriptPlayer* movie = failing != nullptr ? failing->getScriptPlayer() : nullptr;
    if (movie == nullptr) movie = host->movieOf(core.codeContext());
    EventObject* event = constructEvent(
        *dispatcher, ApiClass::UncaughtErrorEvent,
        {vexcore::stringAtom(core.internConstantStringLatin1(lumio::eventTypeText(lumio::EventType::UncaughtError))),
         vexcore::kTrueAtom, vexcore::kTrueAtom, errorEvent->toAtom()});
    dispatchUncaughtErrorEvent(core, failing, *event, movie);
    return !event->isDefaultPrevented();
}

bool offerUncaughtException(VmCore& core, SecurityContext* failing, Atom thrown, ScriptPlayer* movie,
                            const vexcore::Toplevel* toplevel) {
    EventHost* host = EventHost::of(core);
    if (host == nullptr || failing == nullptr || !host->hasUncaughtErrorListeners()) return true;
    if (thrown == vexcore::kNoAtom) thrown = vexcore::kNullObjectAtom;
    // The failing code's classes: no script of it runs any more, so the running code's are another's.
    EngineHost& engine = EngineHost::of(core);
    EventObject* event = constructEvent(
        toplevel != nullptr ? engine.apiClassesOf(toplevel) : engine.apiClasses(), ApiClass::UncaughtErrorEvent,
        {vexcore::stringAtom(core.internConstantStringLatin1(lumio::eventTypeText(lumio::EventType::UncaughtError))),
         vexcore::kTrueAtom, vexcore::kTrueAtom, thrown});
    dispatchUncaughtErrorEvent(core, failing, *event, movie);
    return !event->isDefaultPrevented();
}

SecurityContext* failingSecurityContext(const EventDispatcherObject* dispatcher, const ListenerRecord* listener) {
    SecurityContext* creator = dispatcher != nullptr ? dispatcher->getCreatorSecurityContext() : nullptr;
    SecurityContext* own = listener != nullptr ? listener->securityContext() : nullptr;
    return own != nullptr ? own : creator;
}

void dispatchUncaughtErrorEvent(VmCore& core, SecurityContext* failing, EventObject& event, ScriptPlayer* movie) {
    EventHost* host = EventHost::of(core);
    DisplayAccess* display = host != nullptr ? host->display() : nullptr;
    if (failing == nullptr || display == nullptr) return;
    // 1. The levels, from the failing movie outwards; objects the failing code may not reach are left out.
    LoaderLevel level;
    if (!display->levelOfMovie(movie, level)) return;
    vexcore::ScriptObject* target = level.loaderInfo;
    RouteLevels levels(core.gc());
    const auto reaches = [failing](SecurityContext* context) {
        return context != nullptr && SecurityContext::canAccess(*context, failing, false);
    };
    while (level.loaderInfo != nullptr) {
        // The first level's LoaderInfo is the target, not a level object.
        levels.add(levels.size() == 0 || !reaches(level.rootContext) ? nullptr : level.loaderInfo,
                   reaches(level.loaderContext) ? level.loader : nullptr);
        if (level.loader == nullptr || !display->enclosingLevel(level.loader, level)) break;
    }
    // Each level's LoaderInfo, then its Loader; false when the walk ends.
    const auto visitLevel = [&](std::size_t index) {
        for (vexcore::ScriptObject* object : {levels.loaderInfo(index), levels.loader(index)}) {
            if (object == nullptr) continue;
            event.setCurrentTarget(object);
            if (EventDispatcherObject* events = display->uncaughtErrorEventsOf(object)) {
                invokeUncaughtErrorListeners(*events, event);
            }
            if (event.immediatePropagationStopped()) return false;
        }
        return !event.propagationStopped();
    };
    // 2. Capture, from the outermost level in.
    event.setTarget(target);
    event.setPhase(Phase::kCapturing);
    for (std::size_t i = levels.size(); i-- > 0;) {
        if (!visitLevel(i)) return;
    }
    // 3. The failing movie's LoaderInfo.
    event.setPhase(Phase::kAtTarget);
    event.setCurrentTarget(target);
    if (target != nullptr) {
        if (EventDispatcherObject* events = display->uncaughtErrorEventsOf(target)) {
            invokeUncaughtErrorListeners(*events, event);
        }
    }
    if (event.propagationStopped()) return;
    // 4. Bubble out again.
    event.setPhase(Phase::kBubbling);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (!visitLevel(i)) return;
    }
}

}  // namespace lumio

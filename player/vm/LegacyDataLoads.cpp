#include "player/vm/LegacyDataLoads.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "net/security/SandboxTypes.h"
#include "net/security/UrlPermission.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyLoadedText.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/ScriptVariable.h"
#include "player/legacy/natives/LegacyDataTransfer.h"
#include "player/legacy/natives/LegacyPendingRequest.h"
#include "player/legacy/text/LumioString16.h"
#include "player/legacy/xml/LegacyXmlDocument.h"
#include "player/movie/ScriptPlayer.h"
#include "api/net/URLStreamProvider.h"

namespace lumio {

namespace {

// From this version a network answer reports its HTTP status to the object first.
constexpr int32_t kFirstHttpStatusVersion = 8;
// The progress properties keep the flags the load gave them: hidden and permanent.
constexpr uint16_t kProgressFlags = kDontEnum | kDontDelete;

bool isDataObject(const ScriptObject& object) {
    return object.kind() == ScriptObjectKind::kLoadVars || object.kind() == ScriptObjectKind::kXML;
}

void setProgressNumber(LegacyRuntime& runtime, ScriptObject& target, const char* name, double value) {
    ScriptAtom number;
    number.makeNumber(runtime, value);
    (void)target.setAtomVariable(name, number, kProgressFlags);
}

// What a data object without an "onData" of its own does with the text.
void defaultOnData(LegacyRuntime& runtime, ScriptObject& target, const std::string* text) {
    if (text != nullptr) {
        if (target.kind() == ScriptObjectKind::kXML) {
            if (LegacyXmlNode* node = LegacyXmlNode::fromObject(&target); node != nullptr && node->isDocument()) {
                auto& document = static_cast<LegacyXmlDocument&>(*node);
                document.parseXML(LumioString16(&runtime.player(), text->c_str(), runtime.contentVersion()));
                document.setLoaded(true);
            }
        } else {
            decodeVariablesIntoObject(runtime, target, *text);
        }
        (void)target.setAtomVariable("loaded", ScriptAtom::boolean(true), kProgressFlags);
    }
    const ScriptAtom success = ScriptAtom::boolean(text != nullptr);
    callLegacyEvent(runtime, target, "onLoad", &success, 1);
}

}  // namespace

void deliverLegacyData(LegacyRuntime& runtime, ScriptObject& target, const std::string* text) {
    if (runtime.readMember(target, runtime.internName("onData")).unwrapped().isUndefined()) {
        defaultOnData(runtime, target, text);
        return;
    }
    ScriptAtom argument = ScriptAtom::undefined();
    if (text != nullptr) argument.makeString(runtime, text->c_str(), runtime.contentVersion());
    callLegacyEvent(runtime, target, "onData", &argument, 1);
}

// One answer on its way into its target object.
class LegacyDataLoads::Load final : public UrlStreamClient {
public:
    Load(LegacyDataLoads& owner, std::unique_ptr<LegacyPendingRequest> request, bool network)
        : owner_(owner), request_(std::move(request)), network_(network) {}
    void setId(int64_t id) { id_ = id; }
    [[nodiscard]] int64_t id() const { return id_; }

    // The requester decides the redirects that need its sandbox, and the URL an answer finally came
    // from must be one it may load data from.
    [[nodiscard]] const SecurityContext* redirectRequester() const override { return request_->request.securityContext; }
    void onStreamFinalUrl(std::string_view url) override {
        if (checkURLPermission(url, request_->request.securityContext, kRequestData, false) != kUrlAllowed) refuse();
    }
    void onStreamOpen() override {}
    void onStreamLength(int64_t length) override {
        if (ScriptObject* target = request_->target()) {
            setProgressNumber(owner_.runtime_, *target, "_bytesTotal", static_cast<double>(std::max<int64_t>(length, 0)));
        }
    }
    void onStreamData(std::span<const uint8_t> bytes) override {
        if (refused_) return;
        // An answer larger than a movie may be fails.
        if (received_.size() + bytes.size() > static_cast<std::size_t>(ScriptPlayer::kDefaultSizeLimit)) return refuse();
        received_.insert(received_.end(), bytes.begin(), bytes.end());
        if (ScriptObject* target = request_->target()) {
            setProgressNumber(owner_.runtime_, *target, "_bytesLoaded", static_cast<double>(received_.size()));
        }
    }
    void onStreamStatus(int32_t status) override { status_ = status; }
    // The load goes once its answer was delivered; the provider reports its end last.
    void onStreamComplete() override {
        deliver(!refused_);
        owner_.finished(*this);
    }
    void onStreamError() override {
        deliver(false);
        owner_.finished(*this);
    }

private:
    // The answer will not reach the target: its end is a failure.
    void refuse() {
        refused_ = true;
        std::vector<uint8_t>().swap(received_);
    }
    // The answer reaches the target, which the request keeps rooted until the calls are over.
    void deliver(bool completed) {
        LegacyRuntime& runtime = owner_.runtime_;
        ScriptObject* target = request_->target();
        if (target == nullptr || !LegacyRuntime::isLive(&runtime)) return;
        if (network_ && runtime.contentVersion() >= kFirstHttpStatusVersion && isDataObject(*target)) {
            ScriptAtom status;
            status.makeNumber(runtime, status_);
            callLegacyEvent(runtime, *target, "onHTTPStatus", &status, 1);
        }
        std::optional<std::string> text;
        if (completed) text = decodeLoadedText(received_, runtime.contentVersion(), runtime.player().useCodePage);
        deliverLegacyData(runtime, *target, text ? &*text : nullptr);
    }

    LegacyDataLoads& owner_;
    std::unique_ptr<LegacyPendingRequest> request_;
    const bool network_;
    std::vector<uint8_t> received_;
    bool refused_ = false;
    int32_t status_ = 0;
    int64_t id_ = 0;
};

LegacyDataLoads::LegacyDataLoads(CorePlayer& player, LegacyRuntime& runtime) : player_(player), runtime_(runtime) {}

LegacyDataLoads::~LegacyDataLoads() {
    for (const auto& load : loads_) URLStreamProvider::release(player_.globals().asyncManager(), load->id());
}

void LegacyDataLoads::start(LocalUrlTarget target, UrlRequestBody body, std::unique_ptr<LegacyPendingRequest> request) {
    const bool network = !target.local;
    loads_.push_back(std::make_unique<Load>(*this, std::move(request), network));
    Load& load = *loads_.back();
    load.setId(URLStreamProvider::start(player_, std::move(target), load, std::move(body)));
}

void LegacyDataLoads::finished(Load& load) {
    const auto at = std::find_if(loads_.begin(), loads_.end(), [&load](const auto& held) { return held.get() == &load; });
    if (at != loads_.end()) loads_.erase(at);
}

}  // namespace lumio

/*
 * Turns one request into a list of sandbox checks and asks them one after another.
 * checkRequestSandbox fills a shared chain, askNextRequestCheck sends off one check, and that
 * check's completion either answers with the refusal or asks the next. The completion holds the
 * chain, which therefore outlives the first call when a decision comes later.
 */
#include "api/net/RequestSandbox.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "net/security/SecurityContext.h"
#include "net/security/UrlCheckRequest.h"
#include "net/url/HttpHeaders.h"

namespace lumio {

namespace {

// The checks of one request still to ask, and where their answer goes.
struct RequestSandboxChain {
    // Not owned: the context must live for as long as stillWanted answers true, since each use
    // follows that question.
    const SecurityContext* context = nullptr;
    std::string url;
    std::optional<std::vector<std::string>> headerNames;
    std::vector<RequestRefusal> steps;
    std::size_t next = 0;
    std::function<bool()> stillWanted;
    std::function<void(RequestRefusal, const std::string&)> answer;
};

void askNextRequestCheck(const std::shared_ptr<RequestSandboxChain>& chain) {
    if (!chain->stillWanted()) return;
    if (chain->next == chain->steps.size()) {
        return chain->answer(RequestRefusal::kNone, chain->context->originUrl().url.c_str());
    }
    // next moves on before checkSandbox, as the completion may run inside that call and ask for
    // the following step.
    const RequestRefusal step = chain->steps[chain->next++];
    UrlCheckRequest check = makeUrlCheckRequest(*chain->context, chain->url, 0, {});
    check.needsData = step != RequestRefusal::kHeaders;
    if (step == RequestRefusal::kHeaders) check.sentHeaders = chain->headerNames;
    check.completion = [chain, step, origin = check.originUrl](bool allowed) {
        if (!chain->stillWanted()) return;
        if (!allowed) return chain->answer(step, origin);
        askNextRequestCheck(chain);
    };
    checkSandbox(check);
}

}  // namespace

void checkRequestSandbox(const SecurityContext& context, const std::string& url, const UrlRequestBody& request, RequestNeeds needs,
                         std::function<bool()> stillWanted,
                         std::function<void(RequestRefusal refusal, const std::string& originUrl)> answer) {
    auto chain = std::make_shared<RequestSandboxChain>();
    chain->context = &context;
    chain->url = url;
    chain->stillWanted = std::move(stillWanted);
    chain->answer = std::move(answer);
    if (needs.reads) chain->steps.push_back(RequestRefusal::kLoad);
    // An empty body needs no upload check. With reads, uploads, a body and header names the steps
    // are load, upload, headers; if upload is refused, the answer is kUpload and headers are never
    // asked.
    if (needs.uploads && !request.bytes.empty()) chain->steps.push_back(RequestRefusal::kUpload);
    const HttpHeaders fields(request.headers.c_str(), static_cast<int>(HttpHeaders::Kind::kVerbatim));
    if (std::optional<std::vector<std::string>> names = fields.headerNames()) {
        chain->headerNames = std::move(names);
        chain->steps.push_back(RequestRefusal::kHeaders);
    }
    askNextRequestCheck(chain);
}

}  // namespace lumio

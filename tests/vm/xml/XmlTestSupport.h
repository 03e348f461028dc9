#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gc/GCRoot.h"
#include "tests/vm/core/ThrowTestCore.h"
#include "vm/core/ScriptException.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/ThrowHooks.h"
#include "vm/xml/XMLContext.h"
#include "vm/xml/XMLElementNode.h"
#include "vm/xml/XMLLeafNode.h"
#include "vm/xml/XMLNamespaces.h"
#include "vm/xml/XMLSerializer.h"
#include "vm/xml/XMLTreeBuilder.h"

namespace vexcore::testing {

// A debugger that only makes the core put the English text into error messages.
class MessageDebugger final : public ExceptionDebugger {
public:
    bool reportsCaughtExceptions() const override { return false; }
    bool reportException(ScriptException&, bool) override { return true; }
};

// A core, a TypeError class that records what it made, and an XML context over them with the default
// settings, the public namespace as the default XML namespace, and strict end tags.
class XmlTest : public ThrowTest {
protected:
    void SetUp() override {
        ThrowTest::SetUp();
        core().hooks.setDebugger(&debugger_);
        typeError_ = std::make_unique<RecordingErrorClass>(core().thrower);
        context_ = std::make_unique<XMLContext>(core(), *typeError_, core().publicNamespace());
        context_->defaultNamespace = core().publicNamespace();
        // The engine's contexts live on the stack, which the collector scans; this one lives on the
        // C++ heap, so a root over it keeps alive the namespaces a test stores in it.
        contextRoot_ = std::make_unique<pelgc::GCRoot>(&gc(), context_.get(), sizeof(XMLContext));
    }
    void TearDown() override {
        contextRoot_.reset();
        context_.reset();
        typeError_.reset();
        ThrowTest::TearDown();
    }

    [[nodiscard]] XMLContext& context() { return *context_; }
    [[nodiscard]] XMLSettings& settings() { return context_->settings; }
    [[nodiscard]] VmCore& vm() { return core(); }

    [[nodiscard]] String* str(std::string_view utf8) {
        return core().newStringUTF8(utf8.data(), static_cast<int32_t>(utf8.size()));
    }
    [[nodiscard]] static std::string utf8(const String* text) {
        if (text == nullptr) return "(null)";
        StringUtf8Buffer buffer(text);
        return std::string(buffer.data(), static_cast<std::size_t>(buffer.length()));
    }

    [[nodiscard]] XMLNode* toXML(std::string_view text) { return XMLTreeBuilder::toXML(context(), str(text)); }
    [[nodiscard]] std::string xmlString(const XMLNode* node) { return utf8(XMLSerializer::toXMLString(context(), node)); }
    // Parses and writes back without pretty printing.
    [[nodiscard]] std::string roundTrip(std::string_view text) {
        XMLNode* node = toXML(text);
        const bool pretty = settings().prettyPrinting;
        settings().prettyPrinting = false;
        std::string out = xmlString(node);
        settings().prettyPrinting = pretty;
        return out;
    }

    // The message of the TypeError body raised ("" when it returned); the id goes to *id.
    template <typename Body>
    std::string errorOf(Body&& body, int32_t* id = nullptr) {
        const std::size_t before = typeError_->made.size();
        ScriptException* thrown = catchThrow(body);
        if (thrown == nullptr || typeError_->made.size() == before) return "";
        if (id != nullptr) *id = typeError_->made.back().id;
        return typeError_->made.back().message;
    }
    // The error id of parsing text as one XML value; 0 when it parses.
    int32_t parseErrorId(std::string_view text) {
        int32_t id = 0;
        (void)errorOf([&] { (void)toXML(text); }, &id);
        return id;
    }

    // A compact, settings-independent picture of a tree: elements as {uri}name[attributes](children),
    // text as 'text', CDATA as <![CDATA[text]]>, comments as <!--text-->, instructions as <?target body?>.
    [[nodiscard]] std::string dump(const XMLNode* node) {
        std::string out;
        switch (node->kind()) {
            case XMLNodeKind::kText: return "'" + utf8(node->value()) + "'";
            case XMLNodeKind::kCData: return "<![CDATA[" + utf8(node->value()) + "]]>";
            case XMLNodeKind::kComment: return "<!--" + utf8(node->value()) + "-->";
            case XMLNodeKind::kProcessingInstruction:
                return "<?" + utf8(node->localName()) + " " + utf8(node->value()) + "?>";
            case XMLNodeKind::kAttribute: return qualified(node) + "=" + utf8(node->value());
            case XMLNodeKind::kElement: break;
        }
        out = qualified(node);
        if (node->numAttributes() != 0) {
            out += "[";
            for (uint32_t i = 0; i < node->numAttributes(); ++i) out += (i ? " " : "") + dump(node->attributeAt(i));
            out += "]";
        }
        out += "(";
        for (uint32_t i = 0; i < node->numChildren(); ++i) out += (i ? "," : "") + dump(node->childAt(i));
        return out + ")";
    }
    [[nodiscard]] std::string qualified(const XMLNode* node) {
        const Namespace* ns = node->nameNamespace(context().publicNamespace);
        const std::string uri = ns != nullptr ? utf8(ns->uri()) : "";
        return (uri.empty() ? "" : "{" + uri + "}") + utf8(node->localName());
    }

    MessageDebugger debugger_;
    std::unique_ptr<RecordingErrorClass> typeError_;
    std::unique_ptr<XMLContext> context_;
    std::unique_ptr<pelgc::GCRoot> contextRoot_;
};

}  // namespace vexcore::testing

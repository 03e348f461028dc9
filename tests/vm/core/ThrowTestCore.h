#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/platform/gc/CollectorFixture.h"
#include "vm/core/CoreThrowHooks.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ScriptException.h"
#include "vm/core/ScriptExceptionUnwind.h"
#include "vm/core/ScriptThrower.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"

namespace vexcore::testing {

// A core whose host hooks a test can steer: the default API version, and interrupt and
// stack-overflow hooks that throw a plain script value through the core's thrower. `hooks` and
// `thrower` name the core's own throw hooks and thrower.
class ThrowTestCore final : public VmCore {
public:
    explicit ThrowTestCore(pelgc::GC* gc) : VmCore(gc, 0) {}

    int32_t defaultApiVersion() override { return defaultVersion; }
    void interrupt(InterpreterToplevel*, int32_t reason) override {
        interruptsDelivered.push_back(reason);
        if (interruptReturns) return;
        throwAtom(intToAtom(-reason));
    }
    void stackOverflow(InterpreterToplevel*) override {
        ++overflows;
        throwAtom(intToAtom(-1023));
    }

    int32_t defaultVersion = 70;
    bool interruptReturns = false;
    std::vector<int32_t> interruptsDelivered;
    int overflows = 0;

    CoreThrowHooks& hooks = throwHooks();
    ScriptThrower& thrower = scriptThrower();
};

// An error class whose objects are records kept by the test: the thrown atom is the integer index of
// the record.
class RecordingErrorClass final : public ErrorClass {
public:
    struct Made {
        std::string message;
        int32_t id;
    };
    explicit RecordingErrorClass(ScriptThrower& thrower) : ErrorClass(thrower) {}

    Atom constructError(String* message, int32_t id) override {
        made.push_back({toUtf8(message), id});
        return VmCore::intToAtom(static_cast<int32_t>(made.size() - 1));
    }
    static std::string toUtf8(const String* text) {
        std::string out;
        for (int32_t i = 0; text != nullptr && i < text->length(); ++i) {
            const char16_t unit = text->codeUnitAt(i);
            if (unit < 0x80) {
                out.push_back(static_cast<char>(unit));
            } else {
                out += "\\u" + std::to_string(static_cast<int>(unit));
            }
        }
        return out;
    }

    std::vector<Made> made;
};

// A collector with a ThrowTestCore over it.
class ThrowTest : public pelgc::testing::CollectorFixture {
protected:
    // The collector's policy and its stress switch (PELGC_STRESS) run collections during the tests.
    bool collectsOnItsOwn() const override { return true; }
    void SetUp() override {
        CollectorFixture::SetUp();
        core_ = std::make_unique<ThrowTestCore>(&gc());
    }
    void TearDown() override {
        core_.reset();
        CollectorFixture::TearDown();
    }

    [[nodiscard]] ThrowTestCore& core() { return *core_; }
    [[nodiscard]] String* text(const char* utf8) { return core_->newStringUTF8(utf8); }
    [[nodiscard]] static std::string utf8(const String* text) { return RecordingErrorClass::toUtf8(text); }

    // Runs body and answers the record it threw (null when it returned).
    template <typename Body>
    ScriptException* catchThrow(Body&& body) {
        try {
            body();
        } catch (const ScriptExceptionUnwind&) {
            return core_->thrower.takeException();
        }
        return nullptr;
    }

    std::unique_ptr<ThrowTestCore> core_;
};

}  // namespace vexcore::testing

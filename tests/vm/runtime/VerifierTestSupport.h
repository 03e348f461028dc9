#pragma once

#include <memory>

#include "tests/vm/core/BlockTestSupport.h"
#include "vm/runtime/VerifierEnvironment.h"

namespace vexcore::testing {

// A block test with what the verifier needs around it: the block error reporter and a recording
// class for the TypeErrors it raises.
class VerifierBlockTest : public BlockTest {
protected:
    void SetUp() override {
        BlockTest::SetUp();
        typeErrors_ = std::make_unique<RecordingErrorClass>(core().thrower);
        environment_ = std::make_unique<VerifierEnvironment>(*reporter_, *typeErrors_);
    }
    void TearDown() override {
        environment_.reset();
        typeErrors_.reset();
        BlockTest::TearDown();
    }

    std::unique_ptr<RecordingErrorClass> typeErrors_;
    std::unique_ptr<VerifierEnvironment> environment_;
};

}  // namespace vexcore::testing

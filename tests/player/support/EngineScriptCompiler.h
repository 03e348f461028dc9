#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "api_glue.h"
#include "builtin_glue.h"
#include "tools/lsc/block/BlockReader.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/compiler/Compiler.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/NativeBlockGlue.h"

namespace lumio::testing {

// A test script compiled against the builtin and engine API blocks, as a block's bytes (empty, with a
// test failure naming the errors, when it does not compile).
inline std::vector<uint8_t> compileAgainstEngine(const std::string& source) {
    const auto bytesOf = [](const vexcore::NativeBlockGlue& glue) {
        return std::vector<uint8_t>(glue.record->blockBytes, glue.record->blockBytes + glue.record->blockLength);
    };
    const std::vector<uint8_t> builtinBytes = bytesOf(vexcore::glue::builtinGlue());
    const std::vector<uint8_t> apiBytes = bytesOf(vexcore::glue::apiGlue());
    auto builtin = lsc::block::BlockReader::read({builtinBytes.data(), builtinBytes.size()});
    auto api = lsc::block::BlockReader::read({apiBytes.data(), apiBytes.size()});
    EXPECT_TRUE(builtin.ok() && api.ok());
    if (!builtin.ok() || !api.ok()) return {};
    lsc::compiler::Compiler compiler;
    compiler.addDependency(std::move(builtin.value()));
    compiler.addDependency(std::move(api.value()));
    compiler.addSource("test.ls", source);
    auto block = compiler.compile();
    EXPECT_TRUE(block.has_value()) << compiler.errors();
    if (!block) return {};
    auto bytes = lsc::block::BlockWriter::write(*block);
    return bytes.ok() ? bytes.value() : std::vector<uint8_t>{};
}

}  // namespace lumio::testing

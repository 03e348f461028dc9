/*
 * Runs read, compile and write in turn on in-memory data, recording each outcome in the result; a
 * failed read does not stop the later steps, while a failed compile does.
 */
#include "tools/lsc/compiler/SourceCompile.h"

#include <utility>

#include "tools/lsc/block/BlockReader.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/compiler/Compiler.h"

namespace lsc::compiler {

SourceBlockBytes compileSourceToBlockBytes(std::span<const std::uint8_t> dependency, std::string sourceName,
                                           std::string text) {
  SourceBlockBytes out;
  auto dependencyBlock = block::BlockReader::read(dependency);
  out.dependencyRead = dependencyBlock.ok();
  Compiler compiler;
  if (out.dependencyRead) compiler.addDependency(std::move(dependencyBlock).value());
  compiler.addSource(std::move(sourceName), std::move(text));
  auto compiled = compiler.compile();
  out.compiled = compiled.has_value();
  if (!out.compiled) {
    out.errors = compiler.errors();
    return out;
  }
  auto bytes = block::BlockWriter::write(*compiled, block::InstructionCheck::None);
  out.written = bytes.ok();
  // After a failed write both bytes and errors stay empty, so written is the only sign of it.
  if (out.written) out.bytes = std::move(bytes).value();
  return out;
}

}  // namespace lsc::compiler

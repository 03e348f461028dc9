/*
 * Turns the debug instructions of a block's bodies into C++ source text for a constant table with
 * one row per method. Each body is scanned once into a small summary, and a second loop over the
 * method indexes prints the summaries. Name and line arrays are written as separate definitions
 * that the rows refer to by a name built from the method index. A block with no debug instructions
 * gets no table at all, only a null reference.
 */
#include "tools/lsaotc/translator/DebugTableWriter.h"
#include "tools/lsaotc/translator/NumberText.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "tools/lsc/block/InstructionDecoder.h"

namespace lsaotc {

namespace {

using lsc::block::DecodeStatus;
using lsc::block::Instruction;
using lsc::block::MethodBody;
using vexcore::Opcode;

// The kind of a debug instruction that names a register.
constexpr std::int64_t kRegisterName = 1;

// What one body's debug instructions say.
struct MethodDebug {
  // Set by every debug instruction, even one whose register name is not kept.
  bool any = false;
  std::int32_t sourceFile = 0;           // the first debugfile's string index
  std::vector<std::int32_t> localNames;  // string index per register, 0 = no name
  std::vector<std::int32_t> lines;       // ascending, each once
};

// Lines are gathered in code order and put in order only at the end, so 12, 10, 12 becomes 10, 12.
MethodDebug scan(const MethodBody& body) {
  MethodDebug debug;
  debug.localNames.assign(body.localCount, 0);
  lsc::block::InstructionDecoder decoder{std::span<const std::uint8_t>(body.code)};
  while (!decoder.atEnd()) {
    const lsc::block::DecodedInstruction decoded = decoder.next();
    // Malformed code ends the scan; the verifier reports it.
    if (decoded.status != DecodeStatus::Ok) break;
    const Instruction& in = decoded.instruction;
    if (in.opcode == Opcode::Debug) {
      debug.any = true;
      // The register comes from the bytecode, so it is compared with the body's register count
      // before it indexes the names.
      const std::int64_t reg = in.operands[2];
      // A register is named once, by its first record.
      if (in.operands[0] == kRegisterName && reg < static_cast<std::int64_t>(debug.localNames.size()) &&
          debug.localNames[static_cast<std::size_t>(reg)] == 0) {
        debug.localNames[static_cast<std::size_t>(reg)] = static_cast<std::int32_t>(in.operands[1]);
      }
    } else if (in.opcode == Opcode::DebugFile) {
      debug.any = true;
      // Later debugfile records do not replace the first, so a method reports a single source
      // file.
      if (debug.sourceFile == 0) debug.sourceFile = static_cast<std::int32_t>(in.operands[0]);
    } else if (in.opcode == Opcode::DebugLine) {
      debug.any = true;
      debug.lines.push_back(static_cast<std::int32_t>(in.operands[0]));
    }
  }
  // std::unique drops only neighbouring duplicates, so the sort has to come first.
  std::sort(debug.lines.begin(), debug.lines.end());
  debug.lines.erase(std::unique(debug.lines.begin(), debug.lines.end()), debug.lines.end());
  return debug;
}

// Callers pass only non-empty lists, since a C++ array cannot be defined with no elements; they
// write nullptr in the row otherwise.
std::string arrayText(const std::string& name, const std::vector<std::int32_t>& values) {
  std::string text = "const int32_t " + name + "[] = {";
  for (std::size_t i = 0; i < values.size(); ++i) text += (i == 0 ? "" : ", ") + num(values[i]);
  return text + "};\n";
}

}  // namespace

DebugTableText writeDebugTable(const lsc::block::Block& block) {
  const std::size_t methodCount = block.methods.size();
  std::vector<MethodDebug> methods(methodCount);
  std::vector<const MethodBody*> bodyOf(methodCount, nullptr);
  bool any = false;
  for (const MethodBody& body : block.bodies) {
    // A body naming a method outside the block's method list is passed over, as it has no row to
    // fill.
    if (body.method >= methodCount) continue;
    bodyOf[body.method] = &body;
    methods[body.method] = scan(body);
    any = any || methods[body.method].any;
  }
  if (!any) return {"", "nullptr"};

  DebugTableText result{"", "kDebugTable"};
  // Rows are collected apart from the definitions because the arrays they name must be defined
  // ahead of the table.
  std::string entries;
  for (std::size_t i = 0; i < methodCount; ++i) {
    const MethodBody* body = bodyOf[i];
    // A method without a body still takes a row, so that a row's position stays equal to the
    // method index.
    if (body == nullptr) {
      entries += "    {0, 0, 0, 0, nullptr, 0, 0, nullptr},\n";
      continue;
    }
    const MethodDebug& debug = methods[i];
    std::string names = "nullptr";
    // The array holds one entry per register, unnamed ones as 0, so the register count in the row
    // is also its length.
    if (std::any_of(debug.localNames.begin(), debug.localNames.end(), [](std::int32_t name) { return name != 0; })) {
      names = "kDebugNames" + num(static_cast<std::int64_t>(i));
      result.definitions += arrayText(names, debug.localNames);
    }
    std::string lines = "nullptr";
    if (!debug.lines.empty()) {
      lines = "kDebugLines" + num(static_cast<std::int64_t>(i));
      result.definitions += arrayText(lines, debug.lines);
    }
    // A maximum of 10 with an initial depth of 4 gives 6; a maximum not above the initial depth
    // gives 0 instead of a negative or wrapped value.
    const std::int64_t scopeRange =
        body->maxScopeDepth > body->initScopeDepth ? body->maxScopeDepth - body->initScopeDepth : 0;
    entries += "    {" + num(body->localCount) + ", " + num(scopeRange) + ", " + num(debug.sourceFile) + ", 0, " + names +
               ", " + num(static_cast<std::int64_t>(debug.lines.size())) + ", 0, " + lines + "},\n";
  }
  // One more zero row follows that of the last method.
  result.definitions += "\nconst vexcore::CompiledMethodDebugEntry kDebugTable[] = {\n" + entries +
                        "    {0, 0, 0, 0, nullptr, 0, 0, nullptr}};\n\n";
  return result;
}

}  // namespace lsaotc

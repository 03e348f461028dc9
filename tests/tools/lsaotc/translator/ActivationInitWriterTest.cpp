#include <gtest/gtest.h>

#include <string>

#include "tools/lsaotc/translator/ActivationInitWriter.h"

namespace lsaotc {
namespace {

using lsc::block::Block;
using lsc::block::ConstantKind;
using lsc::block::MethodBody;
using lsc::block::Trait;

// Slot type names of the test blocks (multiname indexes): public names of the unnamed package, and
// a Number of another namespace.
constexpr std::uint32_t kInt = 1;
constexpr std::uint32_t kString = 2;
constexpr std::uint32_t kNumber = 3;
constexpr std::uint32_t kObject = 4;
constexpr std::uint32_t kShape = 5;
constexpr std::uint32_t kOtherNumber = 6;
constexpr std::uint32_t kName = 7;

// One method per list of activation slots.
Block blockWithActivations(const std::vector<std::vector<Trait>>& activations) {
  Block block;
  block.pools.namespaces.push_back({ConstantKind::PackageNamespace, 0});  // 1: the unnamed package
  block.pools.strings.emplace_back("other");
  block.pools.namespaces.push_back({ConstantKind::PackageNamespace, 1});  // 2: package "other"
  for (const char* name : {"int", "String", "Number", "Object", "Shape"}) {
    block.pools.strings.emplace_back(name);
    block.pools.multinames.push_back(
        lsc::block::Multiname::qualified(1, static_cast<std::uint32_t>(block.pools.strings.size() - 1)));
  }
  block.pools.multinames.push_back(lsc::block::Multiname::qualified(2, 4));  // other.Number
  block.pools.multinames.push_back(lsc::block::Multiname::qualified(1, 1));  // a slot's name
  block.methods.resize(activations.size());
  for (std::size_t i = 0; i < activations.size(); ++i) {
    MethodBody body;
    body.method = static_cast<std::uint32_t>(i);
    body.code = {0x47};
    body.traits = activations[i];
    block.bodies.push_back(body);
  }
  return block;
}

Trait slot(std::uint32_t id, std::uint32_t type, lsc::block::ConstantValue value = {}) {
  return Trait::slot(kName, type, id, value);
}

// Slots that the zero fill does not start right get their value by index (id - 1).
TEST(ActivationInitWriterTest, InitialisersStoreWhatTheZeroFillDoesNotGive) {
  const ActivationInitText text = writeActivationInitializers(
      blockWithActivations({{slot(1, kInt), slot(2, 0), slot(3, kNumber), slot(4, kObject), slot(5, kString)}}));
  EXPECT_EQ(text.reference, "kActivationInitializers");
  EXPECT_NE(text.definitions.find("vexcore::Atom activationInit0(vexcore::ScriptObject* activation, vexcore::MethodEnv* env) {\n"
                                  "    vexcore::aot::initSlotUndefined(activation, 1);\n"
                                  "    vexcore::aot::initSlotNaN(activation, env, 2);\n"
                                  "    vexcore::aot::initSlotNull(activation, 3);\n"
                                  "    return vexcore::kUndefinedAtom;\n}\n"),
            std::string::npos)
      << text.definitions;
  EXPECT_NE(text.definitions.find("{\n    {0, 0, reinterpret_cast<uintptr_t>(&activationInit0)},\n    {-1, 0, 0}};"),
            std::string::npos)
      << text.definitions;
}

// Left to the VM's own initialiser: declared values, slots without ids or with an id twice, and a
// type of the same name as a builtin one in another namespace. No initialiser at all where every slot
// starts zero-filled, nor for a method without activation slots.
TEST(ActivationInitWriterTest, ActivationsItCannotOrNeedNotInitialiseHaveNoEntry) {
  const ActivationInitText text = writeActivationInitializers(blockWithActivations({
      {slot(1, 0, {1, ConstantKind::Int})},
      {slot(0, 0)},
      {slot(1, 0), slot(1, kNumber)},
      {slot(1, kOtherNumber)},
      {slot(1, kInt), slot(2, kString), slot(3, kShape)},
      {},
      {slot(1, 0)},
  }));
  EXPECT_NE(text.definitions.find("{\n    {-1, 0, 0},\n    {-1, 0, 0},\n    {-1, 0, 0},\n    {-1, 0, 0},\n"
                                  "    {-1, 0, 0},\n    {-1, 0, 0},\n    {6, 0, reinterpret_cast<uintptr_t>(&activationInit6)},\n"
                                  "    {-1, 0, 0}};"),
            std::string::npos)
      << text.definitions;
  EXPECT_EQ(text.definitions.find("activationInit0("), std::string::npos);
}

TEST(ActivationInitWriterTest, ABlockWhoseActivationsStartZeroFilledHasNoTable) {
  const ActivationInitText text = writeActivationInitializers(blockWithActivations({{slot(1, kInt)}, {}}));
  EXPECT_EQ(text.reference, "nullptr");
  EXPECT_EQ(text.definitions, "");
}

}  // namespace
}  // namespace lsaotc

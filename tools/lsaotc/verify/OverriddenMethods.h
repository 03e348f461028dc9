#pragma once

// Which methods of a block some class overrides. A block that no later block builds on (a program's
// own, loaded last and the only one to see its classes) holds every subclass of its classes: a call
// of a method that none of them overrides reaches that method whatever the receiver's class, so it is
// called directly, as a final class's method is, without testing the receiver's table.

#include <cstdint>
#include <vector>

#include "tools/lsaotc/translator/VerifiedTypes.h"

namespace vexcore {
class BlockErrorReporter;
class PoolObject;
}  // namespace vexcore

namespace lsaotc {

// By method index of the pool: the methods of the pool that a class of the pool puts in that method's
// dispatch slot where a class above it holds the method (overrides of overrides included, each once,
// in the pool's class order); empty for a method nothing overrides. Resolves the pool's instance
// types (failures throw through errors).
using MethodOverrides = std::vector<std::vector<std::int32_t>>;
[[nodiscard]] MethodOverrides overriddenMethods(vexcore::PoolObject& pool, vexcore::BlockErrorReporter* errors);

// Records, in every bound method call of the block, whether its callee is one of the overridden, and
// the methods that override it.
void markOverriddenCallees(VerifiedBlock& block, const MethodOverrides& overrides);

// For a block no later block builds on: every bound method call whose callee no class overrides takes
// the callee as the one its receiver's table holds; one whose callee is overridden knows that its
// slot holds the callee or one of the overrides recorded, whatever the receiver.
void bindCallsOfClosedHierarchy(VerifiedBlock& block);

}  // namespace lsaotc

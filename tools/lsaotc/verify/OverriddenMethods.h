#pragma once

// Which methods of a block some class overrides. A block that no later block builds on (a program's
// own, loaded last and the only one to see its classes) holds every subclass of its classes: a call
// of a method that none of them overrides reaches that method whatever the receiver's class, so it is
// called directly, as a final class's method is, without testing the receiver's table.

#include <vector>

#include "tools/lsaotc/translator/VerifiedTypes.h"

namespace vexcore {
class BlockErrorReporter;
class PoolObject;
}  // namespace vexcore

namespace lsaotc {

// By method index of the pool: whether a class of the pool puts another method in that method's
// dispatch slot of a class that inherits it. Resolves the pool's instance types (failures throw
// through errors).
[[nodiscard]] std::vector<bool> overriddenMethods(vexcore::PoolObject& pool, vexcore::BlockErrorReporter* errors);

// Records, in every bound method call of the block, whether its callee is one of the overridden.
void markOverriddenCallees(VerifiedBlock& block, const std::vector<bool>& overridden);

// For a block no later block builds on: every bound method call whose callee no class overrides takes
// the callee as the one its receiver's table holds.
void bindCallsOfClosedHierarchy(VerifiedBlock& block);

}  // namespace lsaotc

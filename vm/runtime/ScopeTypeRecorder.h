#pragma once

#include <vector>

#include "vm/core/ScopeTypeList.h"
#include "vm/runtime/CodeWriter.h"

namespace vexcore {

class Verifier;

// The link the verifier puts at the front of the emit pass's writer chain: it gives the
// activations, classes and functions a method creates their declared scopes (the method's own
// declared scopes plus the scopes open at the creating instruction), so that their methods can be
// verified in turn. A list that differs from one given earlier is a corrupt block (1107). Every
// operation then goes on to the caller's chain.
class ScopeTypeRecorder final : public CodeWriter {
public:
    ScopeTypeRecorder(Verifier& verifier, CodeWriter& next) : CodeWriter(&next), verifier_(verifier) {}

    void writeOp(const VerifierState& state, uint32_t pc, Opcode opcode, Traits* type) override;
    void writeOp1(const VerifierState& state, uint32_t pc, Opcode opcode, uint32_t operand, Traits* type) override;

private:
    [[nodiscard]] std::vector<ScopeTypeList::Entry> openScopes(const VerifierState& state) const;
    void recordActivation(Traits* activation);
    void recordClass(const VerifierState& state, uint32_t classIndex);
    void recordFunction(const VerifierState& state, uint32_t methodIndex);
    // Stores list as the declared scope of traits, or checks it against the one it has.
    void storeOrCompare(Traits* traits, ScopeTypeList* list);

    Verifier& verifier_;
};

}  // namespace vexcore

#pragma once

// The slots a constructor stores into its receiver before anything can see the receiver: the run of
// instructions at the start of the body that only pushes the receiver, its scope, the Object base's
// constructor, parameters and constants, and stores those into the receiver's slots without a
// conversion that could run code or throw. A construction whose slot defaults all fall in that run
// need not store the defaults first: the constructor overwrites every one of them before any code can
// read it.

#include <cstdint>
#include <vector>

#include "tools/lsaotc/translator/VerifiedTypes.h"
#include "vm/format/Opcode.h"

namespace lsaotc {

class LeadingSlotStores {
public:
    // A new body: only a constructor of a class whose base is Object has a run to follow.
    void start(bool objectBaseConstructor);
    // The instruction at pc of the body's code begins (the verifier announces a block's start twice).
    void instruction(vexcore::Opcode opcode, const std::uint8_t* code, std::uint32_t pc);
    // The setproperty just announced was bound to the slot at this offset; safe: the stored value
    // goes into it without a conversion that runs code or throws.
    void slotStore(std::uint32_t offset, bool safe);
    [[nodiscard]] const std::vector<std::uint32_t>& offsets() const { return offsets_; }

private:
    enum class Pushed : std::uint8_t { Receiver, Value };
    void close() { open_ = false; }

    bool open_ = false;
    bool awaitingStore_ = false;
    std::int64_t lastPc_ = -1;
    std::vector<Pushed> stack_;
    std::vector<std::uint32_t> offsets_;
};

// Marks each construction of the block whose constructor (a method of the block) stores every slot
// default of its class in its leading run, and each constructsuper whose base constructor does so for
// the base class's defaults.
void markConstructionsStoringDefaults(VerifiedBlock& block);

}  // namespace lsaotc

#pragma once

#include <cstdint>

#include "vm/builtins/RandomState.h"
#include "vm/core/ClassClosure.h"

namespace vexcore {

class VmCore;

// The class object of Math: a static-only class with no prototype, which cannot be called or
// constructed. It owns the pseudo-random generator that Math.random and Number.random step, one
// sequence per toplevel.
class MathClass final : public ClassClosure {
public:
    // Seeds the generator from the tick counter.
    explicit MathClass(DispatchTable* classTable);

    // TypeError #1075.
    Atom call(int32_t argc, Atom* argv) override;
    // TypeError #1076.
    Atom construct(int32_t argc, Atom* argv) override;

    // The generator's next value in [0, 1).
    [[nodiscard]] double random() { return random_.nextDouble(); }
    [[nodiscard]] RandomState& randomState() { return random_; }

    // Math.min and Math.max: x and y arrive converted, the further values are converted here one at
    // a time, and a NaN ends the scan at once (the remaining values are not converted).
    [[nodiscard]] static double min(VmCore& core, double x, double y, const Atom* rest, int32_t restCount);
    [[nodiscard]] static double max(VmCore& core, double x, double y, const Atom* rest, int32_t restCount);
    // The private two-argument forms: the running content's compatibility switch decides between
    // equal zeros.
    [[nodiscard]] static double minPair(VmCore& core, double x, double y);
    [[nodiscard]] static double maxPair(VmCore& core, double x, double y);

private:
    using Step = double (*)(double current, double next);
    [[nodiscard]] static double fold(VmCore& core, Step step, double start, double x, double y, const Atom* rest,
                                     int32_t restCount);
    [[nodiscard]] static bool zeroTieKeepsFirst(VmCore& core);

    RandomState random_;
};

}  // namespace vexcore

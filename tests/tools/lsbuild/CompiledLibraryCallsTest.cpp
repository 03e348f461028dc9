// A program compiled against a library runs copies of its small methods (programs/library_calls.ls):
// it prints what it prints with every block interpreted, with the library compiled or loaded from its
// bytecode (the copies' guards then call the interpreted methods), under a sampler (which sees each
// copied method entered) or none. With the library in a later version (whose add counts each amount
// twice), compiled or not, the program calls that version's add and not its copy of the first. An
// error thrown inside a copied method's body names that method in its stack trace.
#include <string>
#include <vector>

#include "tests/tools/lsbuild/CompiledProgramSupport.h"

namespace lumio::lsbuild::testing {
namespace {

// What the program prints after its first line (the gauge's sums) and before the invocation counts.
constexpr const char* kPrintedAfterSums =
    "clamped 0 0.5 1\n"
    "turned 4\n"
    "headroom 3\n"
    "headrooms threw 1009\n"
    "TypeError: Error #1009: Cannot access a property or method of a null object reference.\n"
    "\tat gauges::Gauge/headroomOf()\n"
    "\tat Function/<anonymous>()\n"
    "\tat global/file0::attempt()\n"
    "\tat global$init()\n"
    "headrooms of a null threw 1009\n"
    "TypeError: Error #1009: Cannot access a property or method of a null object reference.\n"
    "\tat gauges::Gauge$/headroomsOf()\n"
    "\tat Function/<anonymous>()\n"
    "\tat global/file0::attempt()\n"
    "\tat global$init()\n";

class CompiledLibraryCallsTest : public CompiledProgramTest {};

TEST_F(CompiledLibraryCallsTest, CopiedLibraryMethodsRunAsTheLoadedLibrarysOwn) {
    const vexcore::aot::CompiledBlock& gauges = vexcore::aot::compiledBlock_lsbuild_gauges();
    const vexcore::aot::CompiledBlock& revised = vexcore::aot::compiledBlock_lsbuild_revised_gauges();
    const vexcore::aot::CompiledBlock& program = vexcore::aot::compiledBlock_lsbuild_library_calls();
    const std::string sums = "sum 20050 level 150 once more 100\nfilled -9200 headrooms -36.25\n";
    const std::string revisedSums = "sum 25050 level 300 once more 100\nfilled -39100 headrooms -186.5\n";
    const struct {
        const char* name;
        const vexcore::aot::CompiledBlock* loadedGauges;
        std::vector<const vexcore::aot::CompiledBlock*> compiled;
        const std::string& firstLine;
    } cases[] = {
        {"both blocks compiled", &gauges, {&gauges, &program}, sums},
        {"the library interpreted", &gauges, {&program}, sums},
        {"every block interpreted", &gauges, {}, sums},
        {"the later library compiled", &revised, {&revised, &program}, revisedSums},
        {"the later library interpreted", &revised, {&program}, revisedSums},
    };
    for (const auto& c : cases) {
        for (const bool sampler : {false, true}) {
            const CompiledBlockSource source(c.compiled);
            const ProgramRun run = runProgram(source, {c.loadedGauges, &program}, {}, sampler);
            const std::string counts = sampler ? "add entered 301\nfill entered 50\n" : "add entered -1\nfill entered -1\n";
            EXPECT_EQ(run.outcome, lsrun::RunOutcome::kCompleted) << c.name;
            EXPECT_EQ(run.output, c.firstLine + kPrintedAfterSums + counts)
                << c.name << (sampler ? ", with a sampler" : ", without a sampler");
        }
    }
}

}  // namespace
}  // namespace lumio::lsbuild::testing

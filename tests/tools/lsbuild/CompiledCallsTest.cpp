#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "tests/tools/lsbuild/CompiledProgramSupport.h"
#include "vm/core/OutputStream.h"
#include "vm/core/VmCore.h"

namespace lumio::lsbuild::testing {
namespace {

// The program's console: keeps what it writes, and requests the script timeout on its core from
// another thread a moment after the program writes the line "timing out" (delivered at the core's
// next poll).
class TimingOutConsole final : public vexcore::OutputStream {
public:
    explicit TimingOutConsole(vexcore::VmCore& core) : core_(core) {}
    ~TimingOutConsole() override { finishRequest(); }

    void write(const char* text) override { add(text); }
    void writeBytes(const char* bytes, std::size_t count) override { add(std::string_view(bytes, count)); }

    std::string text;

private:
    void add(std::string_view part) {
        if (part.empty()) return;
        finishRequest();
        text += part;
        if (!text.ends_with("timing out\n")) return;
        request_ = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            core_.requestInterrupt(vexcore::VmCore::kScriptTimeout);
        });
    }
    void finishRequest() {
        if (request_.joinable()) request_.join();
    }

    vexcore::VmCore& core_;
    std::thread request_;
};

class CompiledCallsTest : public CompiledProgramTest {
protected:
    // What the calls program writes, run with a sampler attached to its core or none.
    static std::string runCalls(bool sampler) {
        const vexcore::aot::CompiledBlock& block = vexcore::aot::compiledBlock_lsbuild_calls();
        const CompiledBlockSource source({&block});
        std::string written;
        const ProgramRun run = runProgram(
            source, {&block},
            [&](lsrun::LsrunCore& core, const std::function<void()>& program) {
                TimingOutConsole console(core);
                vexcore::OutputStream* standardOutput = core.console().primaryStream();
                core.setConsoleStream(&console);
                program();
                core.setConsoleStream(standardOutput);
                written = console.text;
            },
            sampler);
        EXPECT_EQ(run.outcome, lsrun::RunOutcome::kCompleted) << written;
        return written;
    }
};

// Native loops call compiled callbacks that call nothing and have no loop (compiled without a frame
// of their own) and poll nowhere themselves: the callback's entry delivers a timeout requested while
// the loop runs, observed or not. (Without a sampler every call takes the entry without an observer.)
TEST_F(CompiledCallsTest, ACallbackOfANativeLoopDeliversATimeout) {
    const std::string stopped =
        "timing out\nforEach stopped 1502\ntiming out\nfilter stopped 1502\ntiming out\nevery stopped 1502\n"
        "timing out\nsome stopped 1502\n";
    for (const bool sampler : {false, true}) {
        const std::string written = runCalls(sampler);
        EXPECT_EQ(written.substr(0, stopped.size()), stopped) << (sampler ? "with a sampler\n" : "without a sampler\n")
                                                              << written;
    }
}

// A compiled caller that calls a method of its own part by name passes its core to the callee's
// entry: while a sampler observes the core, the callee (which calls nothing) takes its observed path,
// and the sampler sees each of its entries.
TEST_F(CompiledCallsTest, ACalleeCalledByNameIsSeenEnteredWhileObserved) {
    const struct {
        bool sampler;
        const char* entries;
    } cases[] = {{true, "next entered 2\n"}, {false, "next entered -1\n"}};
    for (const auto& c : cases) {
        const std::string written = runCalls(c.sampler);
        EXPECT_TRUE(written.ends_with(c.entries)) << written;
    }
}

}  // namespace
}  // namespace lumio::lsbuild::testing

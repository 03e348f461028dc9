// XML parsing and serialization of a generated 5 MB document, against the same work done by libxml2's
// C API and by its command-line checker (`xmllint --noout`, process start included).
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "vm/core/CoreThrowHooks.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ScriptThrower.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/xml/XMLContext.h"
#include "vm/xml/XMLNode.h"
#include "vm/xml/XMLSerializer.h"
#include "vm/xml/XMLTreeBuilder.h"

namespace {

using namespace vexcore;

// Measures parsing and serializing of one generated document in this engine, in libxml2 and in the
// xmllint process. The text is built once and shared by all the benchmarks, through memory or
// through a temporary file. XmlRig supplies what the engine's parser needs, and its tree lives in
// the rig's heap, so a rig must outlast the nodes made from it. Throughput is always counted on
// the size of the input document, also when serializing.
constexpr std::size_t kDocumentBytes = 5 * 1024 * 1024;

// A catalogue of records with attributes, a namespace, entities, comments and CDATA.
const std::string& document() {
    static const std::string text = [] {
        std::string out = "<catalog xmlns:m=\"urn:meta\">\n";
        // The size is tested only between records, so the text passes 5 MB by less than one record
        // and no record is cut short.
        for (int i = 0; out.size() < kDocumentBytes; ++i) {
            const std::string n = std::to_string(i);
            out += "  <item id=\"" + n + "\" m:kind=\"k" + std::to_string(i % 7) + "\">\n";
            out += "    <name>Item " + n + " &amp; sons</name>\n";
            out += "    <price currency=\"EUR\">" + std::to_string(i % 1000) + ".99</price>\n";
            out += "    <tags><tag>red</tag><tag>large</tag></tags>\n";
            out += "    <!-- record " + n + " -->\n";
            out += "    <desc><![CDATA[Free text with <markup> & more]]></desc>\n";
            out += "  </item>\n";
        }
        return out + "</catalog>\n";
    }();
    return text;
}

class BenchCore final : public VmCore {
public:
    // The hooks member must be declared before thrower, which receives it during construction.
    explicit BenchCore(pelgc::GC* gc) : VmCore(gc, 0), hooks(*this), thrower(*this, hooks) {}
    int32_t defaultApiVersion() override { return 0; }
    void interrupt(InterpreterToplevel*, int32_t) override { std::abort(); }
    void stackOverflow(InterpreterToplevel*) override { std::abort(); }
    CoreThrowHooks hooks;
    ScriptThrower thrower;
};

class AbortingTypeError final : public ErrorClass {
public:
    using ErrorClass::ErrorClass;
    // An error raised through this class ends the process, so a failed parse cannot pass for a
    // fast one.
    Atom constructError(String*, int32_t) override { std::abort(); }
};

// A heap, a core and an XML context with the default settings. The heap counts references as a running
// engine does but never collects, so the figures are the parser's and serializer's own.
struct XmlRig {
    // The order matters: the instance lock precedes the heap, and the collector, core, error class
    // and context each take objects made before them.
    XmlRig() {
        pelgc::GCHeap::initInstanceLock();
        pelgc::GCConfig config;
        config.initialPages = 2000000;
        config.stress = false;
        gc = std::make_unique<pelgc::GC>(*pelgc::GCHeap::init(pelgc::GCHeapSettings{}), config);
        core = std::make_unique<BenchCore>(gc.get());
        typeError = std::make_unique<AbortingTypeError>(core->thrower);
        context = std::make_unique<XMLContext>(*core, *typeError, core->publicNamespace());
        context->defaultNamespace = core->publicNamespace();
        // The text becomes an engine string here, so that conversion is not part of the parse
        // time. Its length, a little over 5 MB, fits the 32-bit cast.
        source = core->newStringUTF8(document().data(), static_cast<int32_t>(document().size()));
    }
    // Tears down in reverse order of construction, so that nothing is destroyed while an object
    // built on it still exists. The source string is a plain pointer and is not deleted here.
    ~XmlRig() {
        context.reset();
        typeError.reset();
        core.reset();
        gc.reset();
    }

    std::unique_ptr<pelgc::GC> gc;
    std::unique_ptr<BenchCore> core;
    std::unique_ptr<AbortingTypeError> typeError;
    std::unique_ptr<XMLContext> context;
    String* source = nullptr;
};

void XmlParse(benchmark::State& state) {
    for (auto _ : state) {
        // Each pass gets a new rig, as the trees of earlier passes would otherwise pile up in a
        // heap that never collects. Building and destroying the rig happen with the clock stopped.
        state.PauseTiming();
        auto rig = std::make_unique<XmlRig>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(XMLTreeBuilder::toXML(*rig->context, rig->source));
        state.PauseTiming();
        rig.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
}

void XmlSerialize(benchmark::State& state) {
    XmlRig rig;
    // Argument 0 serializes compactly and 1 with pretty printing.
    rig.context->settings.prettyPrinting = state.range(0) != 0;
    // The tree is parsed once, before the loop, so only serialization is timed.
    XMLNode* root = XMLTreeBuilder::toXML(*rig.context, rig.source);
    for (auto _ : state) benchmark::DoNotOptimize(XMLSerializer::toXMLString(*rig.context, root));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
}

void Libxml2Parse(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        // XML_PARSE_NOBLANKS drops the whitespace-only text between elements, so those nodes are
        // not built.
        xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", XML_PARSE_NOBLANKS);
        benchmark::DoNotOptimize(doc);
        // Freeing the tree counts towards this figure, whereas XmlParse stops the clock before it
        // releases its rig.
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void Libxml2Serialize(benchmark::State& state) {
    const std::string& text = document();
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", XML_PARSE_NOBLANKS);
    for (auto _ : state) {
        xmlChar* out = nullptr;
        int size = 0;
        // The last argument turns on indentation. It takes effect because the blank nodes were
        // dropped at parsing; libxml2 does not indent around existing text.
        xmlDocDumpFormatMemory(doc, &out, &size, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(out);
        // libxml2 allocates the output buffer, so it must go back through xmlFree.
        xmlFree(out);
    }
    xmlFreeDoc(doc);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The document in a file for the command-line checker, removed at exit.
const std::string& documentFile() {
    static const std::string path = [] {
        // mkstemp replaces the six X characters in place, so the name must be a writable array.
        char name[] = "/tmp/xml_bench_XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) std::abort();
        const std::string& text = document();
        // A short write also aborts, as a truncated document would be rejected by the checker.
        if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
        close(fd);
        // The exit handler captures nothing, so the name must be static. Registering the handler
        // after the string is constructed makes it run before the string is destroyed.
        static const std::string kept = name;
        std::atexit([] { std::remove(kept.c_str()); });
        return kept;
    }();
    return path;
}

// C linkage makes this the C library's own variable despite the unnamed namespace; the child
// receives it as its environment.
extern "C" char** environ;

double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6; }

// The checker's own processor time (user and system, from its resource usage), so that the figure
// compares with the processor times of the in-process benchmarks whatever the machine's load.
void XmllintNoout(benchmark::State& state) {
    const std::string& path = documentFile();
    char program[] = "xmllint";
    char noout[] = "--noout";
    // The argument array wants writable pointers, hence the local copies, which must live as long
    // as argv.
    std::string file = path;
    char* argv[] = {program, noout, file.data(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("xmllint is not installed");
            return;
        }
        int status = 0;
        rusage usage{};
        // wait4 reaps the child and reports the usage of that child alone, with no sum over
        // earlier passes.
        wait4(pid, &status, 0, &usage);
        state.SetIterationTime(seconds(usage.ru_utime) + seconds(usage.ru_stime));
        // A child killed by a signal fails the first test, and one that exits with an error fails
        // the second.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("xmllint rejected the document");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
}

}  // namespace

// The library picks iteration counts from timed work alone, so the fixed count also bounds the
// untimed rig building.
BENCHMARK(XmlParse)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(XmlSerialize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Libxml2Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(Libxml2Serialize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Manual time makes the library use the value from SetIterationTime; this process itself mostly
// waits.
BENCHMARK(XmllintNoout)->UseManualTime()->Unit(benchmark::kMillisecond);

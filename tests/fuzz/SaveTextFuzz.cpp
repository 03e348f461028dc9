// Random save texts through the save model's compiled reader and writer (SaveTextEntry.ls): the text
// written back must hold exactly the records a reader of our own finds in the input (empty records
// skipped, each record's key and value split at its first two ":", a record without ":" a key
// without value, the last record of a key winning), each once. Bytes are kept to ASCII without NUL,
// which the script's text reads alike.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "tests/fuzz/CompiledScriptHost.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/Atom.h"

namespace vexcore::aot {
const CompiledBlock& compiledBlock_scenegraph();
const CompiledBlock& compiledBlock_tween();
const CompiledBlock& compiledBlock_pondwick_game();
const CompiledBlock& compiledBlock_save_text_entry();
}  // namespace vexcore::aot

namespace {

// The records of a save text, each key once; a key without value holds "undefined", as written back.
std::map<std::string, std::string> recordsOf(std::string_view text, size_t* count) {
    std::map<std::string, std::string> records;
    *count = 0;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(';', start), text.size());
        const std::string_view record = text.substr(start, end - start);
        start = end + 1;
        if (record.empty()) continue;
        ++*count;
        const size_t colon = record.find(':');
        if (colon == std::string_view::npos) {
            records[std::string(record)] = "undefined";
            continue;
        }
        const size_t next = record.find(':', colon + 1);
        records[std::string(record.substr(0, colon))] = std::string(record.substr(colon + 1, next == std::string_view::npos ? next : next - colon - 1));
    }
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 0x4000) return 0;
    std::string input(reinterpret_cast<const char*>(data), size);
    for (char& c : input) c = static_cast<char>((c & 0x7f) == 0 ? ';' : c & 0x7f);
    size_t inputRecords = 0;
    const std::map<std::string, std::string> expected = recordsOf(input, &inputRecords);
    const bool called = lumio::fuzz::callCompiledEntry(
        {&vexcore::aot::compiledBlock_scenegraph(), &vexcore::aot::compiledBlock_tween(),
         &vexcore::aot::compiledBlock_pondwick_game(), &vexcore::aot::compiledBlock_save_text_entry()},
        "fuzzentry.SaveTextEntry", "run", reinterpret_cast<const uint8_t*>(input.data()), input.size(),
        [&](vexcore::Toplevel&, vexcore::Atom result) {
            if (!vexcore::isObjectAtom(result)) std::abort();
            const vexcore::ByteArray& bytes = static_cast<vexcore::ByteArrayObject*>(vexcore::atomObject(result))->array();
            const std::string written(reinterpret_cast<const char*>(bytes.data()), bytes.length());
            size_t writtenRecords = 0;
            // Every key once, and the same records (a written value holds no ":" of its own).
            if (recordsOf(written, &writtenRecords) != expected || writtenRecords != expected.size()) std::abort();
        });
    if (!called) std::abort();
    return 0;
}

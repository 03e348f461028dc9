#pragma once

// The legacy test runtime with what the AMF0 serialiser asks of a player: Dates whose times live in a
// map, a class registry, a fixed time-zone offset, an XML "parser" that keeps the text, and counts of
// the constructors run; its fixture; the python3 run that makes the expected bytes.

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/text/LumioString16.h"
#include "tests/player/legacy/LegacyRuntimeFixture.h"

namespace lumio::testing {

class Amf0TestRuntime final : public TestLegacyRuntime {
public:
    using TestLegacyRuntime::TestLegacyRuntime;

    ScriptObject* newPlainObject() override {
        ++plainObjects;
        return TestLegacyRuntime::newPlainObject();
    }
    ScriptAtom registeredClassName(ScriptObject& function) override {
        const auto found = classNames.find(&function);
        if (found == classNames.end()) return ScriptAtom::undefined();
        return internName(found->second.c_str());
    }
    ScriptObject* findRegisteredClass(const char* name) override {
        const auto found = registry.find(name);
        return found != registry.end() ? found->second : nullptr;
    }
    void constructInstanceOf(ScriptObject& classFunction, ScriptObject& object) override {
        ++constructorsRun;
        if (duringConstruction) duringConstruction();
        TestLegacyRuntime::constructInstanceOf(classFunction, object);
    }
    bool setClassByName(ScriptObject&, const char* className, uint16_t) override {
        instancesMade += std::string(className) + ";";
        return false;
    }
    ScriptObject* constructDate() override {
        ScriptObject* date = newLegacyObject(0);
        date->setKind(static_cast<uint8_t>(ScriptObjectKind::kDate));
        return date;
    }
    bool dateTime(const ScriptObject& date, double* milliseconds) override {
        const auto found = dateTimes.find(&date);
        if (found == dateTimes.end()) return false;
        *milliseconds = found->second;
        return true;
    }
    void setDateTime(ScriptObject& date, double milliseconds) override { dateTimes[&date] = milliseconds; }
    int32_t timezoneOffsetMinutes(double) override { return zoneOffset; }
    bool parseXmlDocument(ScriptObject& document, const LumioString16& text) override {
        xmlTexts[&document] = std::u16string(text.getBuffer(), text.length());
        return xmlParses;
    }

    int plainObjects = 0;
    int constructorsRun = 0;
    // What else a constructor does (script code can do anything, a full collection among it).
    std::function<void()> duringConstruction;
    std::string instancesMade;
    std::map<const ScriptObject*, std::string> classNames;
    std::map<std::string, ScriptObject*> registry;
    std::map<const ScriptObject*, double> dateTimes;
    int32_t zoneOffset = -60;
    std::map<const ScriptObject*, std::u16string> xmlTexts;
    bool xmlParses = true;
};

// The legacy fixture over the AMF0 test runtime.
class Amf0Fixture : public LegacyRuntimeFixture {
protected:
    void SetUp() override {
        LegacyRuntimeFixture::SetUp();
        runtime_ = std::make_unique<Amf0TestRuntime>(makePlayer());
    }
    [[nodiscard]] Amf0TestRuntime& amf() { return static_cast<Amf0TestRuntime&>(runtime()); }
};

// Lower-case hex digits of the bytes.
inline std::string hexOf(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (const uint8_t byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// Runs a python3 program; its standard output, or false when python3 could not run it.
inline bool runPython(const std::string& program, std::string* output) {
    // One file per process: test runs of other builds share the temporary directory.
    const std::string path = ::testing::TempDir() + "amf0_expected_" + std::to_string(getpid()) + ".py";
    std::ofstream(path) << program;
    std::FILE* pipe = popen(("python3 " + path).c_str(), "r");
    if (pipe == nullptr) return false;
    std::array<char, 4096> chunk{};
    output->clear();
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr) *output += chunk.data();
    const bool ran = pclose(pipe) == 0;
    (void)std::remove(path.c_str());
    return ran;
}

// The lines "NAME HEX" of a python3 program, by name.
inline std::map<std::string, std::string> pythonHexTable(const std::string& program) {
    std::string output;
    std::map<std::string, std::string> table;
    if (!runPython(program, &output)) return table;
    std::istringstream lines(output);
    std::string name, hex;
    while (lines >> name >> hex) table[name] = hex == "-" ? "" : hex;
    return table;
}

// An independent writer of the published AMF0 format, for the expected bytes of the tests.
inline constexpr const char* kPythonAmf0 = R"py(
import struct
def u16(n): return struct.pack('>H', n)
def u32(n): return struct.pack('>I', n)
def name(t): b = t.encode('utf-8'); return u16(len(b)) + b
def num(x): return b'\x00' + struct.pack('>d', x)
def boolean(b): return b'\x01' + bytes([1 if b else 0])
def string(t):
    b = t.encode('utf-8')
    return (b'\x02' + u16(len(b)) if len(b) < 65536 else b'\x0c' + u32(len(b))) + b
NULL = b'\x05'
UNDEFINED = b'\x06'
UNSUPPORTED = b'\x0d'
END = u16(0) + b'\x09'
def entries(pairs): return b''.join(name(k) + v for k, v in pairs) + END
def obj(pairs): return b'\x03' + entries(pairs)
def ecma(count, pairs): return b'\x08' + u32(count) + entries(pairs)
def strict(values): return b'\x0a' + u32(len(values)) + b''.join(values)
def typed(cls, pairs): return b'\x10' + name(cls) + entries(pairs)
def ref(i): return b'\x07' + u16(i)
def date(ms, offset): return b'\x0b' + struct.pack('>dh', ms, offset)
def xml(t): b = t.encode('utf-8'); return b'\x0f' + u32(len(b)) + b
def show(label, data): print(label, data.hex() or '-')
)py";

}  // namespace lumio::testing

// The haptic-feedback extension, linked into the program under its extension ID: impact generators
// of three styles (0 light, 1 medium, 2 heavy) that are prepared, fire impacts and are released. The
// host has no motor, so an impact is a line on standard error while the extension's logging is on.
#include <cstdio>
#include <map>
#include <optional>

#include "game/shell/extension/ExtensionValues.h"
#include "services/extensions/LinkedExtensions.h"

namespace pondwick::haptics {

namespace {

constexpr int32_t kStyleCount = 3;

struct HapticState {
    bool logging = false;
    int32_t nextGenerator = 1;
    std::map<int32_t, int32_t> styleOfGenerator;  // the live generators
};

HapticState& state() {
    static HapticState haptics;
    return haptics;
}

void log(const char* what, int32_t generator) {
    if (!state().logging) return;
    const auto style = state().styleOfGenerator.find(generator);
    std::fprintf(stderr, "[haptics] %s generator %d style %d\n", what, generator,
                 style != state().styleOfGenerator.end() ? style->second : -1);
}

std::optional<int32_t> readInt(LREObject object) {
    int32_t value = 0;
    if (LREReadInt32(object, &value) != LREResultOk) return std::nullopt;
    return value;
}

// A live generator named by the first argument; absent otherwise.
std::optional<int32_t> generatorOf(uint32_t argc, LREObject argv[]) {
    if (argc < 1 || argv == nullptr) return std::nullopt;
    const auto generator = readInt(argv[0]);
    if (!generator || state().styleOfGenerator.count(*generator) == 0) return std::nullopt;
    return generator;
}

LREObject intObject(int32_t value) {
    LREObject object = nullptr;
    return LREMakeInt32(value, &object) == LREResultOk ? object : nullptr;
}

// createGenerator(style): the new generator's number, none for a style other than 0, 1 and 2.
LREObject createGenerator(LREContext, void*, uint32_t argc, LREObject argv[]) {
    if (argc < 1 || argv == nullptr) return nullptr;
    const auto style = readInt(argv[0]);
    if (!style || *style < 0 || *style >= kStyleCount) return nullptr;
    const int32_t generator = state().nextGenerator++;
    state().styleOfGenerator[generator] = *style;
    log("created", generator);
    return intObject(generator);
}

// prepare, impact and release(generator): true for a live generator; release ends it.
LREObject prepare(LREContext, void*, uint32_t argc, LREObject argv[]) {
    const auto generator = generatorOf(argc, argv);
    if (generator) log("prepared", *generator);
    return ExtensionValues::makeBool(generator.has_value());
}

LREObject impact(LREContext, void*, uint32_t argc, LREObject argv[]) {
    const auto generator = generatorOf(argc, argv);
    if (generator) log("impact", *generator);
    return ExtensionValues::makeBool(generator.has_value());
}

LREObject release(LREContext, void*, uint32_t argc, LREObject argv[]) {
    const auto generator = generatorOf(argc, argv);
    if (!generator) return ExtensionValues::makeBool(false);
    log("released", *generator);
    state().styleOfGenerator.erase(*generator);
    return ExtensionValues::makeBool(true);
}

// setLogging(on): the extension's own log lines.
LREObject setLogging(LREContext, void*, uint32_t argc, LREObject argv[]) {
    const auto on = argc >= 1 && argv != nullptr ? ExtensionValues::readBool(argv[0]) : std::nullopt;
    if (on) state().logging = *on;
    return ExtensionValues::makeBool(on.has_value());
}

const uint8_t* name(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

const LREFunctionEntry kFunctions[] = {
    {name("createGenerator"), nullptr, createGenerator}, {name("prepare"), nullptr, prepare},
    {name("impact"), nullptr, impact},                   {name("release"), nullptr, release},
    {name("setLogging"), nullptr, setLogging},
};

void contextInitializer(void*, const uint8_t*, LREContext, uint32_t* functionCount, const LREFunctionEntry** functions) {
    *functionCount = sizeof kFunctions / sizeof kFunctions[0];
    *functions = kFunctions;
}

const lumio::LinkedExtensionRegistrar kRegistrar({"net.fernmossdesign.HapticFeedback", contextInitializer, nullptr});

}  // namespace

}  // namespace pondwick::haptics

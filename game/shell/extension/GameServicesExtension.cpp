// The studio's game-services extension, linked into the program under its extension ID: sign-in,
// achievements and the cloud key-value store for the game's script facade. Every context made gets
// a new handler, which becomes the one every function of every context calls.
#include <memory>

#include "game/shell/extension/GameCenterHandler.h"
#include "services/extensions/LinkedExtensions.h"

namespace pondwick::gameservices {

namespace {

std::shared_ptr<GameCenterHandler>& currentHandler() {
    static std::shared_ptr<GameCenterHandler> handler;
    return handler;
}

// One native function: its name, the arguments it takes and the handler's work.
struct GameServicesFunction {
    const char* name;
    uint32_t argumentCount;
    LREObject (*run)(GameCenterHandler& handler, LREObject argv[]);
};

constexpr GameServicesFunction kFunctions[] = {
    {"GC_isSupported", 0, [](GameCenterHandler& h, LREObject*) { return h.isSupported(); }},
    {"GC_authenticateLocalPlayer", 0, [](GameCenterHandler& h, LREObject*) -> LREObject { h.authenticateLocalPlayer(); return nullptr; }},
    {"GC_getLocalPlayer", 0, [](GameCenterHandler& h, LREObject*) { return h.getLocalPlayer(); }},
    {"GC_reportAchievement", 3, [](GameCenterHandler& h, LREObject* a) -> LREObject { h.reportAchievement(a[0], a[1], a[2]); return nullptr; }},
    {"GC_getAchievements", 0, [](GameCenterHandler& h, LREObject*) -> LREObject { h.getAchievements(); return nullptr; }},
    {"GC_getStoredAchievements", 1, [](GameCenterHandler& h, LREObject* a) { return h.getStoredAchievements(a[0]); }},
    {"KW_isCloudSupported", 0, [](GameCenterHandler& h, LREObject*) { return h.isCloudSupported(); }},
    {"KW_iCloudStore", 2, [](GameCenterHandler& h, LREObject* a) { return h.iCloudStore(a[0], a[1]); }},
    {"KW_iCloudGetValue", 1, [](GameCenterHandler& h, LREObject* a) { return h.iCloudGetValue(a[0]); }},
    {"KW_iCloudSync", 0, [](GameCenterHandler& h, LREObject*) { return h.iCloudSync(); }},
};
constexpr uint32_t kFunctionCount = sizeof kFunctions / sizeof kFunctions[0];

// Every entry of the context's map: a call with fewer arguments than the function takes gives none.
LREObject callFunction(LREContext, void* functionData, uint32_t argc, LREObject argv[]) {
    const auto& function = *static_cast<const GameServicesFunction*>(functionData);
    GameCenterHandler* handler = currentHandler().get();
    if (handler == nullptr || argc < function.argumentCount || (function.argumentCount > 0 && argv == nullptr)) return nullptr;
    return function.run(*handler, argv);
}

const LREFunctionEntry* functionMap() {
    static const auto entries = [] {
        std::unique_ptr<LREFunctionEntry[]> table(new LREFunctionEntry[kFunctionCount]);
        for (uint32_t i = 0; i < kFunctionCount; ++i)
            table[i] = {reinterpret_cast<const uint8_t*>(kFunctions[i].name), const_cast<GameServicesFunction*>(&kFunctions[i]),
                        callFunction};
        return table;
    }();
    return entries.get();
}

void contextInitializer(void*, const uint8_t*, LREContext context, uint32_t* functionCount, const LREFunctionEntry** functions) {
    *functionCount = kFunctionCount;
    *functions = functionMap();
    currentHandler() = std::make_shared<GameCenterHandler>(context);
}

const lumio::LinkedExtensionRegistrar kRegistrar({"net.fernmossdesign.NNEFernmossIOS", contextInitializer, nullptr});

}  // namespace

}  // namespace pondwick::gameservices

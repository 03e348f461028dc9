// The native half of lumio.text::TextRenderer: the root movie's anti-aliasing switch and level,
// and the custom anti-aliasing tables a movie's scripts set.
#include <cmath>
#include <string>

#include "api_glue.h"
#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerMovieContent.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "text/classic/Varnel.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// The content the calling player plays, when it plays a movie.
lumio::PlayerMovieContent* textRendererContent(MethodEnv* env) {
    // Each step may fail: the core may not be the player's, there may be no player, or its content
    // may not be a movie. All three end in null, which callers must test.
    auto* vmCore = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    lumio::CorePlayer* player = vmCore != nullptr ? vmCore->owner().player() : nullptr;
    return player != nullptr ? dynamic_cast<lumio::PlayerMovieContent*>(&player->content()) : nullptr;
}

// The result points at the root movie's own settings, not a copy, so the switch setter can write
// straight through it.
lumio::classic::MovieTextRendering* rootTextRendering(MethodEnv* env) {
    lumio::PlayerMovieContent* content = textRendererContent(env);
    return content != nullptr ? &content->rootMovie().textRendering() : nullptr;
}

// The movie a table is set for: the root movie for content before version 10, else the movie of
// the calling code (none when only engine code runs).
lumio::ScriptPlayer* tableMovie(MethodEnv* env, lumio::PlayerMovieContent& content) {
    constexpr int32_t kCallerMoviesFrom = 10;
    // Up to version 9 the calling code is never looked at, so a loaded movie's table lands on the
    // root movie; from version 10 on it goes to the caller's own movie.
    if (content.contentVersion() < kCallerMoviesFrom) return &content.rootMovie();
    auto* vmCore = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    const lumio::PlayerCodeContext* context = vmCore != nullptr ? vmCore->callingMovieCodeContext() : nullptr;
    return context != nullptr ? context->movie() : nullptr;
}

// Marks the root of the stage instead of single fields, because the settings belong to a movie and
// not to one field.
void redrawStage(lumio::PlayerMovieContent& content) {
    content.stageRoot().invalidate(lumio::bits(lumio::SObjectFlag::Dirty));
}

}  // namespace

int32_t TextRenderer_static_get_antiAliasSwitch(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::classic::MovieTextRendering* rendering = rootTextRendering(env);
    // Without a movie the getter still answers, with the default setting, and throws no error.
    return rendering != nullptr ? rendering->antiAliasSwitch : lumio::classic::kTextSettingDefault;
}

void TextRenderer_static_set_antiAliasSwitch(MethodEnv* env, ClassClosure* /*cls*/, int32_t value) {
    if (lumio::classic::MovieTextRendering* rendering = rootTextRendering(env)) rendering->antiAliasSwitch = value;
}

int32_t TextRenderer_static_get_maxLevel(MethodEnv* env, ClassClosure* /*cls*/) {
    (void)lumio::classic::Varnel::instance();
    const lumio::classic::MovieTextRendering* rendering = rootTextRendering(env);
    return rendering != nullptr ? rendering->level : lumio::classic::MovieTextRendering::kInitialLevel;
}

void TextRenderer_static_set_maxLevel(MethodEnv* env, ClassClosure* /*cls*/, int32_t value) {
    (void)lumio::classic::Varnel::instance();
    lumio::PlayerMovieContent* content = textRendererContent(env);
    // The null test must come first. The stage is marked only when setLevel returns true.
    if (content != nullptr && content->rootMovie().textRendering().setLevel(value)) redrawStage(*content);
}

void TextRenderer_static_storeTable(MethodEnv* env, ClassClosure* /*cls*/, String* fontName, int32_t style,
                                    bool light, Atom rows) {
    lumio::PlayerMovieContent* content = textRendererContent(env);
    lumio::ScriptPlayer* movie = content != nullptr ? tableMovie(env, *content) : nullptr;
    // A non-null movie also proves content non-null, which the redraw at the end relies on.
    if (movie == nullptr) return;
    const StringUtf8Buffer name(fontName);
    // The reset comes before rows is examined, so a value that is not an array still resets the
    // table and adds no row.
    lumio::classic::CSMTable& table = movie->textRendering().tables.resetTable(
        std::string(name.data(), static_cast<std::size_t>(name.length())),
        static_cast<lumio::classic::CsmStyle>(style));
    if (ArrayObject* values = lumio::native::asArray(rows)) {
        VmCore* core = env->core();
        // Values are read in threes and an incomplete last group is dropped: with 7 values, i = 0
        // and 3 give two rows and i = 6 stops, as 8 < 7 is false. Adding 2 to i, rather than
        // subtracting it from the unsigned length, avoids a wrap for arrays shorter than 2.
        for (uint32_t i = 0; i + 2 < values->getLength(); i += 3) {
            lumio::classic::CSMEntry row;
            row.fontSize = static_cast<float>(core->atomToNumber(values->getUintProperty(i)));
            row.insideCutoff = static_cast<float>(core->atomToNumber(values->getUintProperty(i + 1)));
            row.outsideCutoff = static_cast<float>(core->atomToNumber(values->getUintProperty(i + 2)));
            // The colour type comes from the call, not from the array, so all rows of one call
            // share it.
            row.colourType = light ? lumio::classic::CsmColourType::Light : lumio::classic::CsmColourType::Dark;
            table.rows.push_back(row);
        }
    }
    redrawStage(*content);
}

}  // namespace vexcore

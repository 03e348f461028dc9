#include "api/text/EditTextEngine.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameContent.h"
#include "player/core/PlayerVm.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/display/NodeGeometry.h"
#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "player/movie/fonts/FontData.h"
#include "player/vm/NativeBinding.h"
#include "api/text/ProcessDeviceFonts.h"
#include "text/classic/DeviceTextFonts.h"
#include "text/classic/EditTextDefinition.h"
#include "text/classic/Varnel.h"

namespace lumio {

namespace {

classic::DeviceFontProvider* measuringFonts() {
    vexcore::ProcessDeviceFonts* fonts = vexcore::ProcessDeviceFonts::shared();
    return fonts != nullptr ? &fonts->measuring() : nullptr;
}

// The edit-text character a node shows, null for other nodes.
const CharacterRecord* editTextCharacter(const SObject* node) {
    const CharacterRecord* character = node != nullptr ? node->character() : nullptr;
    return character != nullptr && character->kind == CharacterKind::EditText ? character : nullptr;
}

}  // namespace

EditTextEngine::~EditTextEngine() = default;

void EditTextEngine::makeEngine(const SObject* node, const RegisteredFonts* registered) {
    const CharacterRecord* character = editTextCharacter(node);
    // A field made by script shows text it is given: dynamic until the script makes it an input field.
    if (character == nullptr || character->movie == nullptr) {
        initScriptField(kScriptFieldVersion, nullptr);
        engine_->setFlag(classic::RichEdit::kReadOnly, true);
        return;
    }
    // A legacy field made by script shows a character without definition data.
    if (character->span.data == nullptr) {
        initScriptField(character->movie->lmvVersion(),
                        std::make_unique<MovieFieldFonts>(*character->movie, registered));
        return;
    }
    initFromCharacter(*character, registered);
}

void EditTextEngine::initScriptField(int32_t version, std::unique_ptr<MovieFieldFonts> fonts) {
    movieFonts_ = std::move(fonts);
    engine_ = std::make_unique<classic::RichEdit>(movieFonts_.get(), measuringFonts(), version);
    engine_->charFormat().setFace("Times New Roman", version);
    engine_->charFormat().size = -240;
    engine_->setFrameRect(SRECT{0, 2000, 0, 2000});
}

void EditTextEngine::initFromCharacter(const CharacterRecord& character, const RegisteredFonts* registered) {
    ScriptPlayer& movie = *character.movie;
    movieFonts_ = std::make_unique<MovieFieldFonts>(movie, registered);
    engine_ = std::make_unique<classic::RichEdit>(movieFonts_.get(), measuringFonts(), movie.lmvVersion());
    const classic::EditTextDefinition definition =
        classic::parseEditTextDefinition(character.span.data, character.span.length, movie.isScriptVersion3());
    std::string fontName;
    uint32_t fontStyle = 0;
    if (definition.fontId != 0) {
        if (const CharacterRecord* font = movie.dictionary().find(definition.fontId);
            font != nullptr && font->kind == CharacterKind::Font && font->font) {
            fontName = movieFontName(*font);
            fontStyle = font->font->flags & 0x43u;
            // The definition's language chooses the device fallback font.
            engine_->device().setLanguageCode(font->font->language);
        }
    }
    engine_->setFrameRect(character.bounds);
    engine_->setImagesAllowed(movieTakesImages(movie));
    engine_->initFromDefinition(definition, fontName, fontStyle);
    definitionVariable_ = definition.variable;
}

bool EditTextEngine::sandboxTakesImages(PlayerVm* vm, ScriptPlayer& movie) {
    const SecurityContext* context = vm != nullptr ? vm->movieSecurityContext(movie) : nullptr;
    return context != nullptr && !native::isApplicationContext(*context);
}

SRECT EditTextEngine::localBounds() { return engine_->updateAutoSizeBounds(); }

EmbeddedFontOutlines* EditTextEngine::outlinesFor(const classic::ECharFormat& format) {
    if (classic::fieldUsesEmbeddedFonts(*engine_)) return nullptr;
    vexcore::ProcessDeviceFonts* fonts = vexcore::ProcessDeviceFonts::shared();
    return fonts != nullptr ? fonts->outlinesFor(engine_->device().deviceRequest(format)) : nullptr;
}

DeviceTextDrawing* EditTextEngine::deviceTextDrawing() {
    vexcore::ProcessDeviceFonts* fonts = vexcore::ProcessDeviceFonts::shared();
    return fonts != nullptr ? fonts->drawing() : nullptr;
}

const MovieFieldFont* EditTextEngine::embeddedFontFor(const classic::ECharFormat& format) {
    if (movieFonts_ == nullptr) return nullptr;
    return movieFonts_->find(format.font.face(), (format.styleFlags & classic::ECharFormat::kBold) != 0,
                             (format.styleFlags & classic::ECharFormat::kItalic) != 0);
}

classic::TextRenderSettings& EditTextEngine::renderSettings() {
    const CharacterRecord* character = editTextCharacter(shownNode());
    if (!renderSettingsBuilt_ || character != renderSettingsCharacter_) {
        const bool tagged = character != nullptr && character->text.textSettings.data != nullptr;
        const DataSpan& tag = tagged ? character->text.textSettings : DataSpan{};
        renderSettings_ = classic::TextRenderSettings::fromTagBody({tag.data, tagged ? tag.length : 0});
        renderSettingsCharacter_ = character;
        renderSettingsBuilt_ = true;
    }
    return renderSettings_;
}

classic::AdvancedTextQuery EditTextEngine::renderQuery(int32_t factor) {
    const SObject* placed = shownNode();
    const CharacterRecord* character = placed != nullptr ? placed->character() : nullptr;
    const ScriptPlayer* movie = character != nullptr ? character->movie : nullptr;
    classic::AdvancedTextQuery query;
    query.settings = renderSettings();
    query.movieSwitch = movie != nullptr ? movie->textRendering().antiAliasSwitch : classic::kTextSettingDefault;
    query.movieVersion = movie != nullptr ? movie->lmvVersion() : kScriptFieldVersion;
    query.displayListFactor = factor;
    return query;
}

std::optional<classic::GlyphTextSettings> EditTextEngine::advancedText(int32_t factor, bool forced) {
    const CharacterRecord* character = editTextCharacter(shownNode());
    const bool fromMovie = character != nullptr && character->movie != nullptr;
    if (!fromMovie && !forced) return std::nullopt;
    classic::AdvancedTextQuery query = renderQuery(factor);
    // Forcing the advanced renderer turns grid fitting off.
    if (forced && !classic::usesAdvancedAntiAliasing(query)) query.forceAdvancedText = true;
    if (!classic::usesAdvancedAntiAliasing(query)) return std::nullopt;
    classic::GlyphTextSettings glyphs;
    glyphs.settings = query.settings;
    glyphs.gridFit = classic::drawGridFit(query, classic::Varnel::instance().defaultGridFit);
    glyphs.movieSwitchSet = query.movieSwitch != classic::kTextSettingDefault;
    glyphs.movieTables = fromMovie ? &character->movie->textRendering().tables : nullptr;
    // The version of the content the player plays (the movie's own without a player).
    CorePlayer* player = fieldPlayer();
    glyphs.movieVersion = static_cast<uint16_t>(query.movieVersion);
    glyphs.contentVersion =
        static_cast<uint16_t>(player != nullptr ? player->content().contentVersion() : query.movieVersion);
    return glyphs;
}

bool EditTextEngine::usesDeviceFonts() const {
    return engine_ != nullptr && !classic::fieldUsesEmbeddedFonts(*engine_);
}

bool EditTextEngine::drawsTextOnGpu(const MATRIX& matrix) { return drawsTextFieldOnGpu(*engine_, *this, matrix); }

std::optional<bool> EditTextEngine::drawTextOnGpu(const GpuTextRequest& request) {
    // Device text is drawn from the layout at the view's scale, as the rasteriser's drawing lays it out.
    updateDeviceMatrix();
    const std::unique_lock<std::mutex> hold = vexcore::holdDeviceFontDrawing(vexcore::ProcessDeviceFonts::shared());
    return drawTextFieldOnGpu(*engine_, *this, request);
}

bool EditTextEngine::updateDeviceMatrix() {
    if (classic::fieldUsesEmbeddedFonts(*engine_)) return false;
    // Layout stays within 64 times either way of the unscaled one: drawing scales the glyphs of a
    // field shown beyond that from its layout's positions.
    constexpr double kUnscaled = 0.05;
    double scale = kUnscaled;
    SObject* shown = shownNode();
    const std::optional<MATRIX> stageToView = shown != nullptr ? stageToViewPixels(*shown) : std::optional<MATRIX>{};
    if (stageToView) {
        const MATRIX toView = node_geometry::concatenatedPixelMatrix(*shown, &*stageToView);
        const double vertical = std::hypot(toView.getC(), toView.getD()) * kUnscaled;
        if (std::isfinite(vertical) && vertical > 0) scale = std::clamp(vertical, kUnscaled / 64, kUnscaled * 64);
    }
    if (scale == engine_->deviceScale()) return false;
    engine_->setDeviceScale(scale);
    return true;
}

bool EditTextEngine::buildTextEdges(const TextContentRequest& request, DrawingData& out) {
    if (!request.hitTestOnly) updateDeviceMatrix();
    const std::unique_lock<std::mutex> hold = vexcore::holdDeviceFontDrawing(vexcore::ProcessDeviceFonts::shared());
    return buildTextFieldEdges(*engine_, *this, request, out);
}

void EditTextEngine::changed() {
    if (SObject* n = shownNode()) n->textContentChanged();
    notifyScroll();
}

}  // namespace lumio

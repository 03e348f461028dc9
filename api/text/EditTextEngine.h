#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "display/drawing/NodeTextContent.h"
#include "player/movie/fonts/MovieFieldFonts.h"
#include "player/movie/shapes/TextFieldEdges.h"
#include "text/classic/RichEdit.h"
#include "text/classic/TextRenderSettings.h"

namespace lumio {

class CorePlayer;
class PlayerVm;
class RegisteredFonts;
class ScriptPlayer;
struct CharacterRecord;
class SObject;

// The text engine of an edit-text node with its fonts and drawing, shared by the fields of both script
// generations: the newer scripts' TextField object is one, and a legacy movie's node owns one of its
// own. The engine is made from the node's edit-text character (its definition, fonts and bounds), or,
// for a field made by script, as a 100 x 100 pixel field in 12-point Times New Roman.
class EditTextEngine : public NodeTextContent, private TextFieldOutlines {
public:
    ~EditTextEngine() override;

    // NodeTextContent.
    [[nodiscard]] SRECT localBounds() override;
    bool buildTextEdges(const TextContentRequest& request, DrawingData& out) override;
    [[nodiscard]] bool usesDeviceFonts() const override;
    // Fields that embed fonts draw through the GPU; device text is drawn into a bitmap.
    [[nodiscard]] bool drawsTextOnGpu(const MATRIX& matrix) override;
    std::optional<bool> drawTextOnGpu(const GpuTextRequest& request) override;
    // The field draws its own selection: the node is drawn again, in every version.
    bool showSelection(int64_t begin, int64_t end, int32_t mode) override {
        engine_->showSelection(begin, end, mode);
        return true;
    }

    [[nodiscard]] classic::RichEdit& engine() { return *engine_; }
    // Lays a device-font field out at its device scale, the vertical scale from twips to the view's
    // pixels of its node's and its ancestors' matrices and the stage's (0.05 off the stage); true
    // when that changed and the text was laid out again. Fields that embed fonts lay out in twips.
    bool updateDeviceMatrix();
    // The engine at its current device scale, for reads of the layout; a change redraws the field.
    [[nodiscard]] classic::RichEdit& refreshedEngine() {
        if (updateDeviceMatrix()) changed();
        return *engine_;
    }
    // The node's rendering settings: rebuilt from its character's text-settings tag whenever the
    // node shows another character, then changed by scripts.
    [[nodiscard]] classic::TextRenderSettings& renderSettings();
    // The switch and version of the movie that defines the node's character, which resolve them.
    [[nodiscard]] classic::AdvancedTextQuery renderQuery(int32_t factor);
    // Marks the node for a redraw, then lets the owner tell of a changed scroll position.
    void changed();
    // The variable the node's edit-text definition binds the field to (empty for none).
    [[nodiscard]] const std::string& definitionVariable() const { return definitionVariable_; }

    // The content version of fields made by the newer scripts.
    static constexpr int32_t kScriptFieldVersion = 10;

protected:
    EditTextEngine() = default;
    // Makes the engine for the node (null: a field of the newer scripts not yet shown by a node);
    // registered: the fonts scripts registered, which a movie's fields may use.
    void makeEngine(const SObject* node, const RegisteredFonts* registered);
    // Lets the engine go before what it points at (a style sheet of the owner's) goes.
    void releaseEngine() { engine_.reset(); }

    // The node that shows the field (null while there is none).
    [[nodiscard]] virtual SObject* shownNode() const = 0;
    // The matrix from the stage to the view's pixels for the node (none off the stage).
    [[nodiscard]] virtual std::optional<MATRIX> stageToViewPixels(SObject& node) = 0;
    // The player showing the field (null without one).
    [[nodiscard]] virtual CorePlayer* fieldPlayer() = 0;
    // After each change: the owner's notification of a scroll position that moved (none by default).
    virtual void notifyScroll() {}
    // Whether the fields a movie places make the images of their markup (all do by default); asked
    // before the definition's text is taken.
    [[nodiscard]] virtual bool movieTakesImages(ScriptPlayer& movie) { return (void)movie, true; }
    // The rule of the fields of script movies: a movie of the application or runtime sandbox, or one
    // without a sandbox, shows no images in its fields.
    [[nodiscard]] static bool sandboxTakesImages(PlayerVm* vm, ScriptPlayer& movie);

private:
    // TextFieldOutlines: device fonts draw with the device-font file's outlines.
    [[nodiscard]] EmbeddedFontOutlines* outlinesFor(const classic::ECharFormat& format) override;
    // Device text draws into the field's bitmap through the player's device fonts.
    [[nodiscard]] DeviceTextDrawing* deviceTextDrawing() override;
    // Fields that embed fonts draw with their movie's fonts.
    [[nodiscard]] const MovieFieldFont* embeddedFontFor(const classic::ECharFormat& format) override;
    // A placed field draws anti-aliased when its movie, its character's text settings or script ask
    // for the advanced renderer, or when drawn through the GPU (forced).
    [[nodiscard]] std::optional<classic::GlyphTextSettings> advancedText(int32_t factor, bool forced) override;

    // Takes the edit-text character the timeline placed the field for.
    void initFromCharacter(const CharacterRecord& character, const RegisteredFonts* registered);
    // A field made by script: no definition, the script defaults.
    void initScriptField(int32_t version, std::unique_ptr<MovieFieldFonts> fonts);

    // The fonts of the movie of a placed field, for its embedded fonts.
    std::unique_ptr<MovieFieldFonts> movieFonts_;
    std::unique_ptr<classic::RichEdit> engine_;
    classic::TextRenderSettings renderSettings_;
    const CharacterRecord* renderSettingsCharacter_ = nullptr;
    bool renderSettingsBuilt_ = false;
    std::string definitionVariable_;
};

}  // namespace lumio

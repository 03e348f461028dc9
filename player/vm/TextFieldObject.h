#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "display/drawing/NodeTextContent.h"
#include "player/movie/fonts/MovieFieldFonts.h"
#include "player/movie/shapes/TextFieldEdges.h"
#include "player/vm/DisplayObjectObject.h"
#include "vm/core/AtomMember.h"
#include "text/classic/RichEdit.h"

namespace lumio {
struct CharacterRecord;
}

namespace vexcore {

// The native object behind lumio.text::TextField: the field's text engine, made with the object.
// A script-made field starts 100 x 100 pixels, with device fonts measured by the player's
// device-font provider.
class TextFieldObject final : public DisplayObjectObject,
                              public lumio::NodeTextContent,
                              private lumio::TextFieldOutlines {
public:
    TextFieldObject(DispatchTable* vtable, ScriptObject* delegate);
    ~TextFieldObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);

    // Makes the node show the field (after the node is bound).
    void attachToNode();

    // NodeTextContent.
    [[nodiscard]] lumio::SRECT localBounds() override;
    bool buildTextEdges(const lumio::TextContentRequest& request, lumio::DrawingData& out) override;
    // Fields that embed fonts draw through the GPU; device text is drawn into a bitmap.
    [[nodiscard]] bool drawsTextOnGpu(const lumio::MATRIX& matrix) override;
    std::optional<bool> drawTextOnGpu(const lumio::GpuTextRequest& request) override;

    [[nodiscard]] lumio::classic::RichEdit& engine() { return *engine_; }
    // Lays a device-font field out at its device scale, the vertical scale from twips to the view's
    // pixels of its node's and its ancestors' matrices and the stage's (0.05 off the stage); true
    // when that changed and the text was laid out again. Fields that embed fonts lay out in twips.
    bool updateDeviceMatrix();
    // The engine at its current device scale, for reads of the layout; a change redraws the field.
    [[nodiscard]] lumio::classic::RichEdit& refreshedEngine() {
        if (updateDeviceMatrix()) changed();
        return *engine_;
    }
    // The values scripts keep on the field (the selection display, the style sheet and the
    // function reading its styles), by index.
    static constexpr std::size_t kSettingCount = 3;
    static constexpr std::size_t kStyleSheetSetting = 1;
    static constexpr std::size_t kStyleReaderSetting = 2;
    [[nodiscard]] Atom setting(std::size_t index) const { return settings_[index].get(); }
    // Stores a setting; a style sheet is attached to the engine (or detached), restyling the text.
    void setSetting(std::size_t index, Atom value);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    // The node's rendering settings: rebuilt from its character's text-settings tag whenever the
    // node shows another character, then changed by scripts.
    [[nodiscard]] lumio::classic::TextRenderSettings& renderSettings();
    // The switch and version of the movie that defines the node's character, which resolve them.
    [[nodiscard]] lumio::classic::AdvancedTextQuery renderQuery(int32_t factor);
    // Marks the node for a redraw.
    void changed();

private:
    // TextFieldOutlines: device fonts draw with the device-font file's outlines.
    [[nodiscard]] lumio::EmbeddedFontOutlines* outlinesFor(const lumio::classic::ECharFormat& format) override;
    // Device text draws into the field's bitmap through the player's device fonts.
    [[nodiscard]] lumio::DeviceTextDrawing* deviceTextDrawing() override;
    // Fields that embed fonts draw with their movie's fonts.
    [[nodiscard]] const lumio::MovieFieldFont* embeddedFontFor(const lumio::classic::ECharFormat& format) override;
    // A placed field draws anti-aliased when its movie, its character's text settings or script ask
    // for the advanced renderer, or when drawn through the GPU (forced).
    [[nodiscard]] std::optional<lumio::classic::GlyphTextSettings> advancedText(int32_t factor, bool forced) override;

    class FieldStyleSheet;

    // Takes the edit-text character the timeline placed the field for.
    void initFromCharacter(const lumio::CharacterRecord& character);

    // The fonts of the movie of a placed field, for its embedded fonts.
    AtomMember settings_[kSettingCount];
    std::unique_ptr<lumio::MovieFieldFonts> movieFonts_;
    // The engine's handle on the style sheet, made when the first sheet is attached; it outlives the
    // engine that points at it.
    std::unique_ptr<FieldStyleSheet> styleSheet_;
    std::unique_ptr<lumio::classic::RichEdit> engine_;
    lumio::classic::TextRenderSettings renderSettings_;
    const lumio::CharacterRecord* renderSettingsCharacter_ = nullptr;
    bool renderSettingsBuilt_ = false;
};

}  // namespace vexcore

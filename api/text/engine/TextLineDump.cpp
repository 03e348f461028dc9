// The XML writer of composed lines. Every attribute is written as a blank, its name, "=" and its
// value in single quotes; every element line is indented by two blanks per nesting level.
#include "api/text/engine/TextLineDump.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "display/list/ChildIndex.h"
#include "display/list/SObject.h"
#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "api/text/engine/TextBlockObject.h"
#include "api/text/engine/TextLineObject.h"
#include "text/classic/TextUnits.h"
#include "text/engine/CompositionLock.h"
#include "text/engine/DeviceFontProvider.h"
#include "text/engine/TextRotation.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/FontStatus.h"

namespace vexcore {

namespace {

constexpr const char* kDumpHeader = "<?xml version='1.0' encoding='UTF-8'?>\n";
// Font names from a face's name table are cut to this many bytes.
constexpr std::size_t kDumpFontNameBytes = 99;

// The font attributes of a glyph's face.
struct DumpFontName {
    bool embedded = false;  // not over an installed font
    std::string name;
    bool bold = false;
    bool italic = false;
};

// A face of the line's embedded font is named by the font character it was opened from; any other
// face is a device face, named by its first family name (nothing when the name table cannot be read).
DumpFontName dumpFontName(const lumio::fonts::FontFace* face, const TextLineObject& line) {
    DumpFontName named;
    if (const ParagraphEmbeddedFont* embedded = line.embeddedFontOf(face)) {
        named.embedded = true;
        named.name = embedded->name.name;
        named.bold = embedded->name.bold;
        named.italic = embedded->name.italic;
        return named;
    }
    if (face == nullptr) return named;
    lumio::fonts::FontStatus status = 0;
    (void)lumio::fonts::forEachFamilyName(
        &status, *face,
        [](const uint16_t* text, uint32_t length, bool bold, bool italic, uint32_t, void* context) {
            auto* into = static_cast<DumpFontName*>(context);
            into->name =
                lumio::classic::utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
            if (into->name.size() > kDumpFontNameBytes) {
                // Cut at a character start so the name stays UTF-8.
                std::size_t end = kDumpFontNameBytes;
                while (end > 0 && (static_cast<unsigned char>(into->name[end]) & 0xC0) == 0x80) --end;
                into->name.resize(end);
            }
            into->bold = bold;
            into->italic = italic;
            return 0;
        },
        &named);
    if (lumio::fonts::failed(&status)) named = DumpFontName{};
    return named;
}

class LineDumpWriter {
public:
    explicit LineDumpWriter(std::string& out) : out_(out) {}

    void write(const TextLineObject& line) {
        lineRotation_ = line.rotation & 3;
        start("<line");
        fixed("ascent", line.baselineInfo[TextLineObject::kAscentSlot]);
        fixed("descent", -line.baselineInfo[TextLineObject::kDescentSlot]);
        integer("rotation", lumio::text::rotationDegrees(lineRotation_));
        open();
        start("<elements");
        open();
        // Graphics and nested runs among the glyphs in visual order, a run's graphics inside it.
        auto graphic = line.inlineGraphics.begin();
        auto graphicsAt = [&](std::size_t g, int32_t nestedRun) {
            for (; graphic != line.inlineGraphics.end() && graphic->glyphsBefore == g && graphic->nestedRun == nestedRun;
                 ++graphic) {
                writeGraphic(line, *graphic);
            }
        };
        auto run = line.nestedRuns.begin();
        auto runIndex = [&](auto at) { return static_cast<int32_t>(at - line.nestedRuns.begin()); };
        for (std::size_t g = 0; g <= line.glyphs.size(); ++g) {
            if (insideRun_) {
                graphicsAt(g, runIndex(std::prev(run)));
                if (std::prev(run)->glyphsEnd == g) leaveRun();
            }
            graphicsAt(g, -1);
            for (; run != line.nestedRuns.end() && run->glyphsBegin == g; ++run) {
                enterRun(*run);
                graphicsAt(g, runIndex(run));
                if (run->glyphsEnd == g) leaveRun();
            }
            if (g < line.glyphs.size()) writeGlyph(line, line.glyphs[g]);
        }
        close("</elements>\n");
        start("<clusters");
        open();
        for (const TextLineObject::LineAtom& atom : line.atoms) writeCluster(atom);
        close("</clusters>\n");
        close("</line>\n");
    }

    void begin(const char* element) {
        start(element);
        open();
    }
    void end(const char* element) { close(element); }

private:
    // A nested run's origin, then its own line in its turns, holding its glyphs.
    void enterRun(const TextLineObject::NestedRun& run) {
        start("<embeddedRun");
        writePosition(run.x, run.y);
        open();
        insideRun_ = true;
        start("<line");
        fixed("ascent", run.ascent);
        fixed("descent", -run.descent);
        integer("rotation", lumio::text::rotationDegrees(lumio::text::combineRotation(lineRotation_, run.rotation)));
        open();
        begin("<elements");
    }
    void leaveRun() {
        close("</elements>\n");
        close("</line>\n");
        close("</embeddedRun>\n");
        insideRun_ = false;
    }

    void writeGlyph(const TextLineObject& line, const TextLineObject::DrawnGlyph& glyph) {
        const DumpFontName& font = fontOf(glyph.face, line);
        start("<glyph");
        flag("isEmbedded", font.embedded);
        text("fontName", font.name);
        flag("isBold", font.bold);
        flag("isItalic", font.italic);
        integer("gid", static_cast<int32_t>(glyph.glyph));
        fixed("pointSize", glyph.size);
        writePosition(glyph.x, glyph.y);
        // The glyph's turns are counted from the unturned line's.
        integer("rotation", lumio::text::rotationDegrees(lumio::text::combineRotation(lineRotation_, glyph.rotation)));
        char colour[16];
        std::snprintf(colour, sizeof colour, "#%08" PRIX32, glyph.colour);
        out_ += " color='";
        out_ += colour;
        out_ += "'/>\n";
    }

    // child: the holder's place among the line's children (-1 when it is not one of them).
    void writeGraphic(const TextLineObject& line, const TextLineObject::InlineGraphic& graphic) {
        int64_t child = -1;
        const DisplayObjectObject* holder = DisplayObjectObject::fromObject(graphic.element->holder.get());
        const lumio::SObject* holderNode = holder != nullptr ? holder->node() : nullptr;
        lumio::SObject* lineNode = line.node();
        if (holderNode != nullptr && lineNode != nullptr && holderNode->parent() == lineNode) {
            child = lumio::ChildIndex::indexOf(*lineNode, *holderNode);
        }
        start("<graphic");
        integer("child", static_cast<int32_t>(child));
        writePosition(graphic.x, graphic.y);
        integer("rotation",
                lumio::text::rotationDegrees(lumio::text::combineRotation(lineRotation_, graphic.rotation)));
        out_ += "/>\n";
    }

    // A pen turned into the line's frame; y is written down the page.
    void writePosition(int32_t penX, int32_t penY) {
        const lumio::text::RotatedPoint at = lumio::text::rotateOffset(0, 0, lineRotation_, penX, penY);
        fixed("x", at.x);
        fixed("y", -at.y);
    }

    // Runs of glyphs share a face: its name is read once per run.
    const DumpFontName& fontOf(const lumio::fonts::FontFace* face, const TextLineObject& line) {
        if (face != lastFace_ || &line != lastFaceLine_) {
            lastFont_ = dumpFontName(face, line);
            lastFace_ = face;
            lastFaceLine_ = &line;
        }
        return lastFont_;
    }

    // The cursor flags tell whether the cluster's first and end character indexes are not 0.
    void writeCluster(const TextLineObject::LineAtom& atom) {
        start("<cluster");
        fixed("xLeft", atom.left);
        fixed("xCenter", atom.center);
        fixed("xRight", atom.right);
        flag("cursorOnLeft", atom.beginIndex != 0);
        flag("cursorOnRight", atom.endIndex != 0);
        flag("wordBoundaryOnLeft", atom.wordBoundaryOnLeft);
        flag("wordBoundaryOnRight", atom.wordBoundaryOnRight);
        out_ += "/>\n";
    }

    void start(const char* element) {
        out_.append(static_cast<std::size_t>(indent_) * 2, ' ');
        out_ += element;
    }
    void open() {
        out_ += ">\n";
        ++indent_;
    }
    void close(const char* element) {
        --indent_;
        out_.append(static_cast<std::size_t>(indent_) * 2, ' ');
        out_ += element;
    }

    void integer(const char* name, int32_t value) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%" PRId32, value);
        attribute(name, digits);
    }
    // value / 2048 exactly: 10^11 / 2048 is the whole number 48828125.
    void fixed(const char* name, int32_t value) {
        const int64_t magnitude = std::llabs(static_cast<int64_t>(value));
        char digits[40];
        std::snprintf(digits, sizeof digits, "%s%" PRId64 ".%011" PRId64, value < 0 ? "-" : "", magnitude / 2048,
                      (magnitude % 2048) * 48828125);
        attribute(name, digits);
    }
    void flag(const char* name, bool value) { attribute(name, value ? "y" : "n"); }
    void text(const char* name, const std::string& value) { attribute(name, value.c_str()); }
    void attribute(const char* name, const char* value) {
        out_ += ' ';
        out_ += name;
        out_ += "='";
        out_ += value;
        out_ += '\'';
    }

    std::string& out_;
    int32_t indent_ = 0;
    int32_t lineRotation_ = 0;
    // A nested run's elements are being written.
    bool insideRun_ = false;
    const lumio::fonts::FontFace* lastFace_ = nullptr;
    const TextLineObject* lastFaceLine_ = nullptr;
    DumpFontName lastFont_;
};

// Device faces are read under the composition lock, so the purge of the font caches waits.
void holdCompositionForDump(std::optional<lumio::text::CompositionScope>& hold) {
    lumio::fonts::FontStatus status = 0;
    if (lumio::text::DeviceFontProvider* provider = lumio::text::DeviceFontProvider::shared(&status)) {
        hold.emplace(provider->compositionLock());
    }
}

}  // namespace

std::string dumpTextBlock(const TextBlockObject& block) {
    std::optional<lumio::text::CompositionScope> hold;
    holdCompositionForDump(hold);
    std::string out = kDumpHeader;
    LineDumpWriter writer(out);
    writer.begin("<block");
    for (const TextLineObject* line = block.firstLine.get();
         line != nullptr && line->validity == TextLineObject::kValid; line = line->nextLine.get()) {
        writer.write(*line);
    }
    writer.end("</block>\n");
    return out;
}

std::optional<std::string> dumpTextLine(const TextLineObject& line) {
    if (line.validity != TextLineObject::kValid) return std::nullopt;
    std::optional<lumio::text::CompositionScope> hold;
    holdCompositionForDump(hold);
    std::string out = kDumpHeader;
    LineDumpWriter(out).write(line);
    return out;
}

}  // namespace vexcore

// HTML import and export of the text field engine: the tag table of the field's markup dialect
// mapped onto the current character and paragraph formats, and the upper-case export.
#include "text/classic/RichEdit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/os/AsciiCase.h"
#include "text/classic/HtmlTokenizer.h"
#include "text/classic/TextFormatRecord.h"
#include "text/classic/TextUnits.h"

namespace lumio::classic {

namespace {

// One open tag of the import: its name and the formats in force before it.
struct HtmlOpenTag {
    std::string name;
    // Closing the tag puts both formats back whole, so whatever the tag changed is undone without
    // knowing which attributes it had.
    ECharFormat charFormat;
    EParaFormat paraFormat;
    int32_t display = 0;  // TextFormatRecord's displays, or kHtmlTransparent
};

// The display of an unstyled tag outside the table: it leaves no trace on the text.
constexpr int32_t kHtmlTransparent = TextFormatRecord::kDisplayUnknown;

// Closing tags have values of their own because the tokenizer's names keep their slash, as the
// "/p" in the table shows. kOther covers every name outside the table, opening or closing.
enum class HtmlTag { kP, kEndP, kBr, kSbr, kA, kFont, kB, kI, kU, kEndB, kEndI, kEndA, kEndU, kEndFont, kLi,
                     kEndLi, kTextFormat, kEndTextFormat, kTab, kImg, kSpan, kEndSpan, kOther };

struct HtmlTagName {
    std::string_view name;
    HtmlTag tag;
};
constexpr std::array kHtmlTags = {
    HtmlTagName{"p", HtmlTag::kP},         HtmlTagName{"/p", HtmlTag::kEndP},
    HtmlTagName{"br", HtmlTag::kBr},       HtmlTagName{"sbr", HtmlTag::kSbr},
    HtmlTagName{"a", HtmlTag::kA},         HtmlTagName{"font", HtmlTag::kFont},
    HtmlTagName{"b", HtmlTag::kB},         HtmlTagName{"i", HtmlTag::kI},
    HtmlTagName{"u", HtmlTag::kU},         HtmlTagName{"/b", HtmlTag::kEndB},
    HtmlTagName{"/i", HtmlTag::kEndI},     HtmlTagName{"/a", HtmlTag::kEndA},
    HtmlTagName{"/u", HtmlTag::kEndU},     HtmlTagName{"/font", HtmlTag::kEndFont},
    HtmlTagName{"li", HtmlTag::kLi},       HtmlTagName{"/li", HtmlTag::kEndLi},
    HtmlTagName{"textformat", HtmlTag::kTextFormat}, HtmlTagName{"/textformat", HtmlTag::kEndTextFormat},
    HtmlTagName{"tab", HtmlTag::kTab},     HtmlTagName{"img", HtmlTag::kImg},
    HtmlTagName{"span", HtmlTag::kSpan},   HtmlTagName{"/span", HtmlTag::kEndSpan}};

HtmlTag htmlTagOf(std::string_view name) {
    for (const HtmlTagName& entry : kHtmlTags) {
        if (platform::asciiEqualsNoCase(entry.name, name)) return entry.tag;
    }
    return HtmlTag::kOther;
}

// Decimal with leading white space and a sign, trailing characters ignored; none when no digit.
std::optional<int64_t> htmlInteger(std::string_view text, int base = 10) {
    // strtoll needs a terminated string, which a string_view into the markup does not promise,
    // hence the copy.
    std::string copy(text);
    const char* start = copy.c_str();
    char* stop = nullptr;
    const long long value = std::strtoll(start, &stop, base);
    // No digits were read. "12px" gives 12, "px" gives nothing, and a number too large for the
    // type is held to its limit by strtoll.
    if (stop == start) return std::nullopt;
    return value;
}

// A markup number of pixels in twips, 64 bits wide: the number is first held to the int32 range
// (strtoll gives up to 2^63 - 1), past which every use saturates alike.
int64_t markupTwips(int64_t value) { return std::clamp<int64_t>(value, INT32_MIN, INT32_MAX) * 20; }

// For the int32 fields of a paragraph format: 200000000 pixels would be 4000000000 twips and
// become 2147483647 instead of wrapping to a negative number.
int32_t saturatedTwips(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(markupTwips(value), INT32_MIN, INT32_MAX));
}

// The position in this array is the align value itself; the import stores the index it matched and
// the export reads the name back by it, so the order must not change.
constexpr std::array<std::string_view, 4> kAlignNames = {"LEFT", "RIGHT", "CENTER", "JUSTIFY"};

}  // namespace

// Walks the tokens with a stack of open tags. An opening tag saves the current formats and then
// changes them; text is inserted in whatever formats are current; a matching closing tag restores
// the saved ones.
void RichEdit::importHtml(std::string_view html) {
    htmlImporting_ = true;
    HtmlTokenizer tokenizer(html, version_, condenseWhite_);
    std::vector<HtmlOpenTag> stack;
    // The bottom entry stands for no tag. pop refuses to remove it, and the formats it holds are
    // put back at the end of the import.
    stack.push_back({"", charFormat_, paraFormat_, 0});
    // The character format for the newline that ends a paragraph. It is taken from inside the last
    // font, span or styled element closed, so the break matches the text it follows.
    ECharFormat carry = charFormat_;
    bool paragraphOpen = false;
    bool paragraphStyled = false;
    bool textBefore = false;  // a text run or an image came before
    const bool multiline = hasFlag(kMultiline);
    // Looks at the innermost open tag alone.
    const auto hidden = [&] { return stack.back().display == TextFormatRecord::kDisplayNone; };
    // Must run before a tag changes any format, because it saves the formats the closing tag will
    // bring back.
    const auto push = [&](std::string name) { stack.push_back({std::move(name), charFormat_, paraFormat_, 0}); };
    const auto pop = [&] {
        if (stack.size() <= 1) return;
        charFormat_ = stack.back().charFormat;
        paraFormat_ = stack.back().paraFormat;
        stack.pop_back();
    };
    // Closes the innermost tag only, and only under its own name. With b and then i open, "/b"
    // does nothing, and bold stays on until the stack is unwound or the import ends.
    const auto popNamed = [&](std::string_view name) {
        if (stack.size() > 1 && platform::asciiEqualsNoCase(stack.back().name, name)) pop();
    };
    // A style of the tag ("." + class for a class) applied to the current formats and the innermost tag.
    const auto style = [&](std::string_view name, bool isTagSelector) {
        return applyStyleByName(name, isTagSelector, stack.back().display);
    };
    const auto classStyle = [&](const HtmlToken& tag) {
        const auto name = tag.attribute("class");
        return name && style(*name, false);
    };
    const auto newline = [&] {
        // A single-line field of version 7 or later gets no line breaks from markup handled here.
        if (!hidden() && (version_ <= 6 || multiline)) insertUtf8("\n", false);
    };
    // Closes a paragraph at "/p" or at the end of a styled element outside the table (whose newline
    // is always inserted).
    const auto closeParagraph = [&](std::string_view name, bool tableTag) {
        if (paragraphStyled) carry = charFormat_;
        if (paragraphOpen) {
            // Example: text in a font of size 20 inside p. "/font" stored that format in carry and
            // went back to the outer one; the newline is now inserted at size 20, so the break is
            // as tall as its text. popNamed then restores the formats from before the paragraph.
            charFormat_ = carry;
            push("");
            if (!tableTag || version_ <= 6 || multiline) insertUtf8("\n", false);
            pop();
        }
        // One pair of flags serves every depth, so once an inner paragraph has closed, closing the
        // outer one adds no second newline.
        paragraphOpen = false;
        paragraphStyled = false;
        popNamed(name);
    };
    HtmlToken token;
    while (tokenizer.next(token) == HtmlTokenizer::kToken) {
        if (token.kind == HtmlToken::kText) {
            // Text inside a hidden element is dropped and does not count as text before an image.
            if (hidden()) continue;
            std::string_view text = token.text;
            if (version_ >= 8 && condenseWhite_) {
                // An empty field is treated as if a line feed came before, so white space at the
                // very start is dropped as well. If the field ends in "a " and the next run is "
                // b", only "b" is added, which leaves one space between them.
                const uint16_t last = textLength_ > 0 ? charAt(textLength_ - 1) : 10;
                if (last == 9 || last == 10 || last == 13 || last == 32) {
                    const std::size_t keep = text.find_first_not_of("\t\n\r ");
                    text = keep == std::string_view::npos ? std::string_view() : text.substr(keep);
                }
            }
            if (!text.empty()) insertUtf8(text, false);
            // Set even when the run was only white space that has just been dropped.
            textBefore = true;
            continue;
        }
        if (token.kind != HtmlToken::kElement) continue;
        const HtmlTag tag = htmlTagOf(token.name);
        switch (tag) {
        case HtmlTag::kP: {
            push("p");
            // The body style is a fallback: it is tried only when the sheet has no style for p.
            bool styled = style("p", true) || style("body", true);
            // The class is applied on the left of the || so that it runs even when the tag already
            // had a style, and so goes on top of it.
            styled = classStyle(token) || styled;
            // An align value matching none of the four names gives left; without the attribute the
            // alignment in force stays.
            int32_t align = EParaFormat::kLeft;
            if (const auto value = token.attribute("align")) {
                for (int32_t i = 0; i < 4; ++i) {
                    if (platform::asciiEqualsNoCase(*value, kAlignNames[static_cast<std::size_t>(i)])) align = i;
                }
                paraFormat_.align = align;
            }
            paragraphOpen = true;
            paragraphStyled = styled;
            break;
        }
        case HtmlTag::kEndP: closeParagraph("p", true); break;
        case HtmlTag::kBr:
            if (!hidden() && (version_ <= 6 || multiline)) insertUtf8("\n", false);
            break;
        case HtmlTag::kSbr:
            // A carriage return, inserted even in a single-line field, unlike the newline of br.
            if (!hidden()) insertUtf8("\r", false);
            break;
        case HtmlTag::kA:
            push("a");
            (void)style("a", true);
            // The a:link style is applied only when the tag's class did not bring a style of its
            // own.
            if (!classStyle(token)) (void)style("a:link", true);
            if (const auto href = token.attribute("href")) {
                charFormat_.setURL(*href, version_ > 7);
            }
            if (const auto target = token.attribute("target")) charFormat_.setTarget(*target);
            break;
        case HtmlTag::kFont:
            push("font");
            if (const auto face = token.attribute("face")) charFormat_.setFace(*face, version_);
            // A colour without "#" is ignored and the current one stays.
            if (const auto color = token.attribute("color"); color && color->starts_with("#")) {
                if (const auto value = htmlInteger(color->substr(1), 16)) {
                    // Keeps the low 24 bits and sets the alpha to opaque: "#FF0000" becomes
                    // 0xFFFF0000.
                    charFormat_.color = 0xFF000000u | static_cast<uint32_t>(*value & 0xFFFFFF);
                }
            }
            if (const auto size = token.attribute("size")) {
                if (const auto value = htmlInteger(*size)) {
                    // Held in 64 bits so that a relative size can be added before the result is
                    // limited.
                    int64_t twips = markupTwips(*value);
                    // For a value of blanks alone find_first_not_of gives npos, which the minimum
                    // turns into the string's length, as substr throws beyond that.
                    const std::string_view trimmed = size->substr(std::min(size->find_first_not_of(" \t"), size->size()));
                    // A leading sign makes the size relative: "+2" adds 40 twips to the current
                    // height and "-2" takes 40 away, the sign being part of the parsed number
                    // already.
                    if (trimmed.starts_with("+") || trimmed.starts_with("-")) twips += charFormat_.pointHeight();
                    // 2540 twips are size 127, the largest allowed unless largeFontSizes_ is set.
                    if (!largeFontSizes_) twips = std::min<int64_t>(twips, 2540);
                    // The smallest size is 20 twips, so a relative size cannot reach zero or
                    // change sign below.
                    twips = std::clamp<int64_t>(twips, 20, INT32_MAX);
                    // Markup sizes are stored negative: "12" becomes -240. htmlText tells by the
                    // sign which divisor leads back to 12.
                    charFormat_.size = -static_cast<int32_t>(twips);
                }
            }
            if (version_ >= 8) {
                if (const auto spacing = token.attribute("letterspacing")) {
                    const std::string copy(*spacing);
                    char* stop = nullptr;
                    const double value = std::strtod(copy.c_str(), &stop);
                    // Fractions are kept to the nearest twip: "0.5" becomes 10. A value that is no
                    // number leaves the spacing alone.
                    if (stop != copy.c_str()) charFormat_.letterSpacing = static_cast<int32_t>(std::lround(value * 20));
                }
                if (const auto kerning = token.attribute("kerning")) {
                    // "true" in either case or a nonzero number turns kerning on; anything else,
                    // including text that is no number, turns it off.
                    bool on = platform::asciiEqualsNoCase(*kerning, "true");
                    if (!on) {
                        if (const auto value = htmlInteger(*kerning)) on = *value != 0;
                    }
                    charFormat_.styleFlags = on ? (charFormat_.styleFlags | ECharFormat::kKerning)
                                                : (charFormat_.styleFlags & ~ECharFormat::kKerning);
                }
            }
            // Face and size may have changed, so cached metrics of the old font must not be used
            // for the text that follows.
            charFormat_.invalidateMetrics();
            break;
        case HtmlTag::kB:
            push("b");
            charFormat_.styleFlags |= ECharFormat::kBold;
            charFormat_.invalidateMetrics();
            break;
        case HtmlTag::kI:
            push("i");
            charFormat_.styleFlags |= ECharFormat::kItalic;
            charFormat_.invalidateMetrics();
            break;
        case HtmlTag::kU:
            push("u");
            charFormat_.styleFlags |= ECharFormat::kUnderline;
            // No invalidateMetrics here, unlike for bold and italic: the underline flag does not
            // select another font.
            break;
        case HtmlTag::kEndB: popNamed("b"); break;
        case HtmlTag::kEndI: popNamed("i"); break;
        case HtmlTag::kEndA: popNamed("a"); break;
        case HtmlTag::kEndU: popNamed("u"); break;
        case HtmlTag::kEndFont:
            // Taken before popNamed, which puts the outer format back; afterwards the font's own
            // format would be lost to the paragraph's newline.
            carry = charFormat_;
            popNamed("font");
            break;
        case HtmlTag::kLi:
            // An item starts on a line of its own, so a newline is added unless the field is empty
            // or already ends in a break. It comes before push and thus keeps the formats outside
            // the item.
            if (textLength_ > 0 && charAt(textLength_ - 1) != 13 && charAt(textLength_ - 1) != 10) newline();
            push("li");
            paragraphStyled = style("li", true);
            paragraphStyled = classStyle(token) || paragraphStyled;
            // Set after the styles, so a list item has its bullet whatever they contain.
            paraFormat_.bullet = true;
            break;
        case HtmlTag::kEndLi:
            if (paragraphStyled) carry = charFormat_;
            if (stack.size() > 1 && platform::asciiEqualsNoCase(stack.back().name, "li")) {
                // The newline goes in before pop so that it still has the item's paragraph format,
                // bullet included.
                newline();
                pop();
            }
            paragraphStyled = false;
            break;
        case HtmlTag::kTextFormat: {
            push("textformat");
            // A missing attribute, or one without a number, leaves the field as it was, so nested
            // textformat tags inherit what they do not set.
            const auto twipsOf = [&](std::string_view name, int32_t& field) {
                if (const auto text = token.attribute(name)) {
                    if (const auto value = htmlInteger(*text)) field = saturatedTwips(*value);
                }
            };
            twipsOf("leftmargin", paraFormat_.leftMargin);
            twipsOf("rightmargin", paraFormat_.rightMargin);
            twipsOf("indent", paraFormat_.indent);
            twipsOf("blockindent", paraFormat_.blockIndent);
            twipsOf("leading", paraFormat_.leading);
            if (const auto stops = token.attribute("tabstops")) paraFormat_.tabStops = parseTabStops(*stops);
            break;
        }
        case HtmlTag::kEndTextFormat: popNamed("textformat"); break;
        case HtmlTag::kTab:
            if (!hidden()) insertUtf8("\t", false);
            break;
        case HtmlTag::kImg:
            if (!hidden()) addImageTag(token, textBefore);
            // Set for a hidden image too, so an image after it is not marked as standing at the
            // text's start.
            textBefore = true;
            break;
        case HtmlTag::kSpan:
            push("span");
            (void)classStyle(token);
            break;
        case HtmlTag::kEndSpan:
            // As with font, the format inside the span is kept for the newline that closes the
            // paragraph.
            carry = charFormat_;
            popNamed("span");
            break;
        case HtmlTag::kOther: {
            const std::string_view name = token.name;
            // Handled as a closing tag only if it names the innermost open tag. Any other goes on
            // below, where it is looked up in the sheet like an opening name.
            if (name.starts_with("/") && stack.size() > 1 &&
                platform::asciiEqualsNoCase(stack.back().name, name.substr(1))) {
                const int32_t display = stack.back().display;
                if (display == kHtmlTransparent) {
                    pop();
                } else if (display == TextFormatRecord::kDisplayInline) {
                    // An inline element ends without a newline, but its format still passes to the
                    // one that ends the paragraph.
                    carry = charFormat_;
                    pop();
                } else {
                    // Any other display closes like a paragraph; false makes the newline
                    // unconditional, even in a single-line field.
                    closeParagraph(name.substr(1), false);
                }
                break;
            }
            // A tag the sheet styles opens a paragraph of its own; any other leaves no trace.
            push(std::string(name));
            // The tag must be on the stack by now, because style writes the display it finds into
            // the innermost entry.
            if (style(name, true)) {
                paragraphOpen = true;
                paragraphStyled = true;
            } else {
                stack.back().display = kHtmlTransparent;
                // An unstyled tag leaves the stack at once, so the tags around it can still be
                // matched by their closing names.
                pop();
            }
            break;
        }
        }
    }
    // Layout runs once for the whole import, with htmlImporting_ still set. Images are placed only
    // after it, when the lines exist.
    relayout(0);
    htmlImporting_ = false;
    if (!images_.empty()) positionImages();
    // Formats of tags left open at the end do not leak into text inserted later.
    charFormat_ = stack.front().charFormat;
    paraFormat_ = stack.front().paraFormat;
}

void RichEdit::addImageTag(const HtmlToken& tag, bool textBefore) {
    const auto src = tag.attribute("src");
    // An image that is refused inserts no placeholder, so the text has no gap in its place.
    if (version_ < 7 || !src || !imagesAllowed_) return;
    ImageTag image;
    image.serial = nextImageSerial_++;
    // Read before the placeholder goes in, so this is the index of the placeholder itself.
    image.position = selectionEnd_;
    image.src = std::string(*src);
    image.loadByUrl = imageLoadsByUrl(image.src);
    image.atTextStart = !textBefore;
    // The markup the export gives back: the source, then each attribute given, in a fixed order.
    std::string markup = "<IMG SRC=\"" + image.src;
    const auto write = [&](std::string_view name, std::string_view value) {
        // The markup built so far always ends inside an open quoted value. Each attribute first
        // closes that quote and then leaves its own open; the last one is closed after the final
        // attribute.
        markup += "\" " + std::string(name) + "=\"" + std::string(value);
    };
    const auto integer = [&](std::string_view attribute, std::string_view name, int32_t& field) {
        const auto value = tag.attribute(attribute);
        if (!value) return;
        // The markup repeats the attribute as it was given, even when it holds no number; the
        // field changes only if one can be read.
        write(name, *value);
        if (const auto number = htmlInteger(*value)) field = imagePixels(*number);
    };
    integer("width", "WIDTH", image.width);
    integer("height", "HEIGHT", image.height);
    if (const auto alt = tag.attribute("alt")) {
        write("ALT", *alt);
        image.alt = std::string(*alt);
    }
    if (const auto id = tag.attribute("id")) {
        write("ID", *id);
        image.id = std::string(*id);
    }
    if (const auto align = tag.attribute("align")) {
        // Only the lower-case word floats right.
        image.align = *align == "right" ? ImageTag::kAlignRight : ImageTag::kAlignLeft;
        // Writes the alignment that took effect, not the given word: "RIGHT" is exported as left.
        write("ALIGN", image.align == ImageTag::kAlignRight ? "right" : "left");
    }
    integer("vspace", "VSPACE", image.vspace);
    integer("hspace", "HSPACE", image.hspace);
    // Written to the markup only when it is true; any other value is dropped and the image's flag
    // is not touched.
    if (const auto check = tag.attribute("checkpolicyfile"); check && platform::asciiEqualsNoCase(*check, "true")) {
        image.checkPolicyFile = true;
        write("CHECKPOLICYFILE", "true");
    }
    markup += "\">";
    // An image inside a link takes over the link of the surrounding format.
    image.url = charFormat_.url;
    image.target = charFormat_.target;
    // The placeholder: one space in a 2-point format that carries the markup.
    const ECharFormat kept = charFormat_;
    // The markup travels in the character format of the placeholder, where htmlText finds it when
    // it reaches that format.
    charFormat_.imageMarkup = std::move(markup);
    charFormat_.size = -40;
    charFormat_.invalidateMetrics();
    insertUtf8(" ", false);
    // Without this the text after the image would carry its markup and its tiny size.
    charFormat_ = kept;
    images_.push_back(std::move(image));
}

// Writes the characters from begin up to but not including end. Each paragraph is opened at its
// first character and closed at its break; within it, a change of format index closes the inline
// tags and opens, or returns to, a font tag.
std::string RichEdit::htmlText(int64_t begin, int64_t end) {
    std::string out;
    if (begin >= end) return out;
    const auto closeInline = [&](const ECharFormat& format) {
        // The reverse of the order in which the tags are opened below: link, bold, italic,
        // underline.
        if (format.styleFlags & ECharFormat::kUnderline) out += "</U>";
        if (format.styleFlags & ECharFormat::kItalic) out += "</I>";
        if (format.styleFlags & ECharFormat::kBold) out += "</B>";
        if (!format.url.empty()) out += "</A>";
    };
    // Format indexes of the font tags still open, outermost first; fontDepth says how many of them
    // remain to be closed.
    std::vector<int32_t> fontStack;
    constexpr std::size_t kFontStackLimit = 256;
    std::size_t fontDepth = 0;
    // Index of the format whose tags are open, or -1 at the start of a paragraph.
    int32_t current = -1;
    bool started = false;
    bool listItem = false;
    bool textFormatOpen = false;
    std::u16string pending;
    // Plain characters are gathered as UTF-16, so both halves of a surrogate pair are converted
    // together. Everything that writes a tag or entity must flush first, or it would overtake the
    // text before it.
    const auto flushText = [&] {
        out += utf16ToUtf8(pending);
        pending.clear();
    };
    int64_t index = 0;
    for (const auto& line : lines_) {
        for (const EChar& c : line->chars) {
            const int64_t at = index++;
            if (at < begin || at >= end) continue;
            const ECharFormat& format = charFormats_[c.charFormat];
            const EParaFormat& para = paraFormats_[c.paraFormat];
            const bool lineEnd = c.code == 13 || c.code == 10;
            // A break as a paragraph's first character passes through here as well, so an empty
            // paragraph is still written with its opening and closing tags.
            if (!started) {
                flushText();
                if (version_ >= 6) {
                    // The wrapper of the paragraph before is closed only now; each paragraph then
                    // opens its own if it has anything to state.
                    if (textFormatOpen) out += "</TEXTFORMAT>";
                    textFormatOpen = !para.hasNoTextFormatAttributes();
                    if (textFormatOpen) {
                        out += "<TEXTFORMAT";
                        const auto attribute = [&](const char* name, int32_t twips) {
                            // Zero is left out as the default, and the rest goes from twips to
                            // whole pixels: 50 twips are written as 2.
                            if (twips != 0) out += std::string(" ") + name + "=\"" + std::to_string(twips / 20) + "\"";
                        };
                        attribute("LEFTMARGIN", para.leftMargin);
                        attribute("RIGHTMARGIN", para.rightMargin);
                        attribute("INDENT", para.indent);
                        attribute("LEADING", para.leading);
                        attribute("BLOCKINDENT", para.blockIndent);
                        if (!para.tabStops.empty()) out += " TABSTOPS=\"" + writeTabStops(para.tabStops) + "\"";
                        out += ">";
                    }
                }
                listItem = version_ >= 6 && para.bullet;
                if (listItem) {
                    out += "<LI>";
                } else {
                    out += "<P ALIGN=\"";
                    if (para.align >= 0 && para.align <= 3) out += kAlignNames[static_cast<std::size_t>(para.align)];
                    out += "\">";
                }
            }
            if (c.charFormat != current) {
                flushText();
                // One bit for each font attribute: 1 face, 2 size, 4 colour, 8 kerning, 16 letter
                // spacing. With no format open before, all five are written. A change of size and
                // colour alone gives 6.
                uint32_t differs = 0x1F;
                if (current >= 0) {
                    const ECharFormat& old = charFormats_[static_cast<std::size_t>(current)];
                    // Inline tags lie inside the font tag, so they are closed before any font tag
                    // is opened or closed, and are opened again afterwards.
                    closeInline(old);
                    differs = (platform::asciiEqualsNoCase(old.font.face(), format.font.face()) ? 0 : 1) |
                              (old.size == format.size ? 0 : 2) | ((old.color & 0xFFFFFF) == (format.color & 0xFFFFFF) ? 0 : 4) |
                              ((old.styleFlags ^ format.styleFlags) & ECharFormat::kKerning ? 8 : 0) |
                              (old.letterSpacing == format.letterSpacing ? 0 : 16);
                }
                current = c.charFormat;
                // If only bold, italic, underline or the link changed, the open font tag stays as
                // it is.
                if (differs != 0) {
                    // Going back to a format that is still open closes the tags above it instead
                    // of nesting another. The search starts with the innermost.
                    const auto found = std::find(fontStack.rbegin(), fontStack.rend(), current);
                    if (found != fontStack.rend()) {
                        // Converts the reverse iterator into an index from the outermost tag,
                        // which is 0.
                        const auto position = static_cast<std::size_t>(fontStack.rend() - found) - 1;
                        std::size_t closeCount;
                        if (version_ >= 8) {
                            // Closes just the tags above the one found: with 4 open and the match
                            // at position 0, 3 are closed.
                            closeCount = fontDepth - (position + 1);
                        } else {
                            // Older content closes about half as many, and at least one: with 4
                            // open and the match at position 0 this gives 5 / 2 = 2.
                            closeCount = std::max<std::size_t>(1, (fontDepth - position + 1) / 2);
                        }
                        for (std::size_t i = 0; i < closeCount; ++i) out += "</FONT>";
                        fontDepth -= closeCount;
                        // Keeps the stack in step with the tags closed, so later searches do not
                        // find formats that are no longer open.
                        fontStack.resize(std::min(fontStack.size(), fontDepth));
                    } else {
                        if (fontDepth < kFontStackLimit) {
                            fontStack.push_back(current);
                            ++fontDepth;
                        }
                        out += "<FONT";
                        if (differs & 1) out += " FACE=\"" + format.font.face() + "\"";
                        if (differs & 2) {
                            // Undoes both ways of storing a size: -240 / -20 and 120 / 10 both
                            // give 12.
                            const int32_t size = format.size < 0 ? format.size / -20 : format.size / 10;
                            out += " SIZE=\"" + std::to_string(size) + "\"";
                        }
                        if (differs & 4) {
                            // Room for "#", six digits and the terminator.
                            char colour[8];
                            std::snprintf(colour, sizeof colour, "#%06X", format.color & 0xFFFFFF);
                            out += std::string(" COLOR=\"") + colour + "\"";
                        }
                        if (differs & 16) {
                            const double spacing = format.letterSpacing / 20.0;
                            char text[32];
                            // Prints whole numbers without a fraction and others without trailing
                            // zeros: 20 twips give 1 and 10 give 0.5.
                            std::snprintf(text, sizeof text, "%.15g", spacing);
                            out += std::string(" LETTERSPACING=\"") + text + "\"";
                        }
                        if (differs & 8) {
                            out += (format.styleFlags & ECharFormat::kKerning) ? " KERNING=\"1\"" : " KERNING=\"0\"";
                        }
                        out += ">";
                    }
                }
                // Up to version 7 the image comes before the link's opening tag, from version 8 it
                // comes inside the link.
                if (version_ <= 7 && !format.imageMarkup.empty()) out += format.imageMarkup;
                if (!format.url.empty()) out += "<A HREF=\"" + format.url + "\" TARGET=\"" + format.target + "\">";
                if (version_ >= 8 && !format.imageMarkup.empty()) out += format.imageMarkup;
                if (format.styleFlags & ECharFormat::kBold) out += "<B>";
                if (format.styleFlags & ECharFormat::kItalic) out += "<I>";
                if (format.styleFlags & ECharFormat::kUnderline) out += "<U>";
            }
            if (lineEnd) {
                // The break itself is not written; the closing tag stands for it.
                flushText();
                if (current >= 0) closeInline(charFormats_[static_cast<std::size_t>(current)]);
                for (std::size_t i = 0; i < fontDepth; ++i) out += "</FONT>";
                fontStack.clear();
                fontDepth = 0;
                out += listItem ? "</LI>" : "</P>";
                // Together with the cleared font stack this makes the next paragraph write its
                // font with all attributes again, as no tag reaches across paragraphs but the
                // textformat wrapper.
                current = -1;
                started = false;
                continue;
            }
            started = true;
            switch (c.code) {
            // The comma runs flushText first, so text gathered before the character comes out
            // ahead of its entity.
            case '&': flushText(), out += "&amp;"; break;
            case '"': flushText(), out += "&quot;"; break;
            case '\'': flushText(), out += "&apos;"; break;
            case '<': flushText(), out += "&lt;"; break;
            case '>': flushText(), out += "&gt;"; break;
            default: pending.push_back(static_cast<char16_t>(c.code));
            }
        }
    }
    flushText();
    // The range can end in the middle of a paragraph, whose tags are then closed here. After a
    // break current is -1, fontDepth is 0 and started is false, so just the textformat wrapper can
    // be left.
    if (current >= 0) closeInline(charFormats_[static_cast<std::size_t>(current)]);
    for (std::size_t i = 0; i < fontDepth; ++i) out += "</FONT>";
    if (started) out += listItem ? "</LI>" : "</P>";
    if (textFormatOpen) out += "</TEXTFORMAT>";
    return out;
}

}  // namespace lumio::classic

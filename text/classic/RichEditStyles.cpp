// Style sheets on the text field engine: the kept source imported again through a sheet, the tag
// and class lookups of the import, and the hover and active styles of the link under the pointer.
#include <algorithm>
#include <string>
#include <utility>

#include "text/classic/RichEdit.h"
#include "text/classic/StyleSheetImpl.h"
#include "text/classic/TextFormatRecord.h"

namespace lumio::classic {

namespace {

std::string lowerCaseSelector(std::string_view text) {
    std::string key(text);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

}  // namespace

void RichEdit::setStyleSheet(StyleSheetImpl* sheet) {
    styleSheet_ = sheet;
    reapplyStyleSheet();
}

void RichEdit::adoptStyleSheet(std::unique_ptr<StyleSheetImpl> sheet) {
    adoptedStyleSheet_ = std::move(sheet);
    setStyleSheet(adoptedStyleSheet_.get());
}

void RichEdit::reapplyStyleSheet() {
    if (styleSheet_ == nullptr) return;
    std::string source = styledSource_ ? std::move(*styledSource_) : htmlText(0, textLength_);
    styledSource_.reset();
    (void)assignText(source, true, true);
}

bool RichEdit::applyStyleByName(std::string_view name, bool isTagSelector, int32_t& display) {
    if (styleSheet_ == nullptr) return false;
    const std::string key = lowerCaseSelector(isTagSelector ? std::string(name) : "." + std::string(name));
    const std::optional<TextFormatRecord> style = styleSheet_->lookup(key);
    if (!style) return false;
    style->applyToCharFormat(charFormat_, version_);
    style->applyToParaFormat(paraFormat_);
    formatPickedUp_ = false;
    display = style->display;
    return true;
}

void RichEdit::resetAnchorStyle() { anchorStyle_ = AnchorStyleInfo{}; }

void RichEdit::restoreFormatPairs(int64_t start, const std::vector<EChar>& saved) {
    // Only the formats come back, and only to the characters they were taken from.
    int64_t index = 0;
    for (auto& line : lines_) {
        for (EChar& c : line->chars) {
            const int64_t offset = index++ - start;
            if (offset < 0 || offset >= static_cast<int64_t>(saved.size())) continue;
            const EChar& before = saved[static_cast<std::size_t>(offset)];
            if (before.code != c.code) continue;
            c.charFormat = before.charFormat;
            c.paraFormat = before.paraFormat;
        }
    }
}

// One walk over the lines.
std::vector<EChar> RichEdit::linkRun(int64_t under, const std::string& url, int64_t& start) const {
    std::vector<EChar> run;
    int64_t index = 0;
    for (const auto& line : lines_) {
        for (const EChar& c : line->chars) {
            const bool inLink = charFormats_[c.charFormat].url == url;
            if (!inLink && index >= under) return run;
            if (!inLink) {
                run.clear();
            } else {
                if (run.empty()) start = index;
                run.push_back(c);
            }
            ++index;
        }
    }
    return run;
}

bool RichEdit::updateLinkStyle(double x, double y, bool buttonDown) {
    // Without a sheet and with no link's formats to give back there is nothing to restyle.
    if (styleSheet_ == nullptr && anchorStyle_.saved.empty()) return false;
    AnchorStyleInfo next;
    std::vector<EChar> linkRecords;
    int64_t under = 0;
    const ECharFormat* link = linkFormatAtPoint(x, y, under);
    const std::string url = link != nullptr ? link->url : std::string();
    if (link != nullptr) {
        linkRecords = linkRun(under, url, next.start);
        next.end = next.start + static_cast<int64_t>(linkRecords.size());
        next.state = buttonDown ? AnchorStyleInfo::kActive : AnchorStyleInfo::kHover;
    }
    if (next.state == anchorStyle_.state && next.start == anchorStyle_.start && next.end == anchorStyle_.end) {
        return false;
    }
    const bool restored = !anchorStyle_.saved.empty();
    if (restored) restoreFormatPairs(anchorStyle_.start, anchorStyle_.saved);
    anchorStyle_ = next;
    // The link's own formats are kept only while a style of the sheet covers them. The style's
    // character properties apply; its paragraph properties would reach past the link's characters,
    // whose formats alone come back.
    bool styled = false;
    bool relaidOut = false;
    if (next.state != AnchorStyleInfo::kNone && styleSheet_ != nullptr) {
        const std::optional<TextFormatRecord> style =
            styleSheet_->lookup(next.state == AnchorStyleInfo::kActive ? "a:active" : "a:hover");
        if (style) {
            // The records read before a restore may hold the previous style of this link.
            anchorStyle_.saved = restored ? linkRun(under, url, next.start) : std::move(linkRecords);
            relaidOut = changeCharFormats(next.start, next.end,
                                          [&](ECharFormat& format) { style->applyToCharFormat(format, version_); });
            styled = true;
        }
    }
    if ((restored || styled) && !relaidOut) relayoutAll();
    if (restored || styled) updateAutoSizeBounds();
    return restored || styled;
}

}  // namespace lumio::classic

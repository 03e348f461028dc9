// Style sheets on the text field engine: the kept source imported again through a sheet, the tag
// and class lookups of the import, and the hover and active styles of the link under the pointer.
#include <algorithm>
#include <map>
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
    charFormat_.invalidateMetrics();
    style->applyToParaFormat(paraFormat_);
    formatPickedUp_ = false;
    display = style->display;
    return true;
}

void RichEdit::applyStyleToChars(int64_t begin, int64_t end, const TextFormatRecord& style) {
    std::map<std::pair<uint16_t, uint16_t>, std::pair<uint16_t, uint16_t>> converted;
    int64_t index = 0;
    for (auto& line : lines_) {
        for (EChar& c : line->chars) {
            const int64_t at = index++;
            if (at < begin || at >= end) continue;
            const std::pair<uint16_t, uint16_t> pair{c.charFormat, c.paraFormat};
            auto found = converted.find(pair);
            if (found == converted.end()) {
                ECharFormat charFormat = charFormats_[c.charFormat];
                style.applyToCharFormat(charFormat, version_);
                charFormat.invalidateMetrics();
                EParaFormat paraFormat = paraFormats_[c.paraFormat];
                style.applyToParaFormat(paraFormat);
                const std::optional<uint16_t> charIndex = internCharFormat(charFormat);
                const std::optional<uint16_t> paraIndex = internParaFormat(paraFormat);
                if (!charIndex || !paraIndex) return;
                found = converted.emplace(pair, std::pair{*charIndex, *paraIndex}).first;
            }
            c.charFormat = found->second.first;
            c.paraFormat = found->second.second;
        }
    }
}

void RichEdit::resetAnchorStyle() { anchorStyle_ = AnchorStyleInfo{}; }

std::vector<EChar> RichEdit::saveFormatPairs(int64_t start, int64_t end) const {
    std::vector<EChar> saved;
    for (int64_t i = std::max<int64_t>(start, 0); i < std::min(end, textLength_); ++i) saved.push_back(*charRecord(i));
    return saved;
}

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

bool RichEdit::updateLinkStyle(double x, double y, bool buttonDown) {
    AnchorStyleInfo next;
    const int64_t under = charIndexAtPoint(x, y);
    const EChar* record = under >= 0 ? charRecord(under) : nullptr;
    const std::string url = record != nullptr ? charFormats_[record->charFormat].url : std::string();
    if (!url.empty()) {
        const auto sameLink = [&](int64_t i) { return charFormats_[charRecord(i)->charFormat].url == url; };
        next.start = under;
        next.end = under + 1;
        while (next.start > 0 && sameLink(next.start - 1)) --next.start;
        while (next.end < textLength_ && sameLink(next.end)) ++next.end;
        next.state = buttonDown ? AnchorStyleInfo::kActive : AnchorStyleInfo::kHover;
    }
    if (next.state == anchorStyle_.state && next.start == anchorStyle_.start && next.end == anchorStyle_.end) {
        return false;
    }
    const bool restored = !anchorStyle_.saved.empty();
    if (restored) restoreFormatPairs(anchorStyle_.start, anchorStyle_.saved);
    anchorStyle_ = next;
    // The link's own formats are kept only while a style of the sheet covers them.
    bool styled = false;
    if (next.state != AnchorStyleInfo::kNone && styleSheet_ != nullptr) {
        const std::optional<TextFormatRecord> style =
            styleSheet_->lookup(next.state == AnchorStyleInfo::kActive ? "a:active" : "a:hover");
        if (style) {
            anchorStyle_.saved = saveFormatPairs(next.start, next.end);
            applyStyleToChars(next.start, next.end, *style);
            styled = true;
        }
    }
    if (restored || styled) {
        relayoutAll();
        updateAutoSizeBounds();
    }
    return true;
}

}  // namespace lumio::classic

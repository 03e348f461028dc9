// The inline images of the text field engine: their placement by the layout below the line of their
// placeholder character, the insets they give the lines beside them, the position of their display
// objects in the field, and their removal with the text.
#include "text/classic/RichEdit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string_view>

namespace lumio::classic {

bool imageLoadsByUrl(const std::string& src) {
    static constexpr std::array<std::string_view, 8> kExtensions = {".jpg", ".lmv", ".JPG", ".LMV",
                                                                    ".png", ".PNG", ".gif", ".GIF"};
    return std::any_of(kExtensions.begin(), kExtensions.end(),
                       [&](std::string_view extension) { return src.find(extension) != std::string::npos; });
}

int32_t imagePixels(int64_t pixels) {
    constexpr int64_t kMaxPixels = int64_t{1} << 20;
    return static_cast<int32_t>(std::clamp<int64_t>(pixels, -kMaxPixels, kMaxPixels));
}

namespace {

bool floatsRight(const ImageTag& image) { return image.align == ImageTag::kAlignRight; }

}  // namespace

int32_t RichEdit::heightAboveScroll() {
    int32_t height = 0;
    for (int32_t i = 0; i < std::min(scrollV_, lineCount()); ++i) height += lineMetrics(i).height;
    return height;
}

void RichEdit::placeImagesAfterLine(int32_t line, int64_t charTotal, int32_t heightTotal) {
    // The height an image takes from the text, with its space above and below.
    const auto extent = [&](const ImageTag& image) {
        return toLayoutUnits(image.height * 20) + 2 * toLayoutUnits(image.vspace * 20);
    };
    const int64_t lineStart =
        line < 0 ? 0 : charTotal - static_cast<int64_t>(lines_[static_cast<std::size_t>(line)]->chars.size());
    for (ImageTag& image : images_) {
        if (line < 0 || image.state != ImageTag::kUnplaced || image.position < lineStart || image.position >= charTotal) {
            continue;
        }
        // Below the line of its placeholder; from version 9 below the images already on its side.
        image.y = heightTotal;
        image.state = ImageTag::kPlaced;
        if (version_ > 8) {
            for (const ImageTag& other : images_) {
                if (&other == &image || other.state == ImageTag::kUnplaced || floatsRight(other) != floatsRight(image)) {
                    continue;
                }
                if (other.y + extent(other) > image.y) {
                    image.y = other.y + extent(other);
                    image.state = ImageTag::kStacked;
                }
            }
        }
    }
    // The next line is inset on the side of every image whose height the text has reached but not passed.
    const auto next = static_cast<std::size_t>(line) + 1;
    const EParaFormat& para = line < 0 ? paraFormat_ : paraOf(*lines_[static_cast<std::size_t>(line)]);
    for (const ImageTag& image : images_) {
        if (image.state == ImageTag::kUnplaced || heightTotal < image.y || heightTotal >= image.y + extent(image)) continue;
        if (imageInsets_.size() <= next) imageInsets_.resize(next + 1, {0, 0});
        const int32_t margin = floatsRight(image) ? para.rightMargin : para.leftMargin;
        const int32_t inset = (image.width + 2 * image.hspace + margin / 20) * 20;
        int32_t& side = floatsRight(image) ? imageInsets_[next].second : imageInsets_[next].first;
        side = std::max(side, inset);
    }
}

void RichEdit::attachPlacedImages() {
    // A layout the host's script brings about meanwhile leaves the attachment to this call, which
    // makes a second pass for the images of a text that script put in place (one more at most, so a
    // script that replaces the text at every attachment cannot keep it going).
    if (imageHost_ == nullptr || attachingImages_) return;
    attachingImages_ = true;
    bool textReplaced = true;
    for (int32_t pass = 0; pass < 2 && textReplaced; ++pass) {
        textReplaced = false;
        for (std::size_t i = 0; i < images_.size(); ++i) {
            if (images_[i].state == ImageTag::kUnplaced || images_[i].displayObject != nullptr) continue;
            ImageTag made = images_[i];
            imageHost_->attachImage(made);
            const auto kept = std::find_if(images_.begin(), images_.end(),
                                           [&](const ImageTag& image) { return image.serial == made.serial; });
            if (kept == images_.end()) {
                if (made.displayObject != nullptr) imageHost_->detachImage(made);
                textReplaced = true;
                continue;
            }
            kept->displayObject = made.displayObject;
            kept->loadByUrl = made.loadByUrl;
            kept->id = made.id;
            // A host may take a missing size from the object it made.
            kept->width = made.width;
            kept->height = made.height;
        }
    }
    attachingImages_ = false;
}

double RichEdit::imagePixelsPerLayoutUnit() const {
    // A twentieth for fields laid out in twips.
    const int32_t unitsPer100Pixels = toLayoutUnits(2000);
    return unitsPer100Pixels == 0 ? 1 : 100.0 / unitsPer100Pixels;
}

void RichEdit::positionImages() {
    const double k = imagePixelsPerLayoutUnit();
    attachPlacedImages();
    const double scrolled = std::trunc(k * heightAboveScroll());
    const SRECT& frame = frameRect_;
    for (const ImageTag& image : images_) {
        if (image.state == ImageTag::kUnplaced) continue;
        if (image.displayObject == nullptr || imageHost_ == nullptr || image.waitsForContent()) continue;
        double y = k * image.y + image.vspace - scrolled;
        if (version_ > 8) y += frame.ymin != 0 ? frame.ymin / 20.0 : 2;
        double x;
        if (floatsRight(image)) {
            x = (frame.xmax - frame.xmin) / 20.0 + (version_ < 9 ? -4 : frame.xmin / 20.0) - image.width - image.hspace;
        } else {
            x = image.hspace + (version_ > 8 ? frame.xmin / 20.0 + 2 : 0);
        }
        imageHost_->placeImage(image, x, y);
    }
}

RichEdit::ImageArrival RichEdit::imageLoaded(const void* displayObject, int32_t naturalWidth, int32_t naturalHeight) {
    const auto image = std::find_if(images_.begin(), images_.end(), [&](const ImageTag& tag) {
        return tag.loadByUrl && tag.displayObject != nullptr && tag.displayObject == displayObject;
    });
    if (image == images_.end()) return ImageArrival::kNotAnImage;
    image->loaded = true;
    if (image->width != 0 && image->height != 0) return ImageArrival::kSized;
    // Without a given size the content's size is the image's: the lines beside it and below it are
    // laid out again, the field sized to its text grows with it, and every image moves to its new place.
    image->width = imagePixels(naturalWidth);
    image->height = imagePixels(naturalHeight);
    relayoutAll();
    (void)updateAutoSizeBounds();
    // The new maximum scroll is the field's own doing, not a scroll to report.
    lastScroll_[1] = maxScrollV();
    positionImages();
    return ImageArrival::kLaidOut;
}

std::vector<ImageTag> RichEdit::takeImagesInRange(int64_t begin, int64_t end) {
    std::vector<ImageTag> taken;
    const auto inRange = [&](const ImageTag& image) { return image.position >= begin && image.position < end; };
    std::copy_if(images_.begin(), images_.end(), std::back_inserter(taken), inRange);
    std::erase_if(images_, inRange);
    for (ImageTag& image : images_) {
        if (image.position >= end) image.position -= end - begin;
    }
    return taken;
}

void RichEdit::detachImages(const std::vector<ImageTag>& taken) {
    for (const ImageTag& image : taken) {
        if (imageHost_ != nullptr && image.displayObject != nullptr) imageHost_->detachImage(image);
    }
}

}  // namespace lumio::classic

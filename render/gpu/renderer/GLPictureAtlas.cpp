/*
 * Copies small pictures into shared texture pages and hands out a texture source for each copy.
 * place either refills the previous copy in its own rectangle or asks the packers of the live
 * pages for room, opening a page when none has any, and both ways end in copyTexels. Each copy
 * shares ownership of its page, so the page object can outlive release; a texture name of 0 then
 * tells the copies that their texels are gone.
 */
#include "render/gpu/renderer/GLPictureAtlas.h"

#include "render/gpu/gl/GLTextureBinding.h"
#include "render/gpu/renderer/GLPictureTexture.h"

#include <utility>

namespace lumio {

namespace {

// A picture's copy in a page: bound as the page, its texels where the packer put them.
class GLAtlasCopy final : public GPUTextureSource {
public:
    // The copies are counted apart from the shared_ptr because the atlas holds a reference of its
    // own: only this count tells when no copy uses the page.
    GLAtlasCopy(std::shared_ptr<GLPictureAtlas::Page> page, const AtlasRect& at) : page_(std::move(page)), at_(at) {
        ++page_->copies;
    }
    ~GLAtlasCopy() override {
        // The last copy let go empties the page for new ones.
        if (--page_->copies == 0) page_->packer.reset(GLPictureAtlas::kPageSide, GLPictureAtlas::kPageSide);
    }
    GLAtlasCopy(const GLAtlasCopy&) = delete;
    GLAtlasCopy& operator=(const GLAtlasCopy&) = delete;

    bool bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) override {
        return page_->bind(renderer, unit, levelShift, filter);
    }
    void unbind(IGPURenderInterface& renderer, int32_t unit) override { page_->unbind(renderer, unit); }
    [[nodiscard]] int32_t width() const override { return at_.width; }
    [[nodiscard]] int32_t height() const override { return at_.height; }
    [[nodiscard]] uint32_t flags(const IGPURenderInterface&) const override { return GPUTextureFlags::kTranslucent; }
    // Null once release has zeroed the page's texture. Otherwise a 30 x 20 copy at (100, 40) gives
    // x from 100 to 130 and y from 40 to 60, in the order xmin, xmax, ymin, ymax.
    GPUTextureSource* pageOf(SRECT& texels) override {
        if (page_->texture == 0) return nullptr;
        texels = SRECT{at_.x, at_.x + at_.width, at_.y, at_.y + at_.height};
        return page_.get();
    }
    [[nodiscard]] const GLPictureAtlas::Page& page() const { return *page_; }
    [[nodiscard]] const AtlasRect& at() const { return at_; }

private:
    std::shared_ptr<GLPictureAtlas::Page> page_;
    AtlasRect at_;
};

}  // namespace

bool GLPictureAtlas::Page::bind(IGPURenderInterface&, int32_t unit, int32_t, int32_t wanted) {
    if (texture == 0) return false;
    bindTexture2DFiltered(texture, unit, wanted, filter);
    return true;
}

void GLPictureAtlas::Page::unbind(IGPURenderInterface&, int32_t unit) { unbindTexture2D(unit); }

std::unique_ptr<GPUTextureSource> GLPictureAtlas::place(const GLPictureTexture& picture,
                                                        std::unique_ptr<GPUTextureSource> previous) {
    const int32_t width = picture.width(), height = picture.height();
    if (!picture.isValid() || width > kLargestSide || height > kLargestSide) return nullptr;
    // The size must match exactly, since the rectangle was reserved for it and the copy reports it
    // as its width and height. When the refill fails, previous is destroyed with this call and the
    // caller gets null.
    if (const auto* copy = dynamic_cast<const GLAtlasCopy*>(previous.get());
        copy != nullptr && copy->page().texture != 0 && copy->at().width == width && copy->at().height == height) {
        return copyTexels(picture, copy->page(), copy->at()) ? std::move(previous) : nullptr;
    }
    // Letting go comes before the search: if this was the last copy on its page, the packer is
    // reset and the loop below can use that room at once.
    previous.reset();
    // A texel of space right and below each copy keeps neighbours apart.
    std::shared_ptr<Page> page;
    std::optional<AtlasRect> at;
    for (const std::shared_ptr<Page>& candidate : pages_) {
        if (candidate->texture != 0 && (at = candidate->packer.allocate(width + 1, height + 1))) {
            page = candidate;
            break;
        }
    }
    GLDispatch& api = gl();
    if (!page) {
        if (pages_.size() >= kMostPages) return nullptr;
        page = std::make_shared<Page>();
        api.GenTextures(1, &page->texture);
        if (page->texture == 0) return nullptr;
        allocateClampedRGBATexture(page->texture, kPageSide, kPageSide);
        page->packer.reset(kPageSide, kPageSide);
        pages_.push_back(page);
        at = page->packer.allocate(width + 1, height + 1);
        if (!at) return nullptr;
    }
    // The packer was asked for the spare texel too; the rectangle is cut back to the picture, so a
    // 64 x 64 picture reserves 65 x 65 but copies and reports 64 x 64.
    at->width = width;
    at->height = height;
    if (!copyTexels(picture, *page, *at)) return nullptr;
    return std::make_unique<GLAtlasCopy>(page, *at);
}

bool GLPictureAtlas::copyTexels(const GLPictureTexture& picture, const Page& page, const AtlasRect& at) {
    GLDispatch& api = gl();
    if (readFramebuffer_ == 0) api.GenFramebuffers(1, &readFramebuffer_);
    if (readFramebuffer_ == 0) return false;
    // The picture is read through a framebuffer bound for both reading and drawing: devices without
    // a framebuffer blit have no read binding of its own. The framebuffer bound before comes back.
    GLint bound = 0;
    api.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    api.BindFramebuffer(GL_FRAMEBUFFER, readFramebuffer_);
    api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.name(), 0);
    api.ActiveTexture(GL_TEXTURE0);
    api.BindTexture(GL_TEXTURE_2D, page.texture);
    api.CopyTexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, 0, 0, at.width, at.height);
    api.BindTexture(GL_TEXTURE_2D, 0);
    // The framebuffer is kept for later copies, so the picture is detached: otherwise it would go
    // on referring to a texture its owner may delete.
    api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    api.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return true;
}

void GLPictureAtlas::release(bool mayIssueGLCalls) {
    GLDispatch* api = mayIssueGLCalls ? &gl() : nullptr;
    for (const std::shared_ptr<Page>& page : pages_) {
        if (api != nullptr && page->texture != 0) api->DeleteTextures(1, &page->texture);
        // Copies may still hold this page: the zero makes their bind fail and their pageOf answer
        // null, and keeps place from refilling them.
        page->texture = 0;
    }
    pages_.clear();
    if (api != nullptr && readFramebuffer_ != 0) api->DeleteFramebuffers(1, &readFramebuffer_);
    readFramebuffer_ = 0;
}

}  // namespace lumio

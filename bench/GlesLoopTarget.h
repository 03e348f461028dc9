#pragma once

// What the bare C++ OpenGL ES loops beside the scene-graph and game benchmarks stand on: an OpenGL
// ES 3 context current on the headless host's EGL display, and render targets made as the player's
// are, a colour texture with a depth and stencil buffer behind a framebuffer.
#include "platform/host/EglContext.h"

#include <GLES3/gl3.h>

#include <cstdio>
#include <memory>
#include <utility>

namespace bench {

struct GlesLoopContext {
    std::unique_ptr<host::EglDisplay> display;
    std::unique_ptr<host::EglContext> context;  // destroyed before its display
};

// The context, current; empty (the reason written to standard error) when there is none.
inline GlesLoopContext openGlesLoopContext() {
    GlesLoopContext made;
    auto opened = host::EglDisplay::openHeadless();
    if (opened.display == nullptr) {
        std::fprintf(stderr, "no EGL display: %s\n", opened.error.c_str());
        return made;
    }
    auto context = host::EglContext::createForEngine(*opened.display, 3);
    if (context == nullptr || !context->makeCurrent()) {
        std::fprintf(stderr, "no OpenGL ES 3 context\n");
        return made;
    }
    made.display = std::move(opened.display);
    made.context = std::move(context);
    return made;
}

// A framebuffer, left bound, over a new width x height colour texture (sampled linearly; its name in
// *colour) and a depth and stencil buffer.
inline GLuint newRenderTarget(int width, int height, GLuint* colour) {
    GLuint target = 0, depthStencil = 0;
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glGenTextures(1, colour);
    glBindTexture(GL_TEXTURE_2D, *colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *colour, 0);
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    return target;
}

}  // namespace bench

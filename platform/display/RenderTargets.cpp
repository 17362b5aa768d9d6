/*
 * Keeps one framebuffer per render texture and hands out its colour and depth names. Bind finds or
 * adds the entry, stamps it with the current frame, and rebuilds its GL objects when size or depth
 * kind differs; Color and Depth look the entry up without stamping it. EndFrame advances the count
 * that ReleaseUnused compares with those stamps, so drawing, not sampling, keeps a target alive.
 */
#include "platform/display/RenderTargets.h"

#include <algorithm>
#include <string>

#include "platform/log/Log.h"

namespace vesk {

RenderTargets::~RenderTargets() {
    for (Target& t : targets_) Free(t);
}

// Depth names belong to either textures or renderbuffers, so depthIsTexture must still describe
// the old attachment here; Bind changes it afterwards. GL ignores zero names.
void RenderTargets::Free(Target& target) {
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteTextures(1, &target.color);
    if (target.depthIsTexture) glDeleteTextures(1, &target.depth);
    else glDeleteRenderbuffers(1, &target.depth);
    target.framebuffer = target.color = target.depth = 0;
}

// The address alone is not enough: a new texture may get the address of a destroyed one, so the
// entry's reference must still be alive.
int RenderTargets::Find(const RenderTexture& texture) const {
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].key == &texture && targets_[i].texture) return static_cast<int>(i);
    return -1;
}

GLuint RenderTargets::Color(const RenderTexture& texture) const {
    const int i = Find(texture);
    return i >= 0 && !targets_[i].failed ? targets_[i].color : 0;
}

GLuint RenderTargets::Depth(const RenderTexture& texture) const {
    const int i = Find(texture);
    return i >= 0 && !targets_[i].failed && targets_[i].depthIsTexture ? targets_[i].depth : 0;
}

bool RenderTargets::Bind(RenderTexture& texture, ScreenSize size, bool depthTexture) {
    // A zero or negative size becomes 1, since GL cannot complete a framebuffer with an empty
    // attachment.
    size.width = std::clamp(size.width, 1, RenderTexture::kMaxSize);
    size.height = std::clamp(size.height, 1, RenderTexture::kMaxSize);
    const int found = Find(texture);
    if (found < 0) targets_.push_back({Ref<RenderTexture>(texture), &texture});
    // Taken after push_back, which may move the entries.
    Target* target = found < 0 ? &targets_.back() : &targets_[found];
    target->lastUsed = frame_;
    // A failed target keeps its framebuffer name, so a new size or depth kind gets a fresh try,
    // while the same request is refused below without another log line.
    if (target->framebuffer &&
        (target->size.width != size.width || target->size.height != size.height || target->depthIsTexture != depthTexture)) {
        Free(*target);
        target->failed = false;
    }
    if (target->failed) return false;
    if (target->framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
        return true;
    }
    target->size = size;
    target->depthIsTexture = depthTexture;
    glGenFramebuffers(1, &target->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glGenTextures(1, &target->color);
    glBindTexture(GL_TEXTURE_2D, target->color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter needs mipmaps; with just level 0 present the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->color, 0);
    if (depthTexture) {
        glGenTextures(1, &target->depth);
        glBindTexture(GL_TEXTURE_2D, target->depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size.width, size.height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target->depth, 0);
    } else {
        glGenRenderbuffers(1, &target->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target->depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->depth);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Error("render texture '" + texture.Name() + "' of " + std::to_string(size.width) + "x" + std::to_string(size.height) +
               " pixels cannot be drawn into on this GPU; its cameras draw nothing");
    target->failed = true;
    return false;
}

void RenderTargets::ReleaseUnused(uint64_t idleFrames) {
    std::erase_if(targets_, [&](Target& t) {
        // With idleFrames 600, a target last bound in frame 100 stays through frame 700 and goes
        // at 701.
        if (t.texture && frame_ - t.lastUsed <= idleFrames) return false;
        Free(t);
        return true;
    });
}

} // namespace vesk

/*
 * Paints a UI draw list as instanced quads, in list order. Draw turns each quad into a
 * QuadInstance, streams them all into one buffer, then issues one instanced draw per run of quads
 * that can share an image texture. The vertex shader stretches a unit square over each rect; the
 * fragment shader clips, picks the texel by kind and shapes the edge. Depth testing is off and
 * blending is on, so list order is paint order and runs must not be reordered.
 */
#include "platform/display/UiRenderer.h"

#include <algorithm>

#include "platform/display/RenderTargets.h"
#include "platform/display/TextureCache.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/UiDrawList.h"

namespace vesk {
namespace {

// Locations 1 to 7 follow the field order of QuadInstance, since Draw points attribute 1 + a at
// its vec4 number a; change both together. Pixels map to clip space with the origin at the
// bottom-left: on a screen 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5.
const char* kUiVertex = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iRect;
layout(location = 2) in vec4 iUv;
layout(location = 3) in vec4 iColor;
layout(location = 4) in vec4 iClip;
layout(location = 5) in vec4 iRadii;
layout(location = 6) in vec4 iParams;
layout(location = 7) in vec4 iGlyphBox;
uniform vec2 uScreen;
out vec2 vPixel;
out vec2 vUv;
flat out vec4 vRect;
flat out vec4 vColor;
flat out vec4 vClip;
flat out vec4 vRadii;
flat out float vKind;
flat out vec2 vSpread;
flat out vec4 vGlyphBox;
flat out float vSoftness;
void main() {
    vPixel = iRect.xy + aCorner * iRect.zw;
    vUv = mix(iUv.xy, iUv.zw, aCorner);
    vRect = iRect;
    vColor = iColor;
    vClip = iClip;
    vRadii = iRadii;
    vKind = iParams.x;
    vSpread = iParams.yz;
    vSoftness = iParams.w;
    vGlyphBox = iGlyphBox;
    gl_Position = vec4(vPixel / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The kind tests sit halfway between the whole numbers Draw writes. The corner radius is picked by
// the quadrant of p and capped at half the shorter side, so 30 on a 100 x 40 rect becomes 20. d is
// the signed distance to the rounded edge, negative inside. With a softness of 5 the shape is
// inset by 2 and coverage falls from 1 at d = -2.5 to 0 at d = 2.5, half a pixel beyond the rect.
const char* kUiFragment = R"(in vec2 vPixel;
in vec2 vUv;
flat in vec4 vRect;
flat in vec4 vColor;
flat in vec4 vClip;
flat in vec4 vRadii;
flat in float vKind;
flat in vec2 vSpread;
flat in vec4 vGlyphBox;
flat in float vSoftness;
uniform sampler2D uImage;
uniform sampler2D uAtlas;
out vec4 oColor;
// Coverage of the glyph at uv; nothing outside its own box, where its atlas neighbours lie.
float GlyphCoverage(vec2 uv) {
    bvec4 inside = bvec4(greaterThanEqual(uv, vGlyphBox.xy), lessThanEqual(uv, vGlyphBox.zw));
    return all(inside) ? textureLod(uAtlas, uv, 0.0).r : 0.0;
}
// The glyph thickened by vSpread: the most coverage on two rings around the pixel. Sixteen
// directions keep the outline round at the widths text uses (a few pixels).
float SpreadCoverage(vec2 uv) {
    float a = GlyphCoverage(uv);
    for (int i = 0; i < 16; ++i) {
        float angle = 0.39269908 * float(i);
        vec2 d = vec2(cos(angle), sin(angle)) * vSpread;
        a = max(a, max(GlyphCoverage(uv + d), GlyphCoverage(uv + d * 0.5)));
    }
    return a;
}
void main() {
    if (gl_FragCoord.x < vClip.x || gl_FragCoord.x > vClip.z || gl_FragCoord.y < vClip.y || gl_FragCoord.y > vClip.w) discard;
    vec4 texel = vec4(1.0);
    if (vKind > 2.5) {
        // A render texture holds colour times alpha; undo that so that the blending below applies it once.
        texel = texture(uImage, vUv);
        texel.rgb /= max(texel.a, 1e-4);
    } else if (vKind > 1.5) texel = texture(uImage, vUv);
    else if (vKind > 0.5) texel = vec4(1.0, 1.0, 1.0, vSpread.x > 0.0 ? SpreadCoverage(vUv) : texture(uAtlas, vUv).r);
    float coverage = 1.0;
    // A soft edge fades over vSoftness pixels centred on the shape's edge, the shape being the
    // rect inset by half of the fade beyond the usual pixel, so that it ends at the rect.
    vec2 halfSize = vRect.zw * 0.5 - 0.5 * max(vSoftness - 1.0, 0.0);
    vec2 p = gl_FragCoord.xy - (vRect.xy + vRect.zw * 0.5);
    float r = p.x < 0.0 ? (p.y > 0.0 ? vRadii.x : vRadii.w) : (p.y > 0.0 ? vRadii.y : vRadii.z);
    r = min(r, min(halfSize.x, halfSize.y));
    if (r > 0.0 || vSoftness > 1.0) {
        vec2 q = abs(p) - halfSize + r;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        coverage = clamp(0.5 - d / max(vSoftness, 1.0), 0.0, 1.0);
    }
    vec4 color = vColor * texel;
    oColor = vec4(color.rgb, color.a * coverage);
}
)";

} // namespace

UiRenderer::UiRenderer(TextureCache& textures, const RenderTargets& targets)
    : textures_(textures), targets_(targets), program_("interface", kUiVertex, kUiFragment) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // Two triangles covering the unit square; the shader uses the same corner values to
    // interpolate the texture coordinates.
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenBuffers(1, &corners_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    // Only the corner attribute is fixed here. The instance attributes are set in Draw, as their
    // offsets depend on where a run starts.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(0);
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // SyncAtlas fills level 0 only, so the filter must not use mipmaps; with GL's default
    // minifying filter the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UiRenderer::~UiRenderer() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &corners_);
    glDeleteBuffers(1, &buffer_);
    glDeleteTextures(1, &atlas_);
}

void UiRenderer::SyncAtlas(const UiDrawList& list) {
    const GlyphAtlas& atlas = list.Atlas();
    if (atlas.Version() == atlasVersion_) return;
    atlasVersion_ = atlas.Version();
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // The atlas has one byte per pixel. At GL's default alignment of 4, a row 30 pixels wide would
    // be read as 32 bytes and the glyphs would come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE, atlas.Pixels().data());
}

// Expects an id of at least kUiFirstImage; a smaller one would wrap the index. Asset images are
// cached by id alone, so an id has to name the same path in each list drawn here. Render textures
// are looked up on each call, and 0 means there is nothing to show.
GLuint UiRenderer::ImageTexture(const UiDrawList& list, uint32_t id) {
    if (id >= kUiFirstRenderTexture) {
        const RenderTexture* target = list.RenderTextureOf(id);
        return target ? targets_.Color(*target) : 0;
    }
    const size_t index = id - kUiFirstImage;
    if (index >= images_.size()) images_.resize(list.ImageCount(), 0);
    if (images_[index] == 0) images_[index] = textures_.Get(list.TexturePath(id));
    return images_[index];
}

int UiRenderer::Draw(const UiDrawList& list, int width, int height) {
    const std::vector<UiQuad>& quads = list.Quads();
    // Returns before any GL call, so the caller's state is left as it was.
    if (quads.empty() || width <= 0 || height <= 0) return 0;
    SyncAtlas(list);
    instances_.clear();
    for (const UiQuad& q : quads) {
        const bool target = q.texture >= kUiFirstRenderTexture;
        const float kind = q.texture == kUiNoTexture ? 0.0f : q.texture == kUiGlyphAtlas ? 1.0f : target ? 3.0f : 2.0f;
        glm::vec4 color = q.color.ToVec4();
        // A render texture no camera drew into this run has nothing to show.
        if (target && ImageTexture(list, q.texture) == 0) color.a = 0.0f;
        // Each quad gets an instance, even one made invisible above, because the runs below use
        // quad indices as instance indices. The clip rect changes from position and size to its
        // two corners, which the shader compares against directly.
        instances_.push_back({{q.rect.x, q.rect.y, q.rect.width, q.rect.height},
                              {q.uv0.x, q.uv0.y, q.uv1.x, q.uv1.y},
                              color,
                              {q.clip.x, q.clip.y, q.clip.XMax(), q.clip.YMax()},
                              q.cornerRadii,
                              {kind, q.glyphSpread.x, q.glyphSpread.y, q.edgeSoftness},
                              q.glyphBox});
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const size_t bytes = instances_.size() * sizeof(QuadInstance);
    // Grows at least twofold: from 1000 bytes, a need of 1200 gives 2000, while a need of 5000
    // gives 5000. Passing no data below requests fresh storage, so the driver need not wait for
    // draws still reading the previous contents.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha takes the source at full weight, so that the target accumulates coverage: 0.5 drawn
    // over 0 leaves 0.5, where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(program_.Uniform("uImage"), 0);
    glUniform1i(program_.Uniform("uAtlas"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Unit 0 has to be active from here on, so that the binds in the loop reach uImage and leave
    // the atlas on unit 1.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);

    int calls = 0;
    // Gives uImage a valid texture for runs that hold only solid or text quads.
    GLuint bound = textures_.White();
    // For the quads solid, A, text, A, B the first run takes four and the second starts at B.
    // image is 0 at the start of each run, so a run takes at least one quad and the loop advances.
    for (size_t start = 0; start < quads.size();) {
        // A run lasts while the quads need no other image than the one bound.
        size_t end = start;
        GLuint image = 0;
        for (; end < quads.size(); ++end) {
            if (quads[end].texture < kUiFirstImage) continue;
            const GLuint t = ImageTexture(list, quads[end].texture);
            // This quad's alpha was set to 0 above, so it can join a run with whatever image is
            // bound.
            if (t == 0) continue;
            if (image == 0) image = t;
            else if (t != image) break;
        }
        if (image != 0) bound = image;
        glBindTexture(GL_TEXTURE_2D, bound);
        const GLsizei stride = sizeof(QuadInstance);
        // GL 3.3 has no draw call with a base instance, so the run's start goes into the attribute
        // offsets. An instance is seven vec4s, 112 bytes: for start = 4 and a = 2 the offset is 4
        // * 112 + 2 * 16 = 480. The pointers refer to buffer_, which must still be bound to
        // GL_ARRAY_BUFFER.
        for (GLuint a = 0; a < 7; ++a) {
            glEnableVertexAttribArray(1 + a);
            glVertexAttribPointer(1 + a, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(start * sizeof(QuadInstance) + a * sizeof(glm::vec4)));
            glVertexAttribDivisor(1 + a, 1);
        }
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(end - start));
        ++calls;
        start = end;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return calls;
}

} // namespace vesk

/*
 * Checks the quads that UiDrawList produces from interface trees built in code, mostly by exact
 * pixel rectangles. The tests share one path: make a canvas, add graphics with Add, call Build,
 * then compare quads by index, so the expected draw order is part of nearly every check.
 * Rectangles have their origin at the bottom left of the screen with y going up. The same draw
 * list lives through a whole test, which lets a test change a component, build again and see what
 * was kept. Some tests also send pointer hits through EventSystem, load components from JSON, or
 * drive a GlyphAtlas directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/data/LoadError.h"
#include "platform/data/SceneFile.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RoundedImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "tests/platform/ui/UiFixture.h"

namespace vesk {
namespace {

using test::RectNear;

class UiDrawListTest : public test::UiFixture {
protected:
    // Adds a centred box holding one graphic of type G, which must have a public color field. The
    // parent may be a canvas or another element's RectTransform, since only its transform is used
    // to attach the child.
    template <class G>
    G& Add(const std::string& name, Component& parent, glm::vec2 position, glm::vec2 size, Color color = Color::White()) {
        G& g = *MakeBox(name, parent, position, size).GetGameObject().template AddComponent<G>();
        g.color = color;
        return g;
    }
    // Returns the list's own storage, so a reference kept from one call shows the newer quads
    // after the next. Copy the vector to compare two builds.
    const std::vector<UiQuad>& Build() {
        list.Build(GetScene());
        return list.Quads();
    }
    // GoogleTest makes a new fixture for each test, so texture ids and atlas contents do not carry
    // over between tests, only between builds within one.
    UiDrawList list;
};

// Seven graphics go in and four quads come out: zero alpha, an inactive object and a disabled
// component each drop one. Within a canvas a parent precedes its children, and a child precedes
// the parent's next sibling.
TEST_F(UiDrawListTest, QuadsFollowCanvasOrderThenHierarchy) {
    Canvas& top = MakeCanvas("Top", 1); // made first, drawn last
    Canvas& base = MakeCanvas("Base", 0);
    Add<Image>("Over", top, {0, 0}, {10, 10}, Color(1, 0, 0));
    Image& parent = Add<Image>("Parent", base, {0, 0}, {100, 100}, Color(0, 1, 0));
    Add<Image>("Child", *parent.Rect(), {0, 0}, {50, 50}, Color(0, 0, 1));
    Add<Image>("Sibling", base, {200, 0}, {50, 50}, Color(1, 1, 1, 0.5f));
    Add<Image>("Invisible", base, {0, 0}, {50, 50}, Color(1, 1, 1, 0));
    Add<Image>("Off", base, {0, 0}, {50, 50}).GetGameObject().SetActive(false);
    Add<Image>("Disabled", base, {0, 0}, {50, 50}).SetEnabled(false);

    const auto& quads = Build();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].color, Color(0, 1, 0));
    EXPECT_EQ(quads[1].color, Color(0, 0, 1));
    EXPECT_EQ(quads[2].color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(quads[3].color, Color(1, 0, 0));
    EXPECT_TRUE(RectNear(quads[0].rect, {490, 910, 100, 100}));
    // Centred 200 units right of the screen's middle: 540 + 200 - 25 = 715, and 960 - 25 = 935.
    EXPECT_TRUE(RectNear(quads[2].rect, {715, 935, 50, 50}));
    for (const UiQuad& q : quads) {
        EXPECT_EQ(q.clip, UiRect(0, 0, 1080, 1920));
        EXPECT_EQ(q.texture, kUiNoTexture);
    }

    // The list is rebuilt, not appended to, and follows changes.
    top.sortingOrder = -1;
    EXPECT_EQ(Build().size(), 4u);
    EXPECT_EQ(list.Quads()[0].color, Color(1, 0, 0));
}

// The popup canvas sits inside Outer's tree, so it could be reached twice: through its parent and
// as a canvas of its own. Exactly two quads show that it is drawn once.
TEST_F(UiDrawListTest, ANestedCanvasDrawsOnceByItsOwnOrder) {
    engine->SetScreen({540, 960}); // half a pixel per canvas unit
    Canvas& outer = MakeCanvas("Outer", 0);
    RectTransform& holder = MakeBox("Holder", outer, {0, 0}, {10, 10});
    Canvas& popup = *holder.GetGameObject().AddComponent<Canvas>();
    // Order 2 puts the popup above AfterHolder, although hierarchy order alone would draw it
    // earlier.
    popup.sortingOrder = 2;
    Add<Image>("InPopup", popup, {0, 0}, {300, 300}, Color(1, 0, 0));
    Add<Image>("AfterHolder", outer, {0, 0}, {100, 100}, Color(0, 1, 0));
    const auto& quads = Build();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].color, Color(1, 0, 0));
    // It covers the screen like any canvas, wherever it hangs.
    EXPECT_TRUE(RectNear(quads[1].rect, {195, 405, 150, 150}));
    EventSystem system(&engine->Scenes());
    // The screen's middle lies inside both images, so the hit also proves that the pointer follows
    // canvas order.
    EXPECT_EQ(system.Raycast({270, 480})->Name(), "InPopup");
}

TEST_F(UiDrawListTest, MasksClipWhatLiesBeneath) {
    Canvas& canvas = MakeCanvas();
    Image& panel = Add<Image>("Panel", canvas, {0, 0}, {200, 200}, Color(0, 1, 0));
    panel.GetGameObject().AddComponent<RectMask>();
    Image& wide = Add<Image>("Wide", *panel.Rect(), {0, 0}, {400, 50}, Color(0, 0, 1));
    // Spans x from 815 to 865, while the panel's mask ends at 640.
    Add<Image>("Outside", *panel.Rect(), {300, 0}, {50, 50}, Color(1, 0, 0));
    Image& inner = Add<Image>("Inner", *panel.Rect(), {50, 0}, {100, 100});
    inner.GetGameObject().AddComponent<RectMask>();
    Add<Image>("Deep", *inner.Rect(), {0, 0}, {300, 300}, Color(1, 1, 0));

    const auto& quads = Build();
    ASSERT_EQ(quads.size(), 4u); // "Outside" lies wholly outside the mask
    const UiRect panelRect(440, 860, 200, 200);
    EXPECT_TRUE(RectNear(quads[0].clip, panelRect)); // the mask cuts its own graphic too
    EXPECT_TRUE(RectNear(quads[1].clip, panelRect));
    EXPECT_TRUE(RectNear(quads[1].rect, {340, 935, 400, 50})); // the quad itself is whole; the clip cuts it
    // Inner covers x 540 to 640 and y 910 to 1010, wholly within the panel, so the overlap equals
    // Inner's own rectangle.
    EXPECT_TRUE(RectNear(quads[3].clip, {540, 910, 100, 100})); // the overlap of both masks
    EXPECT_EQ(quads[3].color, Color(1, 1, 0));

    // The pointer reaches masked content only inside the mask.
    EventSystem system(&engine->Scenes());
    // Deep's rectangle also covers x = 500, since it runs from 440 to 740, but its clip starts at
    // 540. The hit therefore falls through to Wide.
    EXPECT_EQ(system.Raycast({500, 960}), &wide.GetGameObject());
    // Wide and Deep both reach x = 740, yet the panel's clip ends at 640, so nothing is hit.
    EXPECT_EQ(system.Raycast({700, 960}), nullptr);
}

TEST_F(UiDrawListTest, FillAmountCropsRectAndTexture) {
    struct Case {
        FillOrigin origin;
        float amount;
        UiRect rect;
        float u0, u1;
    };
    // The bar spans x 440 to 640. A quarter is 50 pixels: from the left it keeps 440 to 490 with u
    // 0 to 0.25, from the right 590 to 640 with u 0.75 to 1. Cropping both by the same share keeps
    // the picture from being squeezed.
    const Case cases[] = {
        {FillOrigin::Left, 0.25f, {440, 935, 50, 50}, 0.0f, 0.25f},
        {FillOrigin::Right, 0.25f, {590, 935, 50, 50}, 0.75f, 1.0f},
        {FillOrigin::Left, 1.0f, {440, 935, 200, 50}, 0.0f, 1.0f},
        {FillOrigin::Right, 1.5f, {440, 935, 200, 50}, 0.0f, 1.0f}, // beyond 1 draws the whole
    };
    Canvas& canvas = MakeCanvas();
    Image& bar = Add<Image>("Bar", canvas, {0, 0}, {200, 50});
    bar.texture = "textures/Bar.png";
    bar.imageType = ImageType::Filled;
    for (const Case& c : cases) {
        bar.fillOrigin = c.origin;
        // Written straight to the field, bypassing SetFillAmount, so the 1.5 case shows that
        // building the list limits the value by itself.
        bar.fillAmount = c.amount;
        ASSERT_EQ(Build().size(), 1u);
        const UiQuad& q = list.Quads()[0];
        EXPECT_TRUE(RectNear(q.rect, c.rect)) << c.amount;
        EXPECT_FLOAT_EQ(q.uv0.x, c.u0);
        EXPECT_FLOAT_EQ(q.uv1.x, c.u1);
        EXPECT_FLOAT_EQ(q.uv0.y, 0.0f);
        EXPECT_FLOAT_EQ(q.uv1.y, 1.0f);
    }
    // The setter limits what it stores: -2 becomes 0, and an empty fill yields no quad at all
    // instead of one with zero width.
    bar.SetFillAmount(-2.0f);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.0f);
    EXPECT_TRUE(Build().empty());
}

// Nine quads come row by row from the bottom left, so index 4 is the centre and 8 the top right.
// Only the middle column and row stretch: 200 - 10 - 30 = 160 wide and 100 - 20 - 40 = 40 high.
TEST_F(UiDrawListTest, SlicedImagesKeepTheirCorners) {
    Canvas& canvas = MakeCanvas();
    Image& frame = Add<Image>("Frame", canvas, {0, 0}, {200, 100});
    frame.texture = "textures/Frame.png";
    frame.imageType = ImageType::Sliced;
    frame.border = {10, 20, 30, 40}; // left, bottom, right, top
    // Borders as fractions of the texture, in the same order as border. The right and top ones
    // count from the far edge, so the centre ends at u = 1 - 0.3 = 0.7 and the top row starts at v
    // = 1 - 0.4 = 0.6.
    frame.borderUv = {0.1f, 0.2f, 0.3f, 0.4f};
    const auto& quads = Build();
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_TRUE(RectNear(quads[0].rect, {440, 910, 10, 20}));  // bottom-left corner
    EXPECT_TRUE(RectNear(quads[4].rect, {450, 930, 160, 40})); // centre
    EXPECT_TRUE(RectNear(quads[8].rect, {610, 970, 30, 40}));  // top-right corner
    EXPECT_FLOAT_EQ(quads[4].uv0.x, 0.1f);
    EXPECT_FLOAT_EQ(quads[4].uv1.x, 0.7f);
    EXPECT_FLOAT_EQ(quads[8].uv0.y, 0.6f);

    // Borders wider than the rect shrink together instead of overlapping.
    frame.Rect()->SetSizeDelta({20, 100});
    Build();
    ASSERT_EQ(list.Quads().size(), 6u); // the zero-width middle column is left out
    EXPECT_NEAR(list.Quads()[0].rect.width, 5.0f, 1e-4f);
    EXPECT_NEAR(list.Quads()[1].rect.width, 15.0f, 1e-4f);
}

TEST_F(UiDrawListTest, RawAndRoundedImagesCarryTheirParameters) {
    engine->SetScreen({540, 960}); // half a pixel per canvas unit
    Canvas& canvas = MakeCanvas();
    RawImage& raw = Add<RawImage>("Raw", canvas, {0, 0}, {100, 100});
    raw.texture = "textures/Photo.png";
    // Given as x, y, width and height, while a quad stores two corners: the far one is (0.25 +
    // 0.5, 0.5 + 0.25) = (0.75, 0.75).
    raw.uvRect = {0.25f, 0.5f, 0.5f, 0.25f};
    RoundedImage& round = Add<RoundedImage>("Round", canvas, {0, 300}, {200, 100});
    round.radii = {10, 20, 200, 0};
    Image& plain = Add<Image>("SamePhoto", canvas, {0, -300}, {10, 10});
    plain.texture = "textures/Photo.png";

    const auto& quads = Build();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].uv0, glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(quads[0].uv1, glm::vec2(0.75f, 0.75f));
    EXPECT_EQ(list.TexturePath(quads[0].texture), "textures/Photo.png");
    EXPECT_EQ(quads[2].texture, quads[0].texture); // one id per image file
    // Radii in pixels; one too large for the 100 x 50 pixel rect is cut to half its height.
    EXPECT_EQ(quads[1].cornerRadii, glm::vec4(5, 10, 25, 0));
    EXPECT_EQ(quads[1].texture, kUiNoTexture);
    // Only one image file has been given an id so far, so this one lies past the end. Asking for
    // its path throws instead of returning an empty string.
    EXPECT_THROW(list.TexturePath(kUiFirstImage + 5), Error);

    // Ids stay when the list is rebuilt and more images come.
    const UiTextureId id = quads[0].texture;
    Image& other = Add<Image>("Other", canvas, {0, 0}, {10, 10});
    other.texture = "textures/Other.png";
    Build();
    EXPECT_EQ(list.Quads()[0].texture, id);
    // Photo.png, shared by two components, and Other.png.
    EXPECT_EQ(list.ImageCount(), 2u);
}

// A panel's shadow is its own shape drawn just before it, moved and blurred: its quad grown by half
// the blur all round (the blur is centred on the edge), tinted, untextured, in canvas units like
// the panel.
TEST_F(UiDrawListTest, APanelShadowDrawsItsShapeSoftlyUnderIt) {
    engine->SetScreen({540, 960}); // half a pixel per canvas unit
    Canvas& canvas = MakeCanvas();
    RoundedImage& panel = Add<RoundedImage>("Panel", canvas, {0, 0}, {200, 100}, Color(1, 1, 1, 0.5f));
    panel.texture = "textures/Photo.png";
    panel.radii = glm::vec4(20);
    // Colour, offset and softness. At half a pixel per unit the offset of -12 becomes 6 pixels
    // down, and the softness of 16 becomes 8 pixels, half of which is added on each side: 220 - 4
    // = 216 and 455 - 6 - 4 = 445.
    panel.shadow = {Color(0, 0, 0, 0.4f), {0, -12}, 16};
    const auto& quads = Build();
    ASSERT_EQ(quads.size(), 2u);
    const UiQuad& shadow = quads[0];
    const UiQuad& face = quads[1];
    EXPECT_TRUE(RectNear(face.rect, {220, 455, 100, 50}));
    EXPECT_TRUE(RectNear(shadow.rect, {216, 445, 108, 58})) << "moved 6 pixels down, grown by 4 all round";
    EXPECT_EQ(shadow.cornerRadii, face.cornerRadii) << "the shape's own corners; the renderer insets the shape";
    EXPECT_FLOAT_EQ(shadow.edgeSoftness, 8.0f);
    EXPECT_FLOAT_EQ(face.edgeSoftness, 1.0f);
    EXPECT_EQ(shadow.texture, kUiNoTexture);
    EXPECT_EQ(shadow.color, Color(0, 0, 0, 0.2f)) << "fades with the panel";

    panel.shadow.color.a = 0;
    EXPECT_EQ(Build().size(), 1u);

    // Two numbers beyond their limits and a colour of the wrong type. Each is spliced into an
    // otherwise valid scene, so the shadow value alone causes the refusal.
    for (const char* bad : {R"({"softness": 65})", R"({"offset": [0, -70]})", R"({"color": 1})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(SceneFile::ReadScene(nlohmann::json::parse(std::string(R"({"objects": [{"name": "Bad", "components": [
            {"type": "RoundedImage", "shadow": )") + bad + "}]}]}"),
                                          GetScene(), "Hud.json", nullptr),
                     LoadError);
        // A refused load leaves no half-built object in the scene.
        EXPECT_EQ(GetScene().Find("Bad"), nullptr);
    }
}

TEST_F(UiDrawListTest, ScaledElementsDrawScaled) {
    Canvas& canvas = MakeCanvas();
    Image& icon = Add<Image>("Icon", canvas, {0, 0}, {100, 100});
    icon.GetTransform().SetLocalScale({1.5f, 1.5f, 1.0f});
    // Scaling works about the centred pivot, so the extra 50 pixels are shared by both sides: 540
    // - 75 = 465 and 960 - 75 = 885.
    EXPECT_TRUE(RectNear(Build()[0].rect, {465, 885, 150, 150}));
}

TEST_F(UiDrawListTest, TextDrawsGlyphsFromTheAtlas) {
    Canvas& canvas = MakeCanvas();
    Text& label = Add<Text>("Label", canvas, {0, 0}, {600, 100}, Color(1, 1, 1));
    label.text = "Hi Ünïcode";
    label.fontSize = 40;
    const GlyphAtlas& atlas = list.Atlas();

    const auto& quads = Build();
    // Counts characters, not bytes: the two accented letters take two bytes each in UTF-8 but give
    // one quad apiece.
    ASSERT_EQ(quads.size(), 9u); // every character but the space
    const uint64_t version = atlas.Version();
    const UiRect labelRect(240, 910, 600, 100);
    for (const UiQuad& q : quads) {
        EXPECT_EQ(q.texture, kUiGlyphAtlas);
        EXPECT_GE(q.rect.x, labelRect.x - 1);
        EXPECT_LE(q.rect.YMax(), labelRect.YMax() + 1);
        EXPECT_GT(q.rect.width, 2.0f);
        // The glyph's texels hold coverage.
        const int x0 = static_cast<int>(q.uv0.x * atlas.Width()), x1 = static_cast<int>(q.uv1.x * atlas.Width());
        // Atlas rows run opposite to the quad's y, so a glyph's uv1.y is the smaller value and
        // gives the first row. Swapping the two would leave the loop below with no rows to visit.
        const int y0 = static_cast<int>(q.uv1.y * atlas.Height()), y1 = static_cast<int>(q.uv0.y * atlas.Height());
        int covered = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) covered += atlas.Pixels()[static_cast<size_t>(y) * atlas.Width() + x] > 0;
        EXPECT_GT(covered, 0);
    }
    EXPECT_LT(quads[0].rect.x, quads[1].rect.x);

    // Nothing new to rasterize: the atlas does not change.
    Build();
    EXPECT_EQ(atlas.Version(), version);
    EXPECT_EQ(list.Quads().size(), 9u);
}

// The outline and the shadow are the glyphs again, drawn first in the same atlas batch: every
// shadow, then every outline, then the glyphs, so that no outline covers a neighbouring glyph.
TEST_F(UiDrawListTest, OutlineAndShadowDrawUnderAllGlyphs) {
    Canvas& canvas = MakeCanvas();
    Text& label = Add<Text>("Label", canvas, {0, 0}, {200, 100}, Color(1, 1, 1, 0.5f));
    label.text = "Hi";
    label.fontSize = 40;
    // Copied, since later builds replace the list's quads.
    const std::vector<UiQuad> plain = Build();
    ASSERT_EQ(plain.size(), 2u);

    label.outline = {Color(0.1f, 0.2f, 0.3f, 1.0f), 3.0f};
    label.shadow = {Color(0, 0, 0, 0.6f), {2.0f, -4.0f}};
    label.GetTransform().SetLocalScale({2, 2, 1}); // effects are canvas units, like the font
    // Takes the bare glyphs at the doubled scale as the baseline for every position below. A zero
    // outline width and a zero shadow offset each switch their effect off; both are put back
    // before the real build.
    const std::vector<UiQuad> scaledPlain = [&] {
        const TextOutline o = label.outline;
        const TextShadow sh = label.shadow;
        label.outline.width = 0;
        label.shadow.offset = {0, 0};
        std::vector<UiQuad> q = Build();
        label.outline = o;
        label.shadow = sh;
        return q;
    }();
    const auto& quads = Build();
    ASSERT_EQ(quads.size(), 6u);
    const glm::vec2 atlasSize(static_cast<float>(list.Atlas().Width()), static_cast<float>(list.Atlas().Height()));
    // With two glyphs, indices 0 and 1 are shadows, 2 and 3 outlines, 4 and 5 fills.
    for (size_t g = 0; g < 2; ++g) {
        const UiQuad& fill = scaledPlain[g];
        const UiQuad& shadow = quads[g];
        const UiQuad& outline = quads[2 + g];
        EXPECT_TRUE(RectNear(quads[4 + g].rect, fill.rect));
        EXPECT_EQ(quads[4 + g].glyphSpread, glm::vec2(0.0f));
        // Six pixels all round (3 units at a scale of 2), the shadow moved by (4, -8) pixels.
        const UiRect grown(fill.rect.x - 6, fill.rect.y - 6, fill.rect.width + 12, fill.rect.height + 12);
        EXPECT_TRUE(RectNear(outline.rect, grown));
        EXPECT_TRUE(RectNear(shadow.rect, {grown.x + 4, grown.y - 8, grown.width, grown.height}));
        for (const UiQuad* q : {&shadow, &outline}) {
            EXPECT_EQ(q->texture, kUiGlyphAtlas);
            // The spread is the six pixels in texture coordinates: three texels, as the element's
            // scale stretches each texel over two pixels. Sampling keeps to the glyph's own box.
            EXPECT_NEAR(q->glyphSpread.x * atlasSize.x, 3.0f, 0.01f);
            EXPECT_NEAR(q->glyphSpread.y * atlasSize.y, 3.0f, 0.01f);
            // The box holds the smaller u and v, then the larger ones. The v values come swapped
            // from the fill because a glyph's uv1.y is its smaller one.
            EXPECT_NEAR(q->glyphBox.x, fill.uv0.x, 1e-6f);
            EXPECT_NEAR(q->glyphBox.z, fill.uv1.x, 1e-6f);
            EXPECT_NEAR(q->glyphBox.y, fill.uv1.y, 1e-6f);
            EXPECT_NEAR(q->glyphBox.w, fill.uv0.y, 1e-6f);
            // Texture coordinates grow outward along with the rectangle, so the glyph keeps its
            // size inside the larger quad.
            EXPECT_NEAR(q->uv0.x, fill.uv0.x - q->glyphSpread.x, 1e-6f);
            EXPECT_NEAR(q->uv1.y, fill.uv1.y - q->glyphSpread.y, 1e-6f);
        }
        // Both fade with the text's own alpha.
        EXPECT_EQ(outline.color, Color(0.1f, 0.2f, 0.3f, 0.5f));
        EXPECT_EQ(shadow.color, Color(0, 0, 0, 0.3f));
    }

    // A shadow under plain glyphs is the glyph moved, not spread.
    label.outline.width = 0;
    const auto& shadowOnly = Build();
    ASSERT_EQ(shadowOnly.size(), 4u);
    EXPECT_EQ(shadowOnly[0].glyphSpread, glm::vec2(0.0f));
    EXPECT_TRUE(RectNear(shadowOnly[0].rect, {scaledPlain[0].rect.x + 4, scaledPlain[0].rect.y - 8,
                                              scaledPlain[0].rect.width, scaledPlain[0].rect.height}));
    // Transparent effects draw nothing.
    label.shadow.color.a = 0;
    // The width stays at 3, so here it is zero alpha alone that suppresses the outline.
    label.outline = {Color::Clear(), 3.0f};
    EXPECT_EQ(Build().size(), 2u);
}

TEST_F(UiDrawListTest, TextEffectsLoadFromFilesAndBadValuesAreRefused) {
    SceneFile::ReadScene(nlohmann::json::parse(R"({"objects": [{"name": "Label", "components": [
        {"type": "Text", "outline": {"color": [0, 0, 0, 0.7], "width": 2.5}, "shadow": {"offset": [0, -3]}}]}]})"),
                         GetScene(), "Hud.json", nullptr);
    const Text& text = *GetScene().Find("Label")->GetComponent<Text>();
    EXPECT_EQ(text.outline.color, Color(0, 0, 0, 0.7f));
    EXPECT_FLOAT_EQ(text.outline.width, 2.5f);
    EXPECT_EQ(text.shadow.offset, glm::vec2(0, -3));
    EXPECT_EQ(text.shadow.color, Color(0, 0, 0, 0.5f)) << "an unset colour keeps its default";

    // A broken field and a piece of text the error must contain: the allowed range for a number,
    // the field's name for a wrong type.
    struct Bad {
        const char* field;
        const char* expected;
    };
    for (const Bad& bad : {Bad{R"("outline": {"width": 9})", "0..8"}, Bad{R"("outline": {"width": -1})", "0..8"},
                           Bad{R"("shadow": {"offset": [0, 40]})", "-32..32"}, Bad{R"("outline": 2)", "outline"},
                           Bad{R"("shadow": {"color": "black"})", "color"}}) {
        SCOPED_TRACE(bad.field);
        // Caught by hand because the message is inspected too: it has to name the file as well as
        // the problem.
        try {
            SceneFile::ReadScene(nlohmann::json::parse(std::string(R"({"objects": [{"name": "Bad", "components": [{"type": "Text", )") +
                                                       bad.field + "}]}]}"),
                                 GetScene(), "Hud.json", nullptr);
            ADD_FAILURE() << "the load should fail";
        } catch (const LoadError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Hud.json"), std::string::npos) << what;
            EXPECT_NE(what.find(bad.expected), std::string::npos) << what;
        }
        EXPECT_EQ(GetScene().Find("Bad"), nullptr);
    }
}

TEST_F(UiDrawListTest, AFullAtlasGrowsAndKeepsCoordinatesRight) {
    // Starts 32 texels high and may grow to 128, small enough for a few letters to force each
    // stage.
    GlyphAtlas atlas(64, 32, 128);
    const Font* font = engine->Services().GetFonts().Default();
    ASSERT_NE(font, nullptr);
    const AtlasGlyph* first = atlas.Find(*font, font->GlyphIndex(U'W'), 24);
    ASSERT_NE(first, nullptr);
    // Kept in texels, which survive growth; normalized coordinates would change with the atlas
    // height.
    const glm::ivec2 where = first->atlasPosition;
    atlas.BeginFrame();
    // Stops at the first layout change, so the checks below see the atlas just after it has grown.
    for (char32_t c = U'A'; c <= U'Z' && !atlas.ChangedLayoutThisFrame(); ++c) atlas.Find(*font, font->GlyphIndex(c), 24);
    EXPECT_TRUE(atlas.ChangedLayoutThisFrame());
    EXPECT_GT(atlas.Height(), 32);
    EXPECT_EQ(atlas.Find(*font, font->GlyphIndex(U'W'), 24)->atlasPosition, where); // kept its texels
    // Past the largest size the atlas is cleared at the next frame.
    for (int size = 30; size < 200 && atlas.Generation() == 1; size += 10) {
        atlas.BeginFrame();
        for (char32_t c = U'A'; c <= U'Z'; ++c) atlas.Find(*font, font->GlyphIndex(c), size);
    }
    EXPECT_EQ(atlas.Height(), 128);
    EXPECT_GT(atlas.Generation(), 1u);
}

} // namespace
} // namespace vesk

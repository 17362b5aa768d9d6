/*
 * Checks the path from UTF-8 bytes to placed glyphs and the fonts behind it. TextLayout::Build
 * decodes the text, breaks it into lines and fills Glyphs and Lines for a given style and rect; a
 * second Build replaces the first result. Fonts come from a FontLibrary, which each engine has for
 * itself and which remembers failed loads. Later tests go through the Text component, which lays
 * out again when its text or rect changes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/PlatformTypes.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/Utf8.h"
#include "tests/platform/ui/UiFixture.h"

namespace vesk {
namespace {

// Lays text out without an engine or scene, from a font library of its own. Style and Measure both
// use size 20, and the two have to stay equal for their widths to be comparable.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = fonts.Default();
        ASSERT_NE(font, nullptr) << "fonts-dejavu-core is needed";
    }
    TextStyle Style(TextAnchor alignment = TextAnchor::UpperLeft, bool wrap = true) const {
        return TextStyle{font, 20.0f, alignment, wrap, 1.0f};
    }
    // Advance of a run of characters on one line, kerning included.
    float Measure(std::u32string_view s) const {
        // Follows the widths the layout is expected to give: no kerning before a space, though the
        // pair of a space and the next character does count. prev is -1 at the start, when there
        // is no pair yet.
        float pen = 0;
        int prev = -1;
        for (char32_t c : s) {
            const int g = font->GlyphIndex(c);
            if (prev >= 0 && c != U' ') pen += font->Kerning(prev, g, 20.0f);
            pen += font->Advance(g, 20.0f);
            prev = g;
        }
        return pen;
    }
    std::u32string LineText(const TextLayout& layout, int line) const {
        std::u32string out;
        for (const LaidGlyph& g : layout.Glyphs())
            if (g.line == line) out += g.codepoint;
        return out;
    }
    FontLibrary fonts;
    const Font* font = nullptr;
    TextLayout layout;
};

// The sample has characters of 1, 2, 3 and 4 bytes, so six glyphs show that the layout counts
// characters and not bytes.
TEST_F(TextLayoutTest, DecodesMultiByteCharacters) {
    layout.Build("Hé€😀 x", Style(), {1000, 100});
    ASSERT_EQ(layout.Glyphs().size(), 6u);
    const std::u32string expected = U"Hé€😀 x";
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(layout.Glyphs()[i].codepoint, expected[i]) << i;
    EXPECT_NE(layout.Glyphs()[1].glyph, 0); // DejaVu has é and €
    EXPECT_NE(layout.Glyphs()[2].glyph, 0);
    // Pens advance left to right by each character's advance.
    EXPECT_GT(layout.Glyphs()[1].pen.x, layout.Glyphs()[0].pen.x);
    EXPECT_NEAR(layout.Lines()[0].width, Measure(expected), 1e-3f);
}

TEST_F(TextLayoutTest, MalformedUtf8ShowsReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string decoded;
    };
    // Each byte that can't be decoded gives a U+FFFD of its own, so the cut-off pair E2 82 gives
    // two. The first literal is split because a hex escape takes in every hex digit after it, and
    // b is one.
    const Case cases[] = {
        {"a\xFF" "b", U"a\uFFFDb"},           // a byte that starts nothing
        {"a\xE2\x82", U"a\uFFFD\uFFFD"},      // cut off at the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},        // overlong form of '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a surrogate
        {"\xF0\x9F\x98\x80", U"😀"},
    };
    for (const Case& c : cases) {
        std::u32string out;
        // DecodeUtf8 moves at forward itself. It has to do so on bad bytes too, or this loop would
        // not end.
        for (size_t at = 0; at < c.bytes.size();) out += DecodeUtf8(c.bytes, at);
        EXPECT_EQ(out, c.decoded) << c.bytes;
    }
}

// Coordinates start at the rect's bottom-left corner and y grows upwards. Descent is negative, so
// the block is ascent - descent high and a line on the bottom edge has its baseline at -descent.
// With an ascent of 19 and a descent of -5, say, the block is 24 high; in the middle rows its top
// is (200 + 24) / 2 = 112 and its baseline 93.
TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRect) {
    const glm::vec2 rect(300, 200);
    const float width = Measure(U"Hi");
    const float ascent = font->Ascent(20), descent = font->Descent(20);
    const float height = ascent - descent;
    struct Case {
        TextAnchor anchor;
        float x, baseline;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 200 - ascent},
        {TextAnchor::UpperCenter, (300 - width) / 2, 200 - ascent},
        {TextAnchor::UpperRight, 300 - width, 200 - ascent},
        {TextAnchor::MiddleLeft, 0, (200 + height) / 2 - ascent},
        {TextAnchor::MiddleCenter, (300 - width) / 2, (200 + height) / 2 - ascent},
        {TextAnchor::MiddleRight, 300 - width, (200 + height) / 2 - ascent},
        {TextAnchor::LowerLeft, 0, -descent},
        {TextAnchor::LowerCenter, (300 - width) / 2, -descent},
        {TextAnchor::LowerRight, 300 - width, -descent},
    };
    for (const Case& c : cases) {
        layout.Build("Hi", Style(c.anchor), rect);
        ASSERT_EQ(layout.Lines().size(), 1u);
        EXPECT_NEAR(layout.Lines()[0].x, c.x, 1e-3f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(layout.Lines()[0].baseline, c.baseline, 1e-3f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(layout.Glyphs()[0].pen.x, c.x, 1e-3f);
        EXPECT_NEAR(layout.Glyphs()[0].pen.y, c.baseline, 1e-3f);
    }
}

TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndAtTheRectWidth) {
    const float fits = Measure(U"one two") + 1;
    layout.Build("one two three", Style(), {fits, 100});
    ASSERT_EQ(layout.Lines().size(), 2u);
    EXPECT_EQ(LineText(layout, 0), U"one two");
    EXPECT_EQ(LineText(layout, 1), U"three"); // the space at the break is dropped
    EXPECT_NEAR(layout.Lines()[0].width, Measure(U"one two"), 1e-3f);
    EXPECT_NEAR(layout.Lines()[1].baseline, layout.Lines()[0].baseline - font->LineHeight(20), 1e-3f);
    EXPECT_EQ(layout.Glyphs().size(), 12u);

    layout.Build("one two three", Style(TextAnchor::UpperLeft, false), {fits, 100});
    EXPECT_EQ(layout.Lines().size(), 1u);

    layout.Build("a\nb\n", Style(), {fits, 100});
    ASSERT_EQ(layout.Lines().size(), 3u); // a trailing newline starts an empty line
    EXPECT_EQ(layout.Lines()[2].count, 0);

    // A word longer than a line is cut between characters.
    layout.Build("abcdefgh", Style(), {Measure(U"abc") + 0.5f, 100});
    ASSERT_GE(layout.Lines().size(), 3u);
    EXPECT_EQ(LineText(layout, 0), U"abc");
    for (const TextLine& l : layout.Lines()) EXPECT_LE(l.width, Measure(U"abc") + 0.5f);
}

// Spacing stretches the step between baselines and not the ascent or descent, so two lines are one
// step plus ascent - descent high. Text without characters has no lines at all, unlike the empty
// line after a trailing newline.
TEST_F(TextLayoutTest, LineSpacingAndEmptyText) {
    TextStyle style = Style();
    style.lineSpacing = 1.5f;
    layout.Build("a\nb", style, {100, 100});
    EXPECT_NEAR(layout.Lines()[0].baseline - layout.Lines()[1].baseline, font->LineHeight(20) * 1.5f, 1e-3f);
    EXPECT_NEAR(layout.Height(), font->LineHeight(20) * 1.5f + font->Ascent(20) - font->Descent(20), 1e-3f);
    layout.Build("", style, {100, 100});
    EXPECT_TRUE(layout.Glyphs().empty());
    EXPECT_TRUE(layout.Lines().empty());
    EXPECT_EQ(layout.Height(), 0.0f);
}

TEST(FontTest, AMissingFontIsReportedOnceAndDrawsNothing) {
    test::LogCapture log;
    FontLibrary fonts;
    EXPECT_EQ(fonts.Load("/nonexistent/Missing.ttf"), nullptr);
    EXPECT_EQ(fonts.Load("/nonexistent/Missing.ttf"), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("/nonexistent/Missing.ttf"), std::string::npos);
    TextLayout layout;
    layout.Build("abc", TextStyle{nullptr}, {100, 100});
    EXPECT_TRUE(layout.Glyphs().empty());
}

// Two of the files are cut from a real font. Twelve bytes end right after a TrueType file's
// opening header; half a file still has its table directory, but some of the tables it points to
// lie past the end.
TEST(FontTest, FilesTooShortForAFontAreRefused) {
    // The process id keeps runs at the same time out of each other's files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vesk-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ifstream in(Font::kDefaultPath, std::ios::binary);
    const std::string sans((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(sans.size(), 1000u) << "fonts-dejavu-core is needed";
    const std::pair<const char*, std::string> cases[] = {
        {"Empty.ttf", ""}, {"Short.ttf", "ab"}, {"Header.ttf", sans.substr(0, 12)}, {"Truncated.ttf", sans.substr(0, sans.size() / 2)}};
    for (const auto& [name, bytes] : cases) {
        test::LogCapture log;
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before Load opens it.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        FontLibrary fonts;
        EXPECT_EQ(fonts.Load((dir / name).string()), nullptr) << name;
        ASSERT_EQ(log.Errors().size(), 1u) << name;
        EXPECT_NE(log.Errors()[0].find("not a TrueType font"), std::string::npos) << log.Errors()[0];
    }
    std::filesystem::remove_all(dir);
}

TEST(FontTest, EachEngineHasItsOwnFontLibrary) {
    test::LogCapture log;
    std::unique_ptr<Engine> first = test::MakeEngine();
    std::unique_ptr<Engine> second = test::MakeEngine();
    FontLibrary& fonts = first->Services().GetFonts();
    FontLibrary& others = second->Services().GetFonts();
    ASSERT_NE(&fonts, &others);
    // A failed load is remembered per library: each reports it once.
    EXPECT_EQ(fonts.Load("/nonexistent/Missing.ttf"), nullptr);
    EXPECT_EQ(others.Load("/nonexistent/Missing.ttf"), nullptr);
    EXPECT_EQ(others.Load("/nonexistent/Missing.ttf"), nullptr);
    EXPECT_EQ(log.Errors().size(), 2u);
    // Ids stay apart within a library, failed loads and all.
    const Font* sans = fonts.Default();
    const Font* bold = fonts.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    ASSERT_NE(sans, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(sans->Id(), bold->Id());

    Text& label = *second->ActiveScene().CreateObject("Label").AddComponent<Text>();
    label.text = "Go";
    EXPECT_EQ(label.FontInUse(), others.Default());
    EXPECT_NE(label.FontInUse(), sans) << "the other engine's font";
    // The first engine's fonts go with it; the second's text still lays out.
    first.reset();
    // fonts and sans went with the first engine and must not be used from here on. This is the
    // test's first call to Layout, so the glyphs are asked for after that engine is gone.
    EXPECT_EQ(label.Layout().Glyphs().size(), 2u);
    EXPECT_NE(label.Layout().Glyphs()[0].glyph, 0);
}

// Makes no engine, so the test registers the types itself and the scene has no font library to
// offer. The list is built twice to show that the error comes once and not on every build.
TEST(FontTest, TextInASceneWithoutFontsReportsItOnceAndDrawsNothing) {
    RegisterPlatformTypes();
    test::LogCapture log;
    Scene bare("Bare", "");
    Canvas& canvas = *bare.CreateObject("Canvas").AddComponent<Canvas>();
    GameObject& go = bare.CreateObject("Label", &canvas.GetTransform());
    Text& label = *go.AddComponent<Text>();
    label.text = "abc";
    RectTransform::Of(go).SetSizeDelta({200, 50});
    UiDrawList list;
    list.Build(bare);
    list.Build(bare);
    EXPECT_TRUE(list.Quads().empty());
    EXPECT_EQ(label.FontInUse(), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("'Label'"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("no font library"), std::string::npos) << log.Errors()[0];
}

class TextComponentTest : public test::UiFixture {};

TEST_F(TextComponentTest, RelaysOutWhenTextOrRectChange) {
    Canvas& canvas = MakeCanvas();
    Text& label = *MakeBox("Label", canvas, {0, 0}, {400, 100}).GetGameObject().AddComponent<Text>();
    label.fontSize = 20;
    label.alignment = TextAnchor::MiddleRight;
    label.text = "100$";
    EXPECT_EQ(label.Layout().Glyphs().size(), 4u);
    const float rightAligned = label.Layout().Lines()[0].x;
    label.text = "1000$";
    EXPECT_EQ(label.Layout().Glyphs().size(), 5u);
    label.Rect()->SetSizeDelta({600, 100});
    // A right-aligned line starts at rect width - text width. Widening the rect by 200 outweighs
    // the one extra digit, so x grows. No frame runs in this test, so Layout has to notice the
    // changes when it is called.
    EXPECT_GT(label.Layout().Lines()[0].x, rightAligned);
}

} // namespace
} // namespace vesk

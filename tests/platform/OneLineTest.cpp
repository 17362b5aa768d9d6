/*
 * Checks that text with control characters, invalid UTF-8 or too much length becomes one printable
 * line. The first tests call OneLine directly, with exact expected strings and then with random
 * bytes checked only for properties of the output. The last test follows the same escaping through
 * Error, LoadError, the scene reader and the log, where callers pass raw text and read back the
 * escaped form.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/base/Error.h"
#include "platform/base/OneLine.h"
#include "platform/data/LoadError.h"
#include "platform/data/SceneFile.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

using namespace std::string_literals;

TEST(OneLine, EscapesWhatATerminalWouldActOn) {
    // Inputs with an embedded NUL need the s suffix, since a plain literal would end at the NUL.
    // Bytes that form no valid UTF-8 are escaped one by one, so the C1 code c2 9b becomes two
    // escapes although it is well-formed.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain text, with \\ and \"quotes\"", "plain text, with \\ and \"quotes\""},
        {"two\nlines", "two\\nlines"},
        {"carriage\rreturn\ttab", "carriage\\rreturn\\ttab"},
        {"cut\0here"s, "cut\\0here"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"bell\x07 del\x7f", "bell\\x07 del\\x7f"},
        {"C1 \xc2\x9b" "31m", "C1 \\xc2\\x9b31m"},
        {"not UTF-8: \xff\xfe", "not UTF-8: \\xff\\xfe"},
        {"cut short \xe2\x82", "cut short \\xe2\\x82"},
        {"overlong \xc0\xaf and surrogate \xed\xa0\x80", "overlong \\xc0\\xaf and surrogate \\xed\\xa0\\x80"},
        {"kept: é € 😀 \xc2\xa0", "kept: é € 😀 \xc2\xa0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(OneLine(c.in), c.out);
        // IsOneLine must agree with OneLine: true exactly when escaping changes nothing.
        EXPECT_EQ(IsOneLine(c.in), c.in == c.out);
    }
}

// The limit counts output bytes, while the note counts input bytes left out. With limit 10, nine
// letters and a newline would need 11 bytes once escaped, so the newline is dropped whole and
// counts as 1; after eight letters its escape just fits.
TEST(OneLine, CutsLongTextAtAWholeCharacterWithANote) {
    const std::string huge(10'000'000, 'a');
    const std::string cut = OneLine(huge);
    EXPECT_EQ(cut, std::string(kMaxLineLength, 'a') + "... (9999000 more bytes cut)");
    const struct {
        std::string in;
        std::string out;
    } edges[] = {
        {std::string(10, 'a'), std::string(10, 'a')},
        {std::string(9, 'a') + "\xc3\xa9", std::string(9, 'a') + "... (2 more bytes cut)"},
        {std::string(9, 'a') + "\n", std::string(9, 'a') + "... (1 more bytes cut)"},
        {std::string(8, 'a') + "\n", std::string(8, 'a') + "\\n"},
    };
    for (const auto& e : edges) EXPECT_EQ(OneLine(e.in, 10), e.out);
}

// Random bytes, cut short or not: what comes out holds no control byte, no C1 code and no
// stray lead byte of a sequence, and stays within the bound and its note.
TEST(OneLine, RandomBytesComeOutPrintable) {
    // The fixed seed repeats the same inputs on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int n = 0; n < 20000; ++n) {
        std::string in(random() % 40, '\0');
        // Extra c2 bytes make C1 codes and broken two-byte sequences frequent.
        for (char& c : in) c = static_cast<char>(random() % 4 == 0 ? 0xc2 : random());
        const size_t limit = 4 + random() % 40;
        const std::string out = OneLine(in, limit);
        SCOPED_TRACE(out);
        // Inputs have at most 39 bytes, so the count in the note never exceeds two digits.
        ASSERT_LE(out.size(), limit + std::string("... (40 more bytes cut)").size());
        for (size_t i = 0; i < out.size(); ++i) {
            const auto c = static_cast<unsigned char>(out[i]);
            ASSERT_TRUE(c >= 0x20 && c != 0x7f) << "at " << i;
            // After c2, the bytes 80 to 9f would encode a C1 code.
            if (c == 0xc2) {
                ASSERT_TRUE(i + 1 < out.size() && static_cast<unsigned char>(out[i + 1]) >= 0xa0) << "at " << i;
            }
            if (c >= 0xc0) {
                ASSERT_TRUE(i + 1 < out.size() && (static_cast<unsigned char>(out[i + 1]) & 0xc0) == 0x80) << "at " << i;
            }
        }
    }
}

// Errors and log lines are made one line where they are built and written, so a value quoted
// from a file, a flag or the environment cannot split a line or reach the terminal raw.
TEST(OneLine, ErrorsAndLogLinesAreOneLine) {
    const Error error("bad value \"x\ny\x1b[2J\"");
    EXPECT_STREQ(error.what(), "bad value \"x\\ny\\x1b[2J\"");
    const LoadError load("scenes/a\nb.json", "/objects/0", std::string(5000, 'k'));
    const std::string what = load.what();
    EXPECT_TRUE(what.starts_with("scenes/a\\nb.json: /objects/0: kkk")) << what;
    EXPECT_LT(what.size(), kMaxLineLength + 40);
    EXPECT_EQ(load.File(), "scenes/a\nb.json") << "the parts stay as they were, for code that reads them";

    // A key of a scene file echoed by the loader's error.
    Scene scene("Lines", "", false);
    // The parser decodes these escapes, so the key holds a real newline and ESC byte.
    const auto doc = nlohmann::json::parse("{\"objects\": [{\"na\\nme\\u001b\": 1}]}");
    try {
        SceneFile::ReadScene(doc, scene, "scenes/Lines.json", nullptr);
        ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("unknown object key \"na\\nme\\x1b\""), std::string::npos) << e.what();
    }

    test::LogCapture log;
    // 5 + 3000 + 3 bytes make 3008; the first 1000 are kept, which leaves the 2008 expected below.
    Log::Error("key \"" + std::string(3000, 'z') + "\r\n\0"s);
    Log::Info("clean line");
    ASSERT_EQ(log.Lines().size(), 2u);
    const std::string& line = log.Lines()[0].second;
    EXPECT_EQ(line.find_first_of("\r\n\0"s), std::string::npos);
    EXPECT_TRUE(line.ends_with("... (2008 more bytes cut)")) << line.substr(line.size() - 40);
    EXPECT_EQ(log.Lines()[1].second, "clean line");
}

} // namespace
} // namespace vesk

/*
 * Checks how Font finds a face, lays out text and fills its glyph atlas, and how DecodeUtf8 treats
 * broken input. Layout() returns one quad per visible character together with line widths, the
 * total size and a count of missing glyphs, and the tests compare these with the text itself. Most
 * tests use the shared default font; the caching test opens its own, because it needs a glyph
 * count that starts at zero.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/Utf8.h"

using namespace engine;

namespace {

// Every player-facing Chinese text of the game, and the log lines written in Chinese.
const char* const kGameTexts[] = {
    "免费获得",
    "前往矿区挖矿",
    "力量 + ",
    "升级人物",
    "售价 x2",
    "收取收益",
    "无限背包",
    "等级 ",
    "继续挖矿赚钱",
    "继续挖矿，早日致富！",
    "背包已满，出售矿石",
    "负重 + ",
    "镐子尺寸 x2",
    "广告未就绪",
    "等待引导",
    "等待其他页面关闭",
    "已经包含该",
    "暂停该",
    "协成",
    "协成失败,不存在此协成或此协成已经暂停",
    "的循环协成,请检查代码是否有误",
    "等待Time：",
    "超出次数限制",
    "为准备好，关闭此按钮",
    "未准备好，关闭此按钮",
    "已经获取到，不在获取",
    "GetNetState:没有网络",
    "IsVideoIconShow:获取失败，重新获取",
    "ADUiShow: 无网络 关闭此按钮",
    "===调用营销包",
    "GetAdPlaqueInterval_Time:成功",
    "GetAdPlaqueInterval_Time：超出次数限制",
    "GetAdPlaqueInterval_Time: 失败开始获取 ",
    "GetAdPlaqueInterval_Time: 失败，冲洗获取 ",
    "GetAdPlaqueInterval_Time: 失败， SetOnNewConfigFectched 冲洗获取 ",
};

// Counts the characters that should get a quad. Spaces and newlines get none, so "力量 + " counts 3;
// full-width punctuation does count.
int Printable(std::string_view text) {
    int n = 0;
    for (char32_t c : DecodeUtf8(text))
        n += c != U' ' && c != U'\n';
    return n;
}

}  // namespace

TEST(Font, TheDefaultFontIsFoundThroughFontconfigAndCoversChinese) {
    Font* font = Font::Default();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->HasGlyph(U'矿'));
    EXPECT_TRUE(font->HasGlyph(U'，'));
    EXPECT_TRUE(font->HasGlyph(U'A'));
}

TEST(Font, EveryChineseTextOfTheGameShapesWithNoMissingGlyph) {
    Font* font = Font::Default();
    ASSERT_NE(font, nullptr);
    for (const char* text : kGameTexts) {
        const TextLayout layout = font->Layout(text, 32.0f);
        EXPECT_EQ(layout.missing, 0) << text;
        // One quad for each visible character: a dropped or doubled glyph shows up here even if
        // nothing is reported missing.
        EXPECT_EQ(static_cast<int>(layout.quads.size()), Printable(text)) << text;
        EXPECT_GT(layout.size.x, 0.0f) << text;
        for (const GlyphQuad& q : layout.quads) {
            ASSERT_LT(q.uvMin.x, q.uvMax.x) << text;
            ASSERT_LT(q.uvMin.y, q.uvMax.y) << text;
        }
    }
}

TEST(Font, AGlyphTheFaceLacksIsCountedMissing) {
    Font* font = Font::Default();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Layout("矿\xF0\x9F\x82\xA1", 32.0f).missing, 1);  // a playing card, U+1F0A1
}

TEST(Font, GlyphsAreRasterisedOnceOnFirstUse) {
    Font font;
    std::string path;
    int index = 0;
    // Find() fills in both values. The index picks a face inside the file, as one font collection
    // can hold several.
    ASSERT_TRUE(Font::Find(":lang=zh-cn", path, index));
    ASSERT_TRUE(font.Open(path, index));
    EXPECT_EQ(font.glyphCount(), 0);
    const std::uint64_t v0 = font.atlas()->version;
    font.Layout("挖矿挖矿", 20.0f);
    // Four characters, but two different glyphs.
    EXPECT_EQ(font.glyphCount(), 2);
    const std::uint64_t v1 = font.atlas()->version;
    EXPECT_GT(v1, v0);
    font.Layout("矿挖", 64.0f);
    // Going from size 20 to 64 adds no glyph, so a glyph is stored once and serves both sizes.
    EXPECT_EQ(font.glyphCount(), 2);
    EXPECT_EQ(font.atlas()->version, v1) << "no new glyph, no new upload";
}

TEST(Font, LinesBreakAtNewlinesAndAtTheWrapWidth) {
    Font* font = Font::Default();
    ASSERT_NE(font, nullptr);
    const TextLayout two = font->Layout("等级\n12", 40.0f);
    EXPECT_EQ(two.lineWidths.size(), 2u);
    // Two lines at size 40 are 80 high: a line is as tall as the font size.
    EXPECT_FLOAT_EQ(two.size.y, 80.0f);

    const TextLayout one = font->Layout("背包已满，出售矿石", 40.0f);
    // The text has nine characters. If they are equally wide, 60% of the full width holds five of
    // them, and the other four fill a second line.
    const TextLayout wrapped = font->Layout("背包已满，出售矿石", 40.0f, one.size.x * 0.6f);
    EXPECT_EQ(wrapped.lineWidths.size(), 2u);
    EXPECT_LE(wrapped.size.x, one.size.x * 0.6f + 0.01f);
    // Wrapping moves glyphs but must not lose one.
    EXPECT_EQ(wrapped.quads.size(), one.quads.size());

    // The wrap width fits "sell ore" with one unit to spare, so "now" has to move down. Its line
    // is as wide as "now" alone, so the space at the break adds nothing to it.
    const TextLayout words =
        font->Layout("sell ore now", 40.0f, font->Layout("sell ore", 40.0f).size.x + 1.0f);
    ASSERT_EQ(words.lineWidths.size(), 2u);
    EXPECT_FLOAT_EQ(words.lineWidths[1], font->Layout("now", 40.0f).size.x)
        << "broken at the space, not inside a word";
}

TEST(Utf8, MalformedInputDecodesToReplacementCharacters) {
    struct Case {
        const char* bytes;
        std::u32string expected;
    };
    // Every byte that cannot be part of a valid sequence becomes one U+FFFD of its own, so the
    // three bytes of the surrogate give three of them. The expected strings fix that count as well
    // as the replacement itself.
    const Case cases[] = {
        {"a矿", U"a矿"},
        {"\xE7\x9F", U"\uFFFD\uFFFD"},                      // truncated
        {"\x80x", U"\uFFFDx"},                              // stray continuation byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
    };
    for (const Case& c : cases) {
        const std::vector<char32_t> got = DecodeUtf8(c.bytes);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.expected) << c.bytes;
    }
}

// The text table in both languages.
#include "view/data/Lang.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "view/data/GameDef.h"

namespace {

// The buffer holds 127 characters and the terminator; snprintf cuts anything longer. The returned
// string is a copy, so it outlives the buffer.
std::string tallyLine(const char* word, int value) {
    char line[128];
    std::snprintf(line, sizeof(line), Lang::r_l_game_p_p, word, value);
    return line;
}

class LangTest : public ::testing::Test {
  protected:
    // The texts are static members of Lang, so a language left selected here would carry over into
    // the next test of the same process.
    void TearDown() override { Lang::initLang(false); }
};

TEST_F(LangTest, EnglishTallyLinesKeepTheirSpacesBeforeTheColon) {
    Lang::initLang(false);
    // The padding belongs to the word, not to the format "%s:  %d": "Time  " and 42 give "Time  :
    // 42", while "Score " needs one space to put its colon in the same column.
    EXPECT_EQ(tallyLine(Lang::r_l_time, 42), "Time  :  42");
    EXPECT_EQ(tallyLine(Lang::r_l_score, 300), "Score :  300");
    EXPECT_EQ(tallyLine(Lang::r_l_coin, 7), "Gold  :  7");
    EXPECT_STREQ(Lang::r_l_teach_hint[2], Lang::r_l_teach_hint[0]);
    EXPECT_STREQ(Lang::r_l_exit, "Do you want to exit?");
    EXPECT_STREQ(Lang::r_l_cer, Lang::r_l_ad_marriage);
}

TEST_F(LangTest, ChineseReplacesEveryTextButTheTallyFormat) {
    // Only the pointers are kept, and they are read again after two language switches, so the
    // English texts must stay alive and unchanged while Chinese is selected.
    const char* const english[] = {Lang::r_l_gamelist, Lang::r_l_exit, Lang::r_l_teach_hint[6],
                                   Lang::r_l_pass_level_hint[4], Lang::r_l_shop_item_desp[5]};
    Lang::initLang(true);
    EXPECT_EQ(tallyLine(Lang::r_l_time, 42), "时间:  42");
    EXPECT_STREQ(Lang::r_l_game_p_p, "%s:  %d");
    EXPECT_STREQ(Lang::r_l_gamelist, "成绩统计");
    EXPECT_STREQ(Lang::r_l_exit, "您是否要退出游戏？");
    EXPECT_STREQ(Lang::r_l_cer, "办证12345678900");
    EXPECT_STREQ(Lang::r_l_shop_item_desp[2], "攻击力%d。可以使用%d次。");
    EXPECT_STRNE(Lang::r_l_teach_hint[2], Lang::r_l_teach_hint[0]);
    EXPECT_NE(std::string(Lang::r_l_more_game).find("EMAIL:"), std::string::npos);

    // Switching back restores the English texts.
    Lang::initLang(false);
    const char* const again[] = {Lang::r_l_gamelist, Lang::r_l_exit, Lang::r_l_teach_hint[6],
                                 Lang::r_l_pass_level_hint[4], Lang::r_l_shop_item_desp[5]};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(again[i], english[i]);
}

TEST_F(LangTest, TextCounts) {
    EXPECT_EQ(Lang::r_l_shop_item_desp_count, 6);
    EXPECT_EQ(sizeof(Lang::r_l_pass_level_hint) / sizeof(Lang::r_l_pass_level_hint[0]), 5u);
    EXPECT_EQ(sizeof(Lang::r_l_teach_hint) / sizeof(Lang::r_l_teach_hint[0]), 7u);
}

// Each game of the table carries its hint: a shipped one points at its own text of the table (each
// text at one game), another gives both languages; either way English and Chinese differ.
TEST_F(LangTest, EveryGameOfTheTableHasItsHintInBothLanguages) {
    // Holds addresses of table entries, not their texts: hints 0 and 2 read the same in English,
    // so comparing texts would report a shared hint where there is none.
    std::set<const char* const*> pointedAt;
    for (const GameDef& game : gameTable()) {
        SCOPED_TRACE(game.id);
        if (game.hint) {
            EXPECT_TRUE(pointedAt.insert(game.hint).second) << "two games share a hint";
        }
        Lang::initLang(false);
        const std::string english = game.hintText();
        Lang::initLang(true);
        const std::string chinese = game.hintText();
        EXPECT_FALSE(english.empty());
        EXPECT_FALSE(chinese.empty());
        EXPECT_NE(english, chinese);
    }
    // The loop variable is a reference, so &text is the address of the table entry itself and can
    // be found in the set; a copy would have an address of its own.
    for (const char* const& text : Lang::r_l_teach_hint)
        EXPECT_EQ(pointedAt.count(&text), 1u) << "a hint of no game";
}

}  // namespace

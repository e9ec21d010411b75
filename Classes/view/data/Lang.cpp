// The English texts, the Chinese replacements and the switch between them.
#include "view/data/Lang.h"

#include <cstddef>
#include <vector>

// Holds the game's own texts as changeable static pointers and swaps them between English and
// Chinese. The pointers start on the English literals. A table pairs the address of each
// translatable pointer with its Chinese literal, and a switch walks that table and writes through
// the addresses. The English pointers are copied once, before the first Chinese one is written,
// because the table keeps no English side and the way back depends on that copy. Code that stored
// a pointer before a switch keeps the old text, which stays valid because literals live for the
// whole run.
const char* Lang::r_l_gamelist = "Game List";
// Takes a label and then an int: "Score " with 12 gives "Score :  12". Chinese labels go through
// the same format, so it has no table entry.
const char* Lang::r_l_game_p_p = "%s:  %d";
// The three English labels are padded with spaces to six characters each, so that the colon added
// by the tally format falls at the same character position.
const char* Lang::r_l_time = "Time  ";
const char* Lang::r_l_score = "Score ";
const char* Lang::r_l_coin = "Gold  ";
const char* Lang::r_l_cer = "12345678900";
const char* Lang::r_l_ad_marriage = "12345678900";
const char* Lang::r_l_buy_skill_ok = "Congratulations. In the game click on the skill button to be used.";
const char* Lang::r_l_buy_magic_ok =
    "Congratulations. Props have been replaced with the new. Notice the use of number.";
const char* Lang::r_l_buy_fail =
    "Gold is insufficient.Click the \"buy\" button upper left of the store,you can get free gold.";
const char* Lang::r_l_revalue = "If you like this game,please give us a review.";
const char* Lang::r_l_waiting = "waiting...";
const char* Lang::r_l_exit = "Do you want to exit?";
const char* Lang::r_l_fail =
    "What a pity. Keep on trying. In the store to buy props and skill, you can enhance your ability.";
const char* Lang::r_l_add_chistmas =
    "Add one new stage in this game,when you finish the 4th Level,you can do it.";
const char* Lang::r_l_open_chistmas = "Congratulations.The new stage have been opened.";
// Element 0 speaks of passing the first level, so the index is the passed level minus 1. These are
// finished texts, not printf formats: the bare percent sign in "50% of" would be read as the start
// of a conversion. Adjacent literals join into one element, so a lost comma would merge two texts
// and, with the size fixed at 5, leave the last pointer null without a compile error.
const char* Lang::r_l_pass_level_hint[5] = {
    "Congratulations on passing the first level, all the game's difficulty has been raised, according to "
    "statistics, only 50% of the players passed the second level , and you dare to try this?",
    "Very good, you did it,but this is just a warm-up,before the Rookie players are funny.The third level is "
    "the real difficulty of hell,the pass rate is only 20% ...",
    "You really patient, encouraging words I will not say more, try the fourth level, which is perhaps the "
    "beginning of a tortured, that you have a mental preparation, do not throw the phone!",
    "Oh, you really is not busy, actually through that! Play for so long, a question: each game contains a "
    "philosophy, you can find and explain this? Can not? To the fifth level!",
    "Congratulations.How to say it,wait for the updates.New levels,new \"Hero\" tertiary set,Datoutie all "
    "there will be.Philosophy found?Especially for the third game,you have to feel?",
};
const char* Lang::r_l_teach_hint[7] = {
    "The finger on the screen slide, controls the \"Hero\" from chicken. \"ZorvantStyle\" rings, \"Hero\" 5 "
    "seconds can be invincible.\n\nTouch to continue",
    "Finger touch screen, out of chicken attack green frog man, hit the head effectively. \"ZorvantStyle\" "
    "rings when hit count, that be combo.\nTouch to continue",
    "The finger on the screen slide, controls the \"Hero\" from chicken. \"ZorvantStyle\" rings, \"Hero\" 5 "
    "seconds can be invincible.\n\nTouch to continue",
    "Finger click bath crept up the child, hitting number will win. \"ZorvantStyle\" rings when hit count, "
    "that be combo.\n\nTouch to continue",
    "Finger touch screen, out of chicken attack yellow man. \"ZorvantStyle\" rings when hit count, that be "
    "combo.\n\nTouch to continue",
    "You can move the hero escape the flames.To protect the number of hero within a predetermined time,that "
    "you win.Note the hand of the old man.\n\nTouch to continue",
    "Click yellow circles to  protection the \"hero\".\n\nTouch to continue",
};
// Entries 0 to 4 hold two %d each and entry 5 holds none. With 5 and 3, entry 0 reads
// "ZorvantStyle:Invincible 5 seconds.Can be used 3 times." A translation must keep the same
// conversions in the same order, since the switch changes the format but not the arguments. The
// size is repeated in r_l_shop_item_desp_count, so change both together.
const char* Lang::r_l_shop_item_desp[6] = {
    "ZorvantStyle:Invincible %d seconds.Can be used %d times.",
    "Sexlady:Increase the time of %d seconds.Can be used %d times.",
    "Attack %d.Can be used %d times.",
    "Attack %d.Can be used %d times.",
    "Attack %d.Can be used %d times.",
    "Phone camera to replace the in-game avatar.",
};
const char* Lang::r_l_more_game =
    "Our next game is under development, the DEMO has been completed. Email us If you have any good "
    "suggestions and ideas about our new game.\n\tOnce the proposal is adopted, you will get an opportunity "
    "to obtain a new game demo and the new stage of the Zorvant Style Game2 .Your name will also appear in "
    "the list of game production group.\n\thurry up! Put forward your new ideas and email us soon.   EMAIL:"
    "zorvant@quillmore.com"
    "\n\t\n\n\n\tThank to ZIB.";
const char* Lang::r_l_menu_review_desp =
    "If you like this game,please give us review.we will do my best to development this game and the new "
    "game.\n\t\t\t\t\t\t\t\t   \n\tYou give us review,we give you surprised.";
const char* Lang::r_l_store_in_use =
    "Zorvant is already running and keeps your progress. You can play this copy too, but nothing you win in "
    "it is saved.";
const char* Lang::r_l_store_unkept =
    "Your progress cannot be saved on this device. You can play on, but what you win now is lost when the "
    "game closes.";
// Unlike r_l_store_unkept, this one leaves the player a remedy: freeing space before the game
// closes.
const char* Lang::r_l_store_disk_full =
    "The disk is full, so your progress cannot be saved. You can play on, but what you win now is lost when "
    "the game closes, unless space is freed first.";

namespace {

// One row of the switch table. A row's position matters too, because the saved English pointers
// are matched to rows by index.
struct ChineseText {
    // Address of the Lang pointer itself, array elements included, so that an assignment through
    // it changes what readers of that member see.
    const char** member;
    // Points at a literal, so nothing here is owned or freed.
    const char* text;
};

// Texts without an entry here (the tally line format) read the same in both languages.
const ChineseText kChineseTexts[] = {
    {&Lang::r_l_gamelist, "成绩统计"},
    {&Lang::r_l_time, "时间"},
    {&Lang::r_l_score, "分数"},
    {&Lang::r_l_coin, "金币"},
    {&Lang::r_l_cer, "办证12345678900"},
    {&Lang::r_l_ad_marriage, "征婚12345678900"},
    {&Lang::r_l_buy_skill_ok, "恭喜您购买成功。在游戏中点击技能按钮，就可以使用。"},
    {&Lang::r_l_buy_magic_ok, "恭喜您购买成功。道具已经替换成最新的。注意使用次数。"},
    {&Lang::r_l_buy_fail, "点击商店界面左上角的购买按钮，可以获得免费金币。"},
    {&Lang::r_l_revalue, "如果你喜欢我们的游戏，请给我们评价。"},
    {&Lang::r_l_waiting, "等待中..."},
    {&Lang::r_l_exit, "您是否要退出游戏？"},
    {&Lang::r_l_fail, "很遗憾，继续努力吧。在商店中购买道具和技能，可以提升您的能力。"},
    {&Lang::r_l_add_chistmas, "游戏内增加了一个新的关卡，完成游戏的第四级难度后会开启。"},
    {&Lang::r_l_open_chistmas, "恭喜您，新的关卡已经开启。"},
    {&Lang::r_l_pass_level_hint[0],
     "恭喜您通过了第一级难度，所有游戏的难度都已经提升到第二级，根据统计只有50%"
     "的玩家通过了第二级难度，您敢试试吗？"},
    {&Lang::r_l_pass_level_hint[1],
     "非常不错，您做到了，但这只是个热身，之前都是逗小白玩家的。第三级难度才是真正的地狱，通过率只有20%...."
     "."},
    {&Lang::r_l_pass_level_hint[2],
     "您还真有耐性，鼓励的话我就不多说了，尝试第四级吧，这也许是一个折磨的开始，请您先有一个心理准备，千万别"
     "摔手机！"},
    {&Lang::r_l_pass_level_hint[3],
     "我去，你是真够闲的，居然这都过了！玩了这么久，提个问题吧：每个小游戏都蕴含了一个哲理，你能找到并解释吗"
     "？不能？来第五级吧"},
    {&Lang::r_l_pass_level_hint[4],
     "恭喜，你够变态了。怎么说那，等待更新吧。新的关卡，新阿卓套装，大头贴都会有的。哲理发现了吗？尤其是第三"
     "个游戏的，你有感触吗？"},
    {&Lang::r_l_teach_hint[0],
     "手指在屏幕上滑动，控制阿卓躲避小鸡。连续躲避5次攻击会前进一格，被击中会后退。\"佐万风格\" "
     "响起时，阿卓可以无敌5秒。前进至红线处，游戏胜利。注意时间限制。\n\n触摸继续"},
    {&Lang::r_l_teach_hint[1],
     "手指触摸屏幕，扔出小鸡攻击绿衣青蛙男，打中头部才有效。注意不要打中阿卓，否则会扣减时间。\"佐万风格\" "
     "响起时，打中算连击。\n\n触摸继续"},
    {&Lang::r_l_teach_hint[2],
     "手指在屏幕上滑动，控制阿卓躲避小鸡。坚持一定的时间不被击中就会胜利。合理的利用\"佐万风格\" "
     "的无敌时间，可以保护SEXLADY。\n\n触摸继续"},
    {&Lang::r_l_teach_hint[3],
     "手指点击浴池中的小孩，发射小鸡，在规定时间内完成击中次数就会胜利。注意打中阿卓会扣时间，\"佐万风格\"响"
     "起时，击中一次算连击。\n\n触摸继续"},
    {&Lang::r_l_teach_hint[4],
     "手指触摸屏幕，发射出小鸡，在规定时间内，打败黄衣富二代。注意打中阿卓会扣减时间，\"佐万风格\" "
     "响起击时，阿卓无敌，击中富二代算连击。\n\n触摸继续"},
    {&Lang::r_l_teach_hint[5],
     "你可以用手指拖动阿卓躲避火焰，在规定的时间内保护住一定数量的阿卓，就可以获胜。注意下棋老头的手势。\n\n"
     "触摸继续"},
    {&Lang::r_l_teach_hint[6],
     "当黄圈亮起时，点击红圈内的道具，消灭这些攻击阿卓的武器。保护阿卓到一定时间，游戏胜利。\n\n触摸继续"},
    {&Lang::r_l_shop_item_desp[0], "佐万风格：无敌%d秒。可以使用%d次。"},
    {&Lang::r_l_shop_item_desp[1], "SEXLADY：增加时间%d秒。可以使用%d次。"},
    {&Lang::r_l_shop_item_desp[2], "攻击力%d。可以使用%d次。"},
    {&Lang::r_l_shop_item_desp[3], "攻击力%d。可以使用%d次。"},
    {&Lang::r_l_shop_item_desp[4], "攻击力%d。可以使用%d次。"},
    {&Lang::r_l_shop_item_desp[5], "手机拍照替换游戏内人物头像。"},
    {&Lang::r_l_more_game,
     "我们的下一个游戏正在开发中，DEMO已经制作完成。如果大家对新游戏有什么好的建议和想法，可以发邮件给我们。"
     "\n\t\t一旦建议被采纳，有机会获得新游戏试玩和佐万风格新关卡抢先体验的机会。您的名字还会出现在设计游戏者"
     "的名单中。\n\t\t还等什么，快给我们发邮件，提出新想法吧。 EMAIL:"
     "zorvant@quillmore.com"
     "\n\t\t\n\t\t特别感谢ZIB。"},
    {&Lang::r_l_menu_review_desp,
     "如果你喜欢我们的游戏，请写下您的评价吧。这会鼓励我们继续做出更多的好游戏。\n\t\t您给我们评分，我给您惊"
     "喜。"},
    {&Lang::r_l_store_in_use,
     "佐万风格已经在运行，并保存着您的进度。这个游戏也可以玩，但在这里取得的进度不会保存。"},
    {&Lang::r_l_store_unkept,
     "您的进度无法保存在这台设备上。您可以继续游戏，但关闭游戏后，现在取得的进度将会丢失。"},
    {&Lang::r_l_store_disk_full,
     "磁盘已满，您的进度无法保存。您可以继续游戏，但除非先腾出空间，关闭游戏后现在取得的进度将会丢失。"},
};

// The English texts, taken before the first switch (every text starts in English).
const std::vector<const char*>& englishTexts() {
    // A function-local static is filled on the first call and never again. That call must come
    // while the members still point at English; later calls return the same copy whatever language
    // is in use.
    static const std::vector<const char*> texts = [] {
        std::vector<const char*> english;
        // Copies the pointers, not the characters, in table order: english[0] is "Game List", the
        // partner of row 0.
        for (const ChineseText& entry : kChineseTexts) english.push_back(*entry.member);
        return english;
    }();
    return texts;
}

// Starts false to match the English initial values of the members.
bool chineseNow = false;

}  // namespace

// Can be called repeatedly and in any order, since both branches set the flag and rewrite all the
// table's members.
void Lang::initLang(bool chinese) {
    if (chinese) {
        initZH();
    } else {
        initEN();
    }
}

// Reports the last switch made, or false before any; it does not look at the texts.
bool Lang::isChinese() {
    return chineseNow;
}

// A second call in a row changes nothing, because the English copy already exists and the same
// Chinese pointers are written again.
void Lang::initZH() {
    chineseNow = true;
    // Called for its effect, with the result unused. Without it the first copy could be taken in
    // initEN() after the loop below had run, and "English" would then be the Chinese pointers.
    englishTexts();
    for (const ChineseText& entry : kChineseTexts) *entry.member = entry.text;
}

// As the very first switch this takes the copy and writes the same pointers back, which leaves the
// texts as they were.
void Lang::initEN() {
    chineseNow = false;
    const std::vector<const char*>& english = englishTexts();
    // The copy has one element per table row, so index i is valid in both. For row 0, r_l_gamelist
    // goes from "成绩统计" back to "Game List".
    for (std::size_t i = 0; i < english.size(); ++i) *kChineseTexts[i].member = english[i];
}

// Every text the game draws itself, in English unless the device language is Chinese.
#pragma once

class Lang {
  public:
    /// Tally dialog heading.
    static const char* r_l_gamelist;
    /// Format of the tally lines.
    static const char* r_l_game_p_p;
    /// Tally line time.
    static const char* r_l_time;
    /// Tally line score.
    static const char* r_l_score;
    /// Tally line gold.
    static const char* r_l_coin;
    /// Right door sign in game 2.
    static const char* r_l_cer;
    /// Left door sign in game 2.
    static const char* r_l_ad_marriage;
    /// After buying a skill and the first text of the shared dialogs.
    static const char* r_l_buy_skill_ok;
    /// After buying a thrown item.
    static const char* r_l_buy_magic_ok;
    /// Not enough gold.
    static const char* r_l_buy_fail;
    /// Review prompt of the selector.
    static const char* r_l_revalue;
    /// Waiting dialog.
    static const char* r_l_waiting;
    /// Exit question.
    static const char* r_l_exit;
    /// Fail dialog.
    static const char* r_l_fail;
    /// Stage-added notice.
    static const char* r_l_add_chistmas;
    /// Stage-opened notice.
    static const char* r_l_open_chistmas;
    /// Pass-level texts of the selector, 0..4.
    static const char* r_l_pass_level_hint[5];
    /// Teaching hints of the shipped games, index = game - 1 (their definitions point here).
    static const char* r_l_teach_hint[7];
    /// Descriptions of catalogue entries 0..5; the formats take the amount, then the uses.
    static const char* r_l_shop_item_desp[6];
    /// More-games screen.
    static const char* r_l_more_game;
    /// Review screen.
    static const char* r_l_menu_review_desp;
    /// Notice: another running copy of the game keeps the progress; this one plays in memory.
    static const char* r_l_store_in_use;
    /// Notice: progress cannot be kept on this device (any other fault of the save file).
    static const char* r_l_store_unkept;
    /// Notice: the disk is full, so progress cannot be kept; what the store held is played on.
    static const char* r_l_store_disk_full;
    /// Number of shop descriptions, and so of catalogue entries.
    static constexpr int r_l_shop_item_desp_count = 6;

    /// Chinese texts when `chinese` is true, English ones otherwise.
    static void initLang(bool chinese);
    /// Points every text that has a Chinese version at it.
    static void initZH();
    /// Points every text back at its English version (the start-up state).
    static void initEN();
    /// The texts are the Chinese ones now.
    static bool isChinese();
};

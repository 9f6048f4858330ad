// Keys of the interface pictures that change with a level's difficulty.
#pragma once

#include <cstdint>

namespace game {

enum class UIType : int32_t {
  blueBtn = 0,
  DefultHeadPic = 1,
  // From here to 27 the numbers run in threes, Easy, Normal, Hard, so a picture's difficulties are
  // neighbours.
  Easy_buttonRuZhan = 4,
  Normal_buttonRuZhan = 5,
  Hard_buttonRuZhan = 6,
  Easy_green = 7,
  Normal_green = 8,
  Hard_green = 9,
  Easy_red = 10,
  Normal_red = 11,
  Hard_red = 12,
  Easy_title = 13,
  Normal_title = 14,
  Hard_title = 15,
  Easy_tishiban = 16,
  Normal_tishiban = 17,
  Hard_tishiban = 18,
  Easy_DlgBG = 19,
  Normal_DlgBG = 20,
  Hard_DlgBG = 21,
  Easy_DlgBG2 = 22,
  Normal_DlgBG2 = 23,
  Hard_DlgBG2 = 24,
  Easy_DlgBG3 = 25,
  Normal_DlgBG3 = 26,
  Hard_DlgBG3 = 27,
  // Here the sides are neighbours instead: left and right for each difficulty, so the next
  // difficulty is two further on, 28, 30, 32.
  Easy_GameLeft = 28,
  Easy_GameRight = 29,
  Normal_GameLeft = 30,
  Normal_GameRight = 31,
  Hard_GameLeft = 32,
  Hard_GameRight = 33,
  Vase = 34,
  ComboLevel1 = 35,
  ComboLevel2 = 36,
  ComboLevel3 = 37,
  ComboLevel4 = 38,
};

}  // namespace game

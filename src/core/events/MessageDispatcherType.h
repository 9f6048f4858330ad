// The message types of the event bus; the numbers are shared by every part of the game.
#pragma once

#include <cstdint>

namespace game {

// Tags a bus message with its kind: a MessageHandler passes the value to its method as the first
// argument, beside the payload, so one method can serve several kinds and branch on it. Each value
// is written out and they run from 0 to 40 without a gap, so a new kind takes 41.
enum class MessageDispatcherType : std::uint32_t {
  BuyInShop = 0,
  SwitchElement = 1,
  DoubleClickSuccess = 2,
  CreateOneJewel = 3,
  RemoveOneJewel = 4,
  JewelArrivalNextArea = 5,
  PlayerCanPlay = 6,
  MoveArea = 7,
  MoveMap = 8,
  GameStart = 9,
  GameEnd = 10,
  ShowGuidMask = 11,
  StartGuide = 12,
  PauseGuide = 13,
  SelectedDrop = 14,
  AddSkillPower = 15,
  ActiveSkill = 16,
  InitSkillPanel = 17,
  DropGuide = 18,
  PingYu = 19,
  ChangeLangage = 20,
  PressEsc = 21,
  FacebookStatusChanged = 22,
  UpdateUserData = 23,
  GetMyFaceBookData = 24,
  GetMyFriendFaceBookData = 25,
  GetMyFaceBookRequest = 26,
  CompleteFriendSort = 27,
  NoFriendRankInfo = 28,
  StartLoadData = 29,
  UnlockDrop = 30,
  PurchaseSuccess = 31,
  CloseAllDialogs = 32,
  ProcessPurchaseFail = 33,
  ProcessPurchaseSuccess = 34,
  RefreshAskCD = 35,
  FullHeart = 36,
  OpenDlg = 37,
  RecoverDlg = 38,
  ComboFinish = 39,
  ComboStart = 40,
};

}  // namespace game

// The single entry point through which the game reports what the player does: the event
// names, and the routing of each event to the analytics service (every design event, through
// the Analytics adapter) and to the attribution service (design events whose name has a token
// in AdTraceTokens; revenue events). Shop, resource, error and prefixed events go to the
// analytics service only. In every two-service call the analytics service comes first. Neither
// service's failure reaches the caller. No state changes once the token table is built, so any
// thread may call.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "analytics/Event.h"

namespace game {

class AnalyticsEvents {
 public:
  using Attributes = std::map<std::string, std::string>;

  // Level flow and items. A constant's text is sent letter for letter, case-sensitively.
  static constexpr std::string_view OnClickPlayButton = "OnClickPlayButton";
  static constexpr std::string_view StartLevel = "startLevel";
  static constexpr std::string_view WinLevel = "winLevel";
  static constexpr std::string_view FailLevel = "failLevel";
  static constexpr std::string_view BuyItem = "butItem";
  static constexpr std::string_view UseItem = "useItem";
  static constexpr std::string_view NoGoldLevel = "NoGoldLevel";
  static constexpr std::string_view NoGoldLevelCalculate = "NoGoldLevelCalculate";
  static constexpr std::string_view NoLifeLevel = "NoLifeLevel";
  static constexpr std::string_view NoLifeLevelCalculate = "NoLifeLevelCalculate";
  static constexpr std::string_view DayPassLevel = "DayPassLevel";
  // Shop, piggy bank and sale.
  static constexpr std::string_view ShopOpenedSuccessfully = "shop_opened_successfully";
  static constexpr std::string_view ShopOpenFailed = "shop_open_failed";
  static constexpr std::string_view ClickBuyShopItem = "clickBuyShopItem";
  static constexpr std::string_view ClickBank = "click_Bank";
  static constexpr std::string_view BankActivated = "bank_activated";
  static constexpr std::string_view BankOpenedSuccessfully = "bank_opened_successfully";
  static constexpr std::string_view BankOpenFailed = "bank_open_failed";
  static constexpr std::string_view UiBankBuyClicked = "ui_bank_buy_clicked";
  static constexpr std::string_view ClickOfferSale = "click_OfferSale";
  static constexpr std::string_view SaleActivated = "saleActivated";
  static constexpr std::string_view SaleOpenedSuccessfully = "sale_opened_successfully";
  static constexpr std::string_view SaleOpenFailed = "sale_open_failed";
  static constexpr std::string_view UiSaleBuyClicked = "ui_sale_buy_clicked";
  static constexpr std::string_view ClickTransBtn = "click_TransBtn";
  // Store and purchases.
  static constexpr std::string_view IapInitStarted = "iap_init_started";
  static constexpr std::string_view IapInitFailed = "iap_init_failed";
  static constexpr std::string_view IapPurchaseStarted = "iap_purchase_started";
  static constexpr std::string_view IapFailed = "iap_failed";
  static constexpr std::string_view IapSuccess = "iap_success";
  static constexpr std::string_view IapPurchaseSuccessException = "iap_purchase_Success_exception";
  // A prefix: the event is named by it and a store product id (SendPrefixedEvent).
  static constexpr std::string_view IapShopItemIdPrefix = "iap_shop_item_id:";
  static constexpr std::string_view IapBazaarConnectionSuccess = "iap_bazaar_connection_success";
  static constexpr std::string_view IapBazaarConnectionFailed = "iap_bazaar_connection_failed";
  static constexpr std::string_view IapBazaarPurchaseSuccess = "iap_bazaar_purchase_success";
  static constexpr std::string_view IapBazaarPurchaseFailed = "iap_bazaar_purchase_failed";
  static constexpr std::string_view IapMyketConnectionSuccess = "iap_myket_connection_success";
  static constexpr std::string_view IapMyketConnectionFailed = "iap_myket_connection_failed";
  static constexpr std::string_view IapMyketPurchaseSuccess = "iap_myket_purchase_success";
  static constexpr std::string_view IapMyketPurchaseFailed = "iap_myket_purchase_failed";
  static constexpr std::string_view PurchaseValidationSuccess = "purchase_validation_success";
  static constexpr std::string_view PurchaseValidationFailed = "purchase_validation_failed";
  static constexpr std::string_view PurchaseRevenue = "purchase_revenue";
  // Online features.
  static constexpr std::string_view AuthenticateNakamaSuccess = "authenticate_nakama_success";
  static constexpr std::string_view AuthenticateNakamaFailed = "authenticate_nakama_failed";
  static constexpr std::string_view ClickChatBotFromSideBar = "click_chatBotFromSideBar";
  static constexpr std::string_view ChatbotOpenedSuccessfully = "chatbot_opened_successfully";
  static constexpr std::string_view ChatbotOpenFailed = "chatbot_open_failed";
  static constexpr std::string_view ClickGlobalChat = "click_GlobalChat";
  static constexpr std::string_view GlobalchatOpenedSuccessfully = "globalchat_opened_successfully";
  static constexpr std::string_view GlobalchatOpenFailed = "globalchat_open_failed";
  static constexpr std::string_view ClickLuckyDraw = "click_LuckyDraw";
  static constexpr std::string_view LuckyDrawLoadFailed = "luckydraw_load_failed";
  static constexpr std::string_view LuckyDrawClickGetChance = "luckydraw_click_get_chance";
  static constexpr std::string_view ClickTournament = "click_Tournament";
  static constexpr std::string_view TournamentDlgOpened = "tournament_dlg_opened";
  static constexpr std::string_view TournamentJoinClicked = "tournament_join_clicked";
  static constexpr std::string_view TournamentJoinFailed = "tournament_join_failed";
  static constexpr std::string_view TournamentJoinSuccess = "tournament_join_success";
  static constexpr std::string_view TournamentLoadFailed = "tournament_load_failed";
  static constexpr std::string_view TournamentPlayClicked = "tournament_play_clicked";
  static constexpr std::string_view TournamentRefillChancesClicked = "tournament_refill_chances_clicked";
  static constexpr std::string_view TournamentRefillSuccess = "tournament_refill_success";
  static constexpr std::string_view TournamentRefillFailed = "tournament_refill_failed";
  static constexpr std::string_view TournamentGameWin = "tournament_game_win";
  static constexpr std::string_view TournamentGameLose = "tournament_game_lose";
  // Ads, lives, castle and start-up.
  static constexpr std::string_view ShowInterstitial = "ShowInterstitial";
  static constexpr std::string_view ShowVideo = "ShowVideo";
  static constexpr std::string_view ShowVideoType = "ShowVideoType";
  static constexpr std::string_view AskOrSendHeart = "AskOrSendHeart";
  static constexpr std::string_view DataRecovery = "DataRecovery";
  static constexpr std::string_view OpenTaskAndRole = "open_TaskAndRole";
  static constexpr std::string_view ReceiveDailyBonus = "ReceiveDailyBonus";
  static constexpr std::string_view GameLoaded = "GameLoaded";
  static constexpr std::string_view HotFixFinish = "HotFixFinish";

  // Where the attribution tokens ship: a table of {"event", "token"} rows that a release
  // replaces with the tokens its attribution account issued.
  static constexpr std::string_view kAdTraceTokensTable = "Config/Analytics/AdTraceTokens";

  // Event name -> attribution token, read once from the shipped table on first use and never
  // changed afterwards. A missing table, or a row without a name or with a token that is not
  // six lowercase letters or digits, is logged and left out: those events then reach the
  // analytics service only.
  static const std::map<std::string, std::string, std::less<>>& AdTraceTokens();

  // The balance gates of most level and spending events: at most 4,999,999 coins and fewer than
  // 1000 scrolls (richer records are test or cheat accounts and would skew the numbers).
  static bool WithinBalanceGates();

  // After coins were spent in a level screen: the first time a player is left with fewer than
  // 900 coins (within the gates), "NoGoldLevel" and "NoGoldLevelCalculate" with the level, and
  // the record notes it was sent and is saved.
  static void SendNoGoldLevelOnce();

  // A design event; when the name is mapped, an attribution event with its token and no
  // parameters.
  static void SendEvent(std::string_view eventId);
  // Each attribute a field; when mapped, each attribute a value parameter.
  static void SendEvent(std::string_view eventId, const Attributes& attributes);
  // A design event with the value; when mapped, the parameter "value" with the float as text
  // ("." as separator, the shortest text that reads back to the same float).
  static void SendEvent(std::string_view eventId, float value);
  // The counted event: the fields get "__ct__" = count; when mapped, each attribute and then
  // "value" = count.
  static void SendEvent(std::string_view eventId, const Attributes& attributes, int32_t count);
  // The analytics service only, even for a mapped name; the fields get "StoreType".
  static void SendShopEvent(std::string_view eventId, const Attributes& attributes);
  // A plain design event with the attributes (the revenue is not part of it), then an
  // attribution revenue event; a name without a token is logged as a warning.
  static void SendRevenueEvent(std::string_view eventId, double revenue, std::string_view currency,
                               std::string_view transactionId, const Attributes& attributes = {});
  static void SendResourceEvent(analytics::ResourceFlow flowType, std::string_view currency, float amount,
                                std::string_view itemType, std::string_view itemId);
  static void SendErrorEvent(analytics::Severity severity, std::string_view message);
  static void SendErrorEvent(analytics::Severity severity, std::string_view message, const Attributes& attributes);
  // A design event named by the plain concatenation (IapShopItemIdPrefix and a product id).
  static void SendPrefixedEvent(std::string_view prefix, std::string_view parameter);

  // The float as the "value" parameter carries it: culture-free, shortest round trip.
  static std::string ValueText(float value);
};

}  // namespace game

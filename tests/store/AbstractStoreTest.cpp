// A purchase from the store back-end to the credited record, against gildmere-server and
// gildmere-store: the steps in their order, the failures and their reasons, the claim that keeps
// a second road off a purchase, and that the client itself never credits anything.
#include "store/AbstractStore.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <httplib.h>

#include "analytics/Recorder.h"
#include "billing/BillingClient.h"
#include "core/hooks/CastleScreen.h"
#include "engine/system/Debug.h"
#include "engine/system/Settings.h"
#include "online/core/StorageSyncFixture.h"
#include "store/MyketStore.h"
#include "store/SandBoxStore.h"

namespace {

using game::AbstractStore;
using game::DialogType;
using game::PurchaseFailureContent;
using game::PurchaseSuccessContent;
using nlohmann::json;

// Takes purchases through two local server processes: a store that issues tokens, and a game
// server that is given the store's address and credits the coins. PurchaseFlow finishes the first
// sync, subscribes to the purchase events and then lets a test hand a token to ProceedPurchase.
// Frames are stepped until a success or failure arrives, and the test compares the local record,
// the server's copy, the claim on the token and the log. The dialog and castle doubles write into
// that same log, so the order of steps can be read from line positions. MyketPurchaseFlow starts
// one stage earlier, at the billing client.
constexpr const char* kProduct = "com.qemra.gildmere.coin_2";
// Has to match the amount the game server credits for kProduct, since the tests compare both the
// local record and the server's copy with it.
constexpr int kProductCoins = 2200;

// gildmere-store, started before the game server that asks it.
struct StoreStandIn {
  // Port 0 lets the system pick a free port, so the address is always built from store.port().
  servertest::ServerProcess store{GM_STORE_BINARY, {"--port", "0"}};

  // The address is fixed when the game server is launched, so the store has to exist before this
  // is called. The test_deployment entry is what lets the sandbox purchase through without a store
  // check.
  std::vector<std::string> ServerArgs() const {
    return {"--runtime-env", "store_verifier_url=http://127.0.0.1:" + std::to_string(store.port()) + "/v1",
            "--runtime-env", "test_deployment=true"};
  }
  // A purchase made at the store for the payload; its token.
  std::string Buy(const std::string& productId, const std::string& payload, const std::string& account = "") const {
    httplib::Client c("127.0.0.1", store.port());
    const auto res = c.Post("/v1/purchases",
                            json{{"product_id", productId}, {"developer_payload", payload}, {"account", account}}.dump(),
                            "application/json");
    // The result is tested before it is dereferenced, because it holds no response when the
    // connection fails. Throwing stops the test here, where an empty token would look like a
    // purchase failure of the client.
    if (!res || res->status != 200) throw std::runtime_error("the store refused the purchase");
    return json::parse(res->body)["token"].get<std::string>();
  }
  // The store account's purchases that are not consumed.
  json Owned(const std::string& account) const {
    httplib::Client c("127.0.0.1", store.port());
    // The account goes into the query unescaped, so it may hold only characters that are valid in
    // a URL, as "phone-1" does.
    const auto res = c.Get("/v1/purchases?account=" + account);
    if (!res || res->status != 200) throw std::runtime_error("the store did not list the purchases");
    return json::parse(res->body)["purchases"];
  }
  std::string StoreUrl() const { return "http://127.0.0.1:" + std::to_string(store.port()) + "/v1"; }
};

// Every step the player would see, written into the log so its order shows beside the sync's.
class LoggingDialogs : public testing_support::RecordingDialogs {
 public:
  void ShowDialog(DialogType type, std::any data, DialogType close) override {
    // Logged before the call is passed on, so the line stands ahead of anything the recording base
    // writes. Other dialog types are recorded without a line.
    if (type == DialogType::LoadingDlg) engine::Debug::Log("[test] loading shown");
    RecordingDialogs::ShowDialog(type, std::move(data), close);
  }
  void CloseDialog(DialogType type, bool anim, bool back) override {
    if (type == DialogType::LoadingDlg) engine::Debug::Log("[test] loading closed");
    RecordingDialogs::CloseDialog(type, anim, back);
  }
};

// Stands in for the castle screen. The refresh after a credit leaves a log line that the order
// check can find; the other calls do nothing.
class LoggingCastle : public game::CastleScreen {
 public:
  int refreshes = 0;
  void HideAllBtn() override {}
  void HideTaskAndEnterGameBtn() override {}
  void CancelMaskCastleUI() override {}
  void ShowMask() override {}
  void HideMask() override {}
  void CustomRefreshUI() override {
    ++refreshes;
    engine::Debug::Log("[test] display refresh");
  }
  void TearDownScreen() override {}
};

// The base order matters: StoreStandIn is built first, so its store has a port when ServerArgs()
// is evaluated for the sync fixture. It is also destroyed last, so the store outlives the game
// server that asks it.
class PurchaseFlow : protected StoreStandIn, public testing_support::StorageSyncFixture {
 protected:
  PurchaseFlow() : StorageSyncFixture(ServerArgs()) {}
  ~PurchaseFlow() override {
    // The events and the provider are static and outlive the fixture, while their callbacks
    // capture it, so they are detached here.
    AbstractStore::OnPurchaseSuccess.Remove(successToken);
    AbstractStore::OnPurchaseFailure.Remove(failureToken);
    game::CastleScreen::SetProvider({});
  }

  void SetUp() override {
    StorageSyncFixture::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so the failure has to be
    // checked before going on.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(store.running()) << store.output();
    game::DialogOpener::SetProvider([this] { return &loggingDialogs; });
    game::CastleScreen::SetProvider([this] { return &castle; });
    StartSync();
    // The first push of the new user has to be finished before a purchase starts, or its log lines
    // and record changes would mix with those of the test.
    ASSERT_TRUE(StepUntilLogged("Reason: Initial data push for new user"));
    ASSERT_TRUE(StepUntilWithIo([this] { return !sync->IsSyncing(); }));
    successToken = AbstractStore::OnPurchaseSuccess.Add([this](const PurchaseSuccessContent& c) {
      engine::Debug::Log("[test] success " + c.ProductId);
      successes.push_back(c);
    });
    failureToken = AbstractStore::OnPurchaseFailure.Add([this](const PurchaseFailureContent& c) {
      engine::Debug::Log("[test] failure " + c.Error);
      purchaseFailures.push_back(c);
    });
    myket = &engine::GameObject::Create("Purchaser").AddComponent<game::MyketStore>();
    myket->Initialize({});
    // Without a store address the billing client answers in a later frame; let it, so it stays
    // out of the tests' logs.
    ASSERT_TRUE(StepUntilWithIo([this] { return log.Contains("Myket billing not supported"); }));
    // Cleared as the last part of the setup, so line positions and event counts in a test start
    // from nothing.
    log.Clear();
    analytics::Recorder::Main().Clear();
  }

  // Passed to Buy as the developer payload, which ties the store's purchase to the player who is
  // logged in.
  std::string Username() const { return manager->session->Username(); }
  bool Outcome() {
    // True for a success as well as a failure, so the caller checks which one came. Earlier
    // results count too: a test that waits for a second purchase empties the filled list first, or
    // this would return at once.
    return StepUntilWithIo([this] { return successes.size() + purchaseFailures.size() > 0; });
  }
  // Where the first line holding the text is, from `from` on; -1 when none.
  int LineOf(const std::string& text, int from = 0) const {
    const auto lines = log.Lines();
    // Lets the result of one search be the start of the next: a missing first line gives -1, and
    // the search that builds on it gives -1 as well instead of indexing out of range.
    if (from < 0) return -1;
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
      if (lines[i].message.find(text) != std::string::npos) return i;
    }
    return -1;
  }
  std::vector<analytics::Event> Events(const std::string& name) const {
    std::vector<analytics::Event> out;
    for (const auto& e : analytics::Recorder::Main().Events()) {
      if (e.name == name) out.push_back(e);
    }
    return out;
  }

  LoggingDialogs loggingDialogs;
  LoggingCastle castle;
  // Not owned here; it points to the component on the "Purchaser" object and is null until SetUp
  // has created it.
  game::MyketStore* myket = nullptr;
  std::vector<PurchaseSuccessContent> successes;
  std::vector<PurchaseFailureContent> purchaseFailures;
  int successToken = 0;
  int failureToken = 0;
};

TEST_F(PurchaseFlow, ValidatedPurchaseRunsItsStepsInOrderAndTheCreditComesFromTheServer) {
  const int coinsBefore = record().coin;
  const std::string token = Buy(kProduct, Username());
  myket->ProceedPurchase(kProduct, token);
  // No frame has run yet, so the claim on the token is made within the ProceedPurchase call
  // itself.
  EXPECT_TRUE(AbstractStore::IsPurchaseProcessed(kProduct, token));
  ASSERT_TRUE(Outcome());
  // The extra second gives a repeated credit or event time to show before the counts are compared.
  Settle(1.0f);

  const std::vector<std::string> steps = {
      "\"reason\":\"Pre-validate purchase sync\"",
      "Calling validate_purchase_rpc with: {\"transactionId\":\"***\",\"productId\":\"" + std::string(kProduct) +
          "\",\"store\":5}",
      "[test] loading shown",
      "\"reason\":\"Pre-acknowledge purchase sync\"",
      "Calling acknowledge_purchases_rpc with: {\"transaction_ids\":\"***\"}",
      "\"reason\":\"Post-acknowledge purchase sync\"",
      "fetch_user_data_rpc",
      "[test] display refresh",
      "[test] loading closed",
      "[test] success " + std::string(kProduct),
  };
  int at = 0;
  for (const std::string& step : steps) {
    const int found = LineOf(step, at);
    EXPECT_GE(found, 0) << "missing or out of order: " << step;
    if (found >= 0) at = found + 1;
  }
  EXPECT_FALSE(log.Contains("\"transactionId\":\"" + token)) << "the call layer masks the token";
  ASSERT_EQ(successes.size(), 1u);
  EXPECT_EQ(successes[0].TransactionId, token);
  EXPECT_EQ(successes[0].Store, 5);
  EXPECT_TRUE(purchaseFailures.empty());
  // The claim lasts as long as the purchase is being processed and is released after the success.
  EXPECT_FALSE(AbstractStore::IsPurchaseProcessed(kProduct, token));
  EXPECT_EQ(record().coin, coinsBefore + kProductCoins);
  EXPECT_EQ(ServerCopy()["data"]["coin"], coinsBefore + kProductCoins) << "credited once, on the server";
  EXPECT_EQ(Events("purchase_validation_success").size(), 1u);
  ASSERT_EQ(Events("purchase_revenue").size(), 1u);
  EXPECT_EQ(Events("purchase_revenue")[0].attributes["currency"], "Toman");
}

TEST_F(PurchaseFlow, APushAnsweredWithPendingPurchasesAcknowledgesAndPullsWithinIt) {
  const int coinsBefore = record().coin;
  const std::string token = Buy(kProduct, Username());
  myket->ProceedPurchase(kProduct, token);
  ASSERT_TRUE(Outcome());
  const int preAck = LineOf("\"reason\":\"Pre-acknowledge purchase sync\"");
  const int blocked = LineOf("pending purchases need acknowledgment", preAck);
  const int postAck = LineOf("\"reason\":\"Post-acknowledge purchase sync\"", preAck);
  // A missing pre-acknowledge line also ends up here, since the search for the blocked line then
  // returns -1.
  ASSERT_GE(blocked, 0);
  // Also fails when the post-acknowledge line is missing, because -1 is not above a found
  // position.
  EXPECT_LT(blocked, postAck) << "the code-10 answer was handled within the pre-acknowledge push";
  EXPECT_GE(LineOf("Acknowledged 1 pending purchases", blocked), 0);
  EXPECT_EQ(record().coin, coinsBefore + kProductCoins);
}

TEST_F(PurchaseFlow, AFailingAcknowledgementChangesNothing) {
  // Only the acknowledgement is made to fail. Validation still goes through, and that is where the
  // server credits the coins.
  server.process().SetFaults({{"rpc_error_codes", {{"acknowledge_purchases_rpc", 2}}}});
  const int coinsBefore = record().coin;
  const std::string token = Buy(kProduct, Username());
  myket->ProceedPurchase(kProduct, token);
  ASSERT_TRUE(Outcome());
  ASSERT_EQ(successes.size(), 1u) << "the server credited it: the delivery still ends in success";
  EXPECT_FALSE(AbstractStore::IsPurchaseProcessed(kProduct, token));
  EXPECT_EQ(ServerCopy()["data"]["coin"], coinsBefore + kProductCoins);
  EXPECT_EQ(record().coin, coinsBefore + kProductCoins);
}

TEST_F(PurchaseFlow, AFailedPullAfterTheCreditIsOwedAndMadeBeforeTheNextPush) {
  // The credit is made on the server, but the pull that would bring it to the client fails, so the
  // two records differ until the owed pull is made.
  server.process().SetFaults({{"rpc_error_codes", {{"fetch_user_data_rpc", 2}}}});
  const int coinsBefore = record().coin;
  const std::string token = Buy(kProduct, Username());
  myket->ProceedPurchase(kProduct, token);
  ASSERT_TRUE(Outcome());
  ASSERT_EQ(successes.size(), 1u);
  EXPECT_TRUE(sync->OwesFullPull());
  EXPECT_EQ(record().coin, coinsBefore) << "the client never credits by itself";

  // An empty object lifts the fault, so the owed pull can succeed.
  server.process().SetFaults(json::object());
  log.Clear();
  record().level += 1;
  records().TrackChange("level");
  // A tracked and saved change starts a new push, and the owed pull has to come before it.
  records().Save(true);
  ASSERT_TRUE(StepUntilLogged("A full pull is owed"));
  ASSERT_TRUE(StepUntilWithIo([this] { return !sync->IsSyncing() && !sync->OwesFullPull(); }));
  Settle(1.0f);
  EXPECT_EQ(record().coin, coinsBefore + kProductCoins);
  EXPECT_EQ(ServerCopy()["data"]["coin"], coinsBefore + kProductCoins);
}

TEST_F(PurchaseFlow, TheSandboxSendsStoreFourAndATestDeploymentCreditsItsProductOnce) {
  auto& sandbox = engine::GameObject::Create("Sandbox").AddComponent<game::SandBoxStore>();
  sandbox.Initialize({});
  const int coinsBefore = record().coin;
  sandbox.MakePurchase("anything", {}, {});
  ASSERT_TRUE(Outcome());
  Settle(1.0f);
  // The sandbox puts its own product in place of the requested "anything", and the logged call
  // shows it together with store 4.
  EXPECT_GE(LineOf("\"productId\":\"com.qemra.gildmere.coin_7\",\"store\":4}"), 0);
  ASSERT_EQ(successes.size(), 1u) << "accepted without a store check: the test server runs with test_deployment";
  // The amount is taken from the first credit, so the test does not depend on the price list. The
  // second purchase with the same token then has to leave the total unchanged.
  const int coin7 = record().coin - coinsBefore;
  EXPECT_GT(coin7, 0);
  EXPECT_EQ(ServerCopy()["data"]["coin"], coinsBefore + coin7);
  // The fixed token credits once.
  successes.clear();
  sandbox.MakePurchase("anything", {}, {});
  ASSERT_TRUE(Outcome());
  Settle(1.0f);
  EXPECT_EQ(record().coin, coinsBefore + coin7);
}

// The Myket back-end on the local billing client, against the store stand-in.
class MyketPurchaseFlow : public PurchaseFlow {
 protected:
  static constexpr const char* kAccount = "phone-1";
  static constexpr const char* kCoin3 = "com.qemra.gildmere.coin_3";
  static constexpr int kCoin3Coins = 4500;

  void SetUp() override {
    // The base setup initializes the store component before an address is set. The address follows
    // below, so the Initialize call in Start() is the one that finds it.
    PurchaseFlow::SetUp();
    if (HasFatalFailure()) return;
    engine::Settings::SetFlag(billing::BillingClient::kStoreUrlSetting, StoreUrl());
    engine::Settings::SetFlag(billing::BillingClient::kAccountSetting, kAccount);
  }
  void Start() {
    myket->Initialize({});
    // On a second start the component is already initialized, so the inventory line is what is
    // waited for. The log has to be cleared before such a start, or the old line would end the
    // wait at once.
    ASSERT_TRUE(StepUntilWithIo([this] { return myket->IsInitialized() && LineOf("queryInventorySucceededEvent") >= 0; }));
  }
};

TEST_F(MyketPurchaseFlow, ABoughtProductIsValidatedCreditedAndNoLongerOwned) {
  Start();
  EXPECT_TRUE(myket->IsAvailableProduct("com.qemra.gildmere.bank_6")) << "the store reported the queried product";
  const int coinsBefore = record().coin;
  int failed = 0;
  myket->MakePurchase(kCoin3, {}, [&] { ++failed; });
  ASSERT_TRUE(Outcome());
  Settle(1.0f);
  EXPECT_EQ(failed, 0);
  // Used as the start of the next two searches, so validation and success have to come after the
  // purchase line.
  const int bought = LineOf(std::string("Myket purchase succeeded: ") + kCoin3);
  EXPECT_GE(bought, 0);
  EXPECT_GE(LineOf("Calling validate_purchase_rpc", bought), 0);
  EXPECT_GE(LineOf("[test] success " + std::string(kCoin3), bought), 0);
  ASSERT_EQ(successes.size(), 1u);
  for (const auto& line : log.Lines()) {
    // The token is looked for just in the lines of the store component and the billing client;
    // other lines are skipped.
    if (line.message.find("Myket") == std::string::npos && line.message.find("[BillingClient]") == std::string::npos) continue;
    EXPECT_EQ(line.message.find(successes[0].TransactionId), std::string::npos) << "names the token: " << line.message;
  }
  EXPECT_EQ(record().coin, coinsBefore + kCoin3Coins);
  EXPECT_TRUE(Owned(kAccount).empty()) << "the server consumed it";
  ASSERT_EQ(Events("iap_myket_purchase_success").size(), 1u);
}

TEST_F(MyketPurchaseFlow, ACancelledOrFailedSheetFailsAndCreditsNothing) {
  Start();
  const int coinsBefore = record().coin;
  for (const char* answer : {"cancel", "fail"}) {
    engine::Settings::SetFlag(billing::BillingClient::kPurchaseAnswerSetting, answer);
    int failed = 0;
    myket->MakePurchase(kCoin3, {}, [&] { ++failed; });
    // Waits for the callback given to MakePurchase, not for Outcome(), because the sheet ends
    // before there is a token to validate.
    ASSERT_TRUE(StepUntilWithIo([&] { return failed > 0; })) << answer;
    EXPECT_EQ(failed, 1) << answer;
  }
  Settle(1.0f);
  EXPECT_TRUE(log.Contains("Myket purchase failed: the player cancelled the purchase"));
  EXPECT_TRUE(log.Contains("Myket purchase failed: the payment failed"));
  EXPECT_TRUE(successes.empty());
  EXPECT_FALSE(log.Contains("validate_purchase_rpc"));
  EXPECT_EQ(record().coin, coinsBefore);
  EXPECT_TRUE(Owned(kAccount).empty());
}

TEST_F(MyketPurchaseFlow, APurchaseNobodyValidatedIsProceededAtTheNextStartAndCreditedOnce) {
  const int coinsBefore = record().coin;
  // The returned token is dropped on purpose: the purchase stays unconsumed on the account, and
  // the inventory query at the start has to find it.
  Buy(kCoin3, Username(), kAccount);
  Start();
  ASSERT_TRUE(Outcome());
  Settle(1.0f);
  ASSERT_EQ(successes.size(), 1u);
  EXPECT_EQ(record().coin, coinsBefore + kCoin3Coins);
  // Started again: the store lists nothing owned, so nothing more is proceeded.
  log.Clear();
  Start();
  Settle(1.0f);
  // The list was not emptied after the first start, so a size of one means that the second start
  // added nothing.
  EXPECT_EQ(successes.size(), 1u);
  EXPECT_FALSE(log.Contains("validate_purchase_rpc"));
  EXPECT_EQ(record().coin, coinsBefore + kCoin3Coins);
}

TEST_F(PurchaseFlow, ARefusalWithoutAnErrorIsCodeZeroUnknownError) {
  // The call itself succeeds, but its answer refuses without giving a reason, so the client has to
  // fill in code 0 and "Unknown error".
  server.process().SetFaults({{"rpc_payloads", {{"validate_purchase_rpc", R"({"success":false})"}}}});
  const std::string token = Buy(kProduct, Username());
  myket->ProceedPurchase(kProduct, token);
  ASSERT_TRUE(Outcome());
  ASSERT_EQ(purchaseFailures.size(), 1u);
  EXPECT_EQ(purchaseFailures[0].ErrorCode, 0);
  EXPECT_EQ(purchaseFailures[0].Error, "Unknown error");
  const auto failed = Events("purchase_validation_failed");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].attributes.at("error_code"), "0");
  EXPECT_EQ(failed[0].attributes.at("reason"), "validation_failed");
  EXPECT_FALSE(AbstractStore::IsPurchaseProcessed(kProduct, token));
  EXPECT_TRUE(successes.empty());
}

TEST_F(PurchaseFlow, AnEmptyTokenFailsWithoutACallAndLeavesTheClaimsAlone) {
  // A claim on another token of the same product shows that the failure does not release claims by
  // product.
  AbstractStore::MarkPurchaseAsProcessed(kProduct, "held-elsewhere");
  myket->ProceedPurchase(kProduct, "");
  Settle(0.5f);
  ASSERT_EQ(purchaseFailures.size(), 1u);
  EXPECT_FALSE(log.Contains("validate_purchase_rpc"));
  EXPECT_FALSE(log.Contains("Pre-validate purchase sync"));
  EXPECT_TRUE(AbstractStore::IsPurchaseProcessed(kProduct, "held-elsewhere"));
  EXPECT_FALSE(AbstractStore::IsPurchaseProcessed(kProduct, ""));
  // The claims are static, so this one would otherwise carry over into later tests of the same
  // process.
  AbstractStore::RemovePurchaseFromProcessed(kProduct, "held-elsewhere");
}

TEST_F(PurchaseFlow, ASecondProceedDuringValidationLeavesNoTrace) {
  // The delay of 1.5 seconds keeps the validation open, so the second call meets a claim that is
  // still held.
  server.process().SetFaults({{"delay_ms", {{"rpc:validate_purchase_rpc", 1500}}}});
  const std::string token = Buy(kProduct, Username());
  myket->ProceedPurchase(kProduct, token);
  ASSERT_TRUE(StepUntilLogged("Calling validate_purchase_rpc"));
  const std::size_t linesBefore = log.Count();
  const std::size_t eventsBefore = analytics::Recorder::Main().Events().size();
  myket->ProceedPurchase(kProduct, token);
  // Compared with no frame in between, so a new line could come only from the second call and not
  // from the sync.
  EXPECT_EQ(log.Count(), linesBefore);
  EXPECT_EQ(analytics::Recorder::Main().Events().size(), eventsBefore);
  ASSERT_TRUE(Outcome());
  Settle(1.0f);
  EXPECT_EQ(successes.size(), 1u);
  EXPECT_TRUE(purchaseFailures.empty());
  EXPECT_EQ(log.CountContaining("Calling validate_purchase_rpc"), 1u);
}

TEST_F(PurchaseFlow, OfflineFailsAndReleasesTheClaimSoARetryValidates) {
  const std::string token = Buy(kProduct, Username());
  // The token was bought directly at the store beforehand, so going offline affects just the
  // game's own calls.
  manager->UpdateOnlineState(false);
  myket->ProceedPurchase(kProduct, token);
  ASSERT_TRUE(Outcome());
  ASSERT_EQ(purchaseFailures.size(), 1u);
  EXPECT_EQ(purchaseFailures[0].Error, "NakamaManager not available or not authenticated");
  EXPECT_FALSE(AbstractStore::IsPurchaseProcessed(kProduct, token));
  EXPECT_FALSE(log.Contains("validate_purchase_rpc"));

  manager->UpdateOnlineState(true);
  // Coming back online may start a sync of its own, and the retry waits until none is running.
  ASSERT_TRUE(StepUntilWithIo([this] { return !sync->IsSyncing(); }));
  purchaseFailures.clear();
  myket->ProceedPurchase(kProduct, token);
  ASSERT_TRUE(Outcome());
  EXPECT_EQ(successes.size(), 1u);
  EXPECT_TRUE(purchaseFailures.empty());
}

TEST_F(PurchaseFlow, AThrowingSubscriberReleasesTheClaimAndRaisesTheFailure) {
  const int thrower = AbstractStore::OnPurchaseSuccess.Add(
      [](const PurchaseSuccessContent&) { throw std::runtime_error("the shop's overlay broke"); });
  const std::string token = Buy(kProduct, Username());
  myket->ProceedPurchase(kProduct, token);
  const bool done = Outcome();
  // Removed before the ASSERT below can leave the test. The event is static, and a subscriber left
  // behind would go on throwing in later tests.
  AbstractStore::OnPurchaseSuccess.Remove(thrower);
  ASSERT_TRUE(done);
  // The fixture's own subscriber may already have recorded a success, which is enough for
  // Outcome(), so the failure raised after the throw is waited for separately.
  ASSERT_TRUE(StepUntilWithIo([this] { return !purchaseFailures.empty(); }));
  EXPECT_NE(purchaseFailures[0].Error.find("the shop's overlay broke"), std::string::npos);
  EXPECT_FALSE(AbstractStore::IsPurchaseProcessed(kProduct, token));
  const auto failed = Events("purchase_validation_failed");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].attributes.at("reason"), "exception");
}

}  // namespace

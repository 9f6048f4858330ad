// The analytics facade: the event names, the token table and the routing of each form to the
// analytics service and, for mapped names, the attribution service.
#include "analytics/AnalyticsEvents.h"

#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <limits>
#include <locale>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "analytics/AttributionClient.h"
#include "analytics/AttributionRecorder.h"
#include "analytics/Recorder.h"
#include "support/LogCapture.h"
#include "support/ScopedDataDir.h"

namespace {

using analytics::AttributionEvent;
using analytics::AttributionRecorder;
using analytics::Event;
using analytics::EventKind;
using analytics::Recorder;
using game::AnalyticsEvents;
using Parameters = std::vector<std::pair<std::string, std::string>>;

// The recorders are shared by the whole process, so they are emptied both before and after each
// test; otherwise the exact counts below would include another test's events. Tests that install
// no client of their own find their events in these recorders.
class AnalyticsEventsTest : public ::testing::Test {
 protected:
  AnalyticsEventsTest() {
    Recorder::Main().Clear();
    AttributionRecorder::Main().Clear();
  }
  // Tests install pointers to clients that live on their own stack. Those are already destroyed
  // when this runs, so the pointers have to be taken out here before another test sends anything.
  ~AnalyticsEventsTest() override {
    analytics::AttributionClient::Install(nullptr);
    analytics::AnalyticsClient::Install(nullptr);
    Recorder::Main().Clear();
    AttributionRecorder::Main().Clear();
  }

  static std::vector<Event> Sent() { return Recorder::Main().Events(); }
  static std::vector<AttributionEvent> Tracked() { return AttributionRecorder::Main().Events(); }
  // Uses at(), so a name without a token throws and fails the test instead of comparing against an
  // empty string.
  static std::string TokenOf(const std::string& name) { return AnalyticsEvents::AdTraceTokens().at(name); }

  // Both members are built before the constructor's body and destroyed after the destructor's, so
  // log lines are captured through the whole test.
  testing_support::ScopedDataDir data;
  testing_support::LogCapture log;
};

TEST_F(AnalyticsEventsTest, TheShippedTableHasADistinctSixCharacterTokenForEveryNameAndTheFourWithoutAConstant) {
  const auto& table = AnalyticsEvents::AdTraceTokens();
  EXPECT_EQ(table.size(), 78u);
  // A set keeps one copy of equal tokens, so two events sharing a token would make it smaller than
  // the table. The size of 78 has to change along with the table.
  std::set<std::string> tokens;
  for (const auto& [name, token] : table) {
    EXPECT_EQ(token.size(), 6u) << name;
    EXPECT_EQ(token.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos) << name;
    tokens.insert(token);
  }
  EXPECT_EQ(tokens.size(), table.size()) << "one token per event";
  for (const std::string_view name :
       {AnalyticsEvents::StartLevel, AnalyticsEvents::BuyItem, AnalyticsEvents::OpenTaskAndRole,
        AnalyticsEvents::IapPurchaseSuccessException, AnalyticsEvents::PurchaseRevenue, AnalyticsEvents::HotFixFinish}) {
    EXPECT_TRUE(table.contains(name)) << name;
  }
  // The prefix alone is not an event name: SendPrefixedEvent joins an item id to it, so it has no
  // entry to look up.
  EXPECT_FALSE(table.contains(AnalyticsEvents::IapShopItemIdPrefix));
  // These strings are what is sent, and they differ from what the constants' names suggest. Lookup
  // is exact, so respelling one here and in the facade without the table would lose its token.
  EXPECT_EQ(AnalyticsEvents::BuyItem, "butItem");
  EXPECT_EQ(AnalyticsEvents::OpenTaskAndRole, "open_TaskAndRole");
  EXPECT_EQ(AnalyticsEvents::IapPurchaseSuccessException, "iap_purchase_Success_exception");
  EXPECT_EQ(AnalyticsEvents::IapShopItemIdPrefix, "iap_shop_item_id:");
}

// Sends one event in each form, then checks the same four by index in both recorders, which relies
// on both keeping the order of sending.
TEST_F(AnalyticsEventsTest, EachFormReachesTheAnalyticsServiceAndMappedNamesTheAttributionServiceWithTheirParameters) {
  AnalyticsEvents::SendEvent(AnalyticsEvents::GameLoaded);
  AnalyticsEvents::SendEvent(AnalyticsEvents::ShopOpenFailed, {{"from", "castle"}, {"reason", "offline"}});
  AnalyticsEvents::SendEvent(AnalyticsEvents::StartLevel, 12.0f);
  // A count travels under two names: the analytics service gets it as the attribute "__ct__", the
  // attribution service as a parameter "value".
  AnalyticsEvents::SendEvent(AnalyticsEvents::NoLifeLevelCalculate, {{"NoLifeLevel", "7"}}, 7);

  const std::vector<Event> sent = Sent();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].name, "GameLoaded");
  EXPECT_TRUE(sent[0].attributes.empty());
  // The value is optional, and absent is not the same as 0: only the form with a float sets it.
  EXPECT_FALSE(sent[0].value);
  EXPECT_EQ(sent[1].attributes, (AnalyticsEvents::Attributes{{"from", "castle"}, {"reason", "offline"}}));
  EXPECT_EQ(sent[2].value, 12.0f);
  EXPECT_EQ(sent[3].attributes, (AnalyticsEvents::Attributes{{"NoLifeLevel", "7"}, {"__ct__", "7"}}));
  for (const Event& e : sent) EXPECT_EQ(e.kind, EventKind::Design);

  const std::vector<AttributionEvent> tracked = Tracked();
  ASSERT_EQ(tracked.size(), 4u);
  EXPECT_EQ(tracked[0].token, TokenOf("GameLoaded"));
  EXPECT_TRUE(tracked[0].valueParameters.empty());
  EXPECT_EQ(tracked[1].valueParameters, (Parameters{{"from", "castle"}, {"reason", "offline"}}));
  EXPECT_EQ(tracked[2].token, TokenOf("startLevel"));
  // Attribution parameters are text, so 12.0f arrives as "12", without a trailing ".0".
  EXPECT_EQ(tracked[2].valueParameters, (Parameters{{"value", "12"}}));
  // Parameters is a vector, so the order counts here: the caller's attributes come first and
  // "value" follows them.
  EXPECT_EQ(tracked[3].valueParameters, (Parameters{{"NoLifeLevel", "7"}, {"value", "7"}})) << "no count field";
  for (const AttributionEvent& e : tracked) EXPECT_FALSE(e.revenue);
}

// Zero is a real count, not a sign for "none". With an empty attribute map the count is the only
// field either service receives.
TEST_F(AnalyticsEventsTest, ACountOfZeroIsStillAdded) {
  AnalyticsEvents::SendEvent(AnalyticsEvents::UseItem, {}, 0);
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].attributes, (AnalyticsEvents::Attributes{{"__ct__", "0"}}));
  ASSERT_EQ(Tracked().size(), 1u);
  EXPECT_EQ(Tracked()[0].valueParameters, (Parameters{{"value", "0"}}));
}

// Pairs that differ only in case or in one letter show that lookup neither folds case nor corrects
// spelling: "startLevel" has a token, "StartLevel" has none.
TEST_F(AnalyticsEventsTest, NamesMatchLetterForLetter) {
  const struct {
    const char* name;
    bool mapped;
  } cases[] = {
      {"startLevel", true},           {"StartLevel", false},          {"iap_attempt_started", true},
      {"iap_purchase_failed", true},  {"iap_purchase_success", true}, {"iap_type", true},
      {"butItem", true},              {"BuyItem", false},             {"somethingElse", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both recorders are emptied for each name, so the sizes below count this one event.
    AttributionRecorder::Main().Clear();
    Recorder::Main().Clear();
    AnalyticsEvents::SendEvent(c.name);
    EXPECT_EQ(Sent().size(), 1u) << "every design event reaches the analytics service";
    EXPECT_EQ(Tracked().size(), c.mapped ? 1u : 0u);
  }
  // A revenue event without a token is treated differently: it logs a warning, as a later test
  // checks.
  EXPECT_EQ(log.Count(), 0u) << "an unmapped design event is not an error";
}

// Sends five events through the forms that bypass attribution. The first deliberately uses a name
// that has a token, so the empty attribution list is due to the form and not to a missing entry.
TEST_F(AnalyticsEventsTest, ShopResourceErrorAndPrefixedEventsReachTheAnalyticsServiceOnly) {
  AnalyticsEvents::SendShopEvent(AnalyticsEvents::IapPurchaseSuccessException,
                                 {{"PurchaseSuccessException", "Crash When Resume!"}});
  AnalyticsEvents::SendPrefixedEvent(AnalyticsEvents::IapShopItemIdPrefix, "com.qemra.gildmere.coin_3");
  AnalyticsEvents::SendResourceEvent(analytics::ResourceFlow::Sink, "coin", 900.0f, "booster", "bomb");
  AnalyticsEvents::SendErrorEvent(analytics::Severity::Critical, "err_failed_load_user_data");
  AnalyticsEvents::SendErrorEvent(analytics::Severity::Warning, "Guide_BombError", {{"Guide_BombError", "x"}});

  const std::vector<Event> sent = Sent();
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[0].name, "iap_purchase_Success_exception");
  // The shop form adds StoreType itself; the caller passed only the exception field.
  EXPECT_EQ(sent[0].attributes,
            (AnalyticsEvents::Attributes{{"PurchaseSuccessException", "Crash When Resume!"}, {"StoreType", "Myket"}}));
  EXPECT_EQ(sent[1].name, "iap_shop_item_id:com.qemra.gildmere.coin_3");
  EXPECT_EQ(sent[2].kind, EventKind::Resource);
  EXPECT_EQ(sent[2].name, "coin");
  EXPECT_EQ(sent[2].value, 900.0f);
  // The flow has no field of its own in the recorded event: it is written as text among the
  // attributes, while the amount goes into the value.
  EXPECT_EQ(sent[2].attributes.at("flow"), "Sink");
  EXPECT_EQ(sent[3].kind, EventKind::Error);
  EXPECT_EQ(sent[3].severity, analytics::Severity::Critical);
  EXPECT_TRUE(sent[3].attributes.empty());
  EXPECT_EQ(sent[4].attributes.at("Guide_BombError"), "x");
  EXPECT_TRUE(Tracked().empty()) << "the shop event's name is mapped, yet it never reaches attribution";
  EXPECT_EQ(log.Count(), 0u);

  // The counter-check: the same name sent as a plain event does reach attribution, which proves
  // that it is mapped.
  AnalyticsEvents::SendEvent(AnalyticsEvents::IapPurchaseSuccessException);
  EXPECT_EQ(Tracked().size(), 1u) << "as a plain event it does";
}

// One call produces two different records: the design event has the name and the attributes, while
// the amount, currency and transaction id go to attribution alone.
TEST_F(AnalyticsEventsTest, ARevenueEventIsAPlainDesignEventAndAnAttributionRevenueEvent) {
  AnalyticsEvents::SendRevenueEvent(AnalyticsEvents::PurchaseRevenue, 49000.0, "IRR", "tx-1",
                                    {{"productId", "coin_1"}});
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].name, "purchase_revenue");
  EXPECT_EQ(Sent()[0].attributes, (AnalyticsEvents::Attributes{{"productId", "coin_1"}}));
  EXPECT_FALSE(Sent()[0].value) << "the revenue is not part of the design event";
  ASSERT_EQ(Tracked().size(), 1u);
  const AttributionEvent revenue = Tracked()[0];
  EXPECT_EQ(revenue.token, TokenOf("purchase_revenue"));
  // Stops the test here if the revenue is absent, since the next lines dereference it.
  ASSERT_TRUE(revenue.revenue);
  EXPECT_EQ(revenue.revenue->amount, 49000.0);
  EXPECT_EQ(revenue.revenue->currency, "IRR");
  EXPECT_EQ(revenue.transactionId, "tx-1");
  EXPECT_EQ(revenue.valueParameters, (Parameters{{"productId", "coin_1"}}));
}

// Notes how many log lines there were when each event reached it.
class NotingClient final : public analytics::AnalyticsClient {
 public:
  // Keeps a reference to the fixture's log, so the client must not outlive the test that made it.
  explicit NotingClient(const testing_support::LogCapture& log) : log_(log) {}
  bool IsInitialized() const override { return true; }
  void Initialize() override {}
  // Discards the event and notes only the log's length, which is enough to tell whether sending or
  // logging came first.
  void Send(Event) override { linesAtSend.push_back(log_.Count()); }
  std::vector<std::size_t> linesAtSend;

 private:
  const testing_support::LogCapture& log_;
};

TEST_F(AnalyticsEventsTest, AnUnmappedRevenueEventGoesOutAsADesignEventThenIsLogged) {
  NotingClient noting(log);
  analytics::AnalyticsClient::Install(&noting);
  AnalyticsEvents::SendRevenueEvent("coin_pack_revenue", 1.5, "USD", "tx-2");
  analytics::AnalyticsClient::Install(nullptr);
  // One entry of 0 means one event, sent while the log was still empty. Had the warning been
  // written first, the entry would be 1.
  EXPECT_EQ(noting.linesAtSend, std::vector<std::size_t>{0u}) << "the design event first";
  EXPECT_TRUE(Tracked().empty());
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].type, engine::LogType::Warning);
  EXPECT_EQ(lines[0].message, "[AdTrace] No token mapping found for revenue event: coin_pack_revenue");
}

class ThrowingAttribution final : public analytics::AttributionClient {
 public:
  // The text of this exception appears at the end of every log line expected in the next test.
  void TrackEvent(const AttributionEvent&) override { throw std::runtime_error("client not started"); }
};

// Each form has its own suffix in the log line, so a failure can be traced to the call that caused
// it. Plain forms log a warning, but a lost revenue event is logged as an error.
TEST_F(AnalyticsEventsTest, AFailingAttributionClientIsOnlyLoggedWithTheFormsSuffix) {
  ThrowingAttribution failing;
  analytics::AttributionClient::Install(&failing);
  const struct {
    std::function<void()> send;
    const char* line;
    engine::LogType type;
  } cases[] = {
      {[] { AnalyticsEvents::SendEvent("winLevel"); }, "[AdTrace] Failed to track event winLevel: client not started",
       engine::LogType::Warning},
      {[] { AnalyticsEvents::SendEvent("winLevel", {{"a", "b"}}); },
       "[AdTrace] Failed to track event winLevel with attributes: client not started", engine::LogType::Warning},
      {[] { AnalyticsEvents::SendEvent("winLevel", 3.0f); },
       "[AdTrace] Failed to track event winLevel with value: client not started", engine::LogType::Warning},
      {[] { AnalyticsEvents::SendEvent("winLevel", {}, 3); },
       "[AdTrace] Failed to track event winLevel with attributes and value: client not started",
       engine::LogType::Warning},
      {[] { AnalyticsEvents::SendRevenueEvent("purchase_revenue", 1.0, "IRR", "t"); },
       "[AdTrace] Failed to track revenue event purchase_revenue: client not started", engine::LogType::Error},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Log and recorder are emptied for each case, so exactly one line and one event must come from
    // this call.
    log.Clear();
    Recorder::Main().Clear();
    // The exception must end inside the facade: a failing attribution client may not disturb the
    // code that reports the event.
    EXPECT_NO_THROW(c.send());
    EXPECT_EQ(Sent().size(), 1u) << "the analytics service still has it";
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, c.line);
    EXPECT_EQ(lines[0].type, c.type);
  }
}

// Shortest means no digit beyond what identifies the float: 0.1f is written "0.1", although its
// exact value is slightly more than 0.1.
TEST_F(AnalyticsEventsTest, AFloatValueIsWrittenWithAPointAndTheShortestTextThatReadsBack) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{12.0f, "12"}, {0.0f, "0"}, {1.5f, "1.5"}, {-3.25f, "-3.25"}, {0.1f, "0.1"}, {123456.79f, "123456.79"}};
  for (const auto& c : cases) EXPECT_EQ(AnalyticsEvents::ValueText(c.value), c.text);
  // The inputs include a fraction without a finite binary form, a value near the top of the range
  // and the smallest positive float.
  for (const float f : {0.1f, 1.0f / 3.0f, 3.4e38f, 1e-7f, std::numeric_limits<float>::denorm_min()}) {
    const std::string text = AnalyticsEvents::ValueText(f);
    float back = 0.0f;
    // from_chars ignores the locale and leaves the result untouched on failure. As no input is 0,
    // text that can't be read leaves 0 and fails the comparison.
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(back, f) << text;
  }
  // Where the device's number format has a comma, the text still has a point.
  struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The locale takes ownership of the facet and deletes it, so there is no delete here. The
  // previous global locale is kept to be put back.
  const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  // A stream takes the global locale when it is constructed, so it has to be created after the
  // change.
  std::ostringstream streamed;
  streamed << 1.5f;
  // Without this check the next one could pass merely because the comma had never taken effect.
  EXPECT_EQ(streamed.str(), "1,5") << "the comma format is in force";
  EXPECT_EQ(AnalyticsEvents::ValueText(1.5f), "1.5");
  // The global locale belongs to the whole process. The checks above are EXPECTs, which don't
  // leave the function when they fail, so this line is still reached.
  std::locale::global(before);
}

}  // namespace

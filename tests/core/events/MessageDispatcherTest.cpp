// The event bus: chains as they stood at the start of a send, handler equality, dead owners.
#include "core/events/MessageDispatcher.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/app/Singleton.h"
#include "engine/objects/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using game::MessageDispatcher;
using game::MessageDispatcherType;
using game::MessageHandler;

using Journal = std::vector<std::string>;

// A scene subscriber that records what it gets and can run a step inside its handler.
class Listener : public engine::Component {
 public:
  Listener(Journal& journal, std::string name) : journal(journal), name(std::move(name)) {}

  void OnMessage(MessageDispatcherType type, const std::any& arg) {
    std::string line = name + ":" + std::to_string(static_cast<unsigned>(type));
    // The pointer form of any_cast yields null unless the argument holds exactly a bool. A send
    // without an argument therefore records "a:6", and one with true records "a:6:true".
    if (const bool* flag = std::any_cast<bool>(&arg)) line += *flag ? ":true" : ":false";
    journal.push_back(line);
    // Runs after the entry is written, so whatever the step causes, be it a nested send or an
    // exception, comes later in the journal than this call.
    if (inside) inside();
  }
  // Has the same signature as OnMessage but leaves a different entry, so the journal shows which
  // of the two methods a handler was bound to.
  void OnOther(MessageDispatcherType, const std::any&) { journal.push_back(name + ":other"); }

  Journal& journal;
  std::string name;
  std::function<void()> inside;
};

// A plain single instance as a subscriber.
struct Activities : game::Singleton<Activities> {
  void OnMessage(MessageDispatcherType, const std::any&) { ++calls; }
  // Lives as long as the process, so tests compare it with an earlier reading and not with zero.
  int calls = 0;
};

class MessageDispatcherTest : public testing_support::EngineFixture {
 protected:
  // Every listener sits on a game object of its own, so a test can destroy one owner and leave the
  // others alive.
  Listener& Make(const std::string& name) {
    return engine::GameObject::Create(name).AddComponent<Listener>(journal, name);
  }
  // Builds a new handler on each call. Unregistering through it works only because handlers
  // compare by target and method.
  static MessageHandler H(Listener& l) { return MessageHandler(&l, &Listener::OnMessage); }

  static constexpr MessageDispatcherType kType = MessageDispatcherType::PlayerCanPlay;
  MessageDispatcher bus;  // a private bus per test; the game reaches the shared one
  Journal journal;
};

TEST_F(MessageDispatcherTest, SendCallsHandlersInRegistrationOrderWithTheArgument) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  bus.RegisterMessageHandler(kType, H(a));
  bus.RegisterMessageHandler(kType, H(b));
  // This registration on another type must stay silent; a chain mixed up between types would add
  // "a:other" to the journal.
  bus.RegisterMessageHandler(MessageDispatcherType::GameEnd, MessageHandler(&a, &Listener::OnOther));
  bus.SendMessage(kType, true);
  EXPECT_EQ(journal, (Journal{"a:6:true", "b:6:true"}));
}

TEST_F(MessageDispatcherTest, HandlerRegisteredDuringASendRunsFromTheNextSend) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  // The step clears itself so that b is registered once only. Clearing comes last because it
  // destroys the closure that is running.
  a.inside = [&] { bus.RegisterMessageHandler(kType, H(b)); a.inside = nullptr; };
  bus.RegisterMessageHandler(kType, H(a));
  bus.SendMessage(kType);
  EXPECT_EQ(journal, (Journal{"a:6"}));
  bus.SendMessage(kType);
  EXPECT_EQ(journal, (Journal{"a:6", "a:6", "b:6"}));
}

TEST_F(MessageDispatcherTest, HandlerRemovedDuringASendIsStillCalledByIt) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  // Unlike GameVoidEvent, which skips a handler removed during a raise, a send keeps to the chain
  // it started with. b is still called in the first send and is gone from the second, where
  // removing it again has no effect.
  a.inside = [&] { bus.UnRegisterMessageHandler(kType, H(b)); };
  bus.RegisterMessageHandler(kType, H(a));
  bus.RegisterMessageHandler(kType, H(b));
  bus.SendMessage(kType);
  EXPECT_EQ(journal, (Journal{"a:6", "b:6"}));
  bus.SendMessage(kType);
  EXPECT_EQ(journal, (Journal{"a:6", "b:6", "a:6"}));
}

TEST_F(MessageDispatcherTest, TwiceRegisteredRunsTwiceAndUnregisteringRemovesTheLastOccurrence) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  bus.RegisterMessageHandler(kType, H(a));
  bus.RegisterMessageHandler(kType, H(b));
  bus.RegisterMessageHandler(kType, H(a));
  bus.SendMessage(kType);
  EXPECT_EQ(journal, (Journal{"a:6", "b:6", "a:6"}));
  journal.clear();
  // From a, b, a the last a goes, leaving a, b. Removing the first one would leave b, a, which the
  // journal would show.
  bus.UnRegisterMessageHandler(kType, H(a));  // a freshly built, equal handler
  bus.SendMessage(kType);
  EXPECT_EQ(journal, (Journal{"a:6", "b:6"}));
}

TEST_F(MessageDispatcherTest, EqualityNeedsTheSameTargetAndTheSameMethod) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  EXPECT_EQ(H(a), H(a));
  EXPECT_FALSE(H(a) == H(b));
  EXPECT_FALSE(H(a) == MessageHandler(&a, &Listener::OnOther));
  EXPECT_FALSE(H(a) == MessageHandler());

  // Each of the three removals below differs from the registration in one respect: the method, the
  // target or the message type. None of them may touch the chain.
  bus.RegisterMessageHandler(kType, H(a));
  bus.UnRegisterMessageHandler(kType, MessageHandler(&a, &Listener::OnOther));
  bus.UnRegisterMessageHandler(kType, H(b));
  bus.UnRegisterMessageHandler(MessageDispatcherType::GameEnd, H(a));
  bus.SendMessage(kType);
  EXPECT_EQ(journal, (Journal{"a:6"})) << "nothing equal was registered, nothing removed";
}

TEST_F(MessageDispatcherTest, EmptiedChainAndUnknownTypeSendNothing) {
  Listener& a = Make("a");
  bus.RegisterMessageHandler(kType, H(a));
  bus.UnRegisterMessageHandler(kType, H(a));
  bus.SendMessage(kType);
  // This type had no registration at all, whereas the chain above was filled and then emptied.
  // Both sends must return quietly.
  bus.SendMessage(MessageDispatcherType::ComboStart);
  EXPECT_TRUE(journal.empty());
}

TEST_F(MessageDispatcherTest, NullHandlerRegistersNothing) {
  EXPECT_FALSE(bus.RegisterMessageHandler(kType, nullptr));
  Listener* none = nullptr;
  // A null target makes the handler empty even though a method is given, so it is refused just
  // like nullptr.
  EXPECT_FALSE(bus.RegisterMessageHandler(kType, MessageHandler(none, &Listener::OnMessage)));
  bus.UnRegisterMessageHandler(kType, nullptr);
  bus.SendMessage(kType);
  EXPECT_TRUE(journal.empty());
}

TEST_F(MessageDispatcherTest, HandlerOfADestroyedOwnerIsSkipped) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  Listener& c = Make("c");
  bus.RegisterMessageHandler(kType, H(a));
  bus.RegisterMessageHandler(kType, H(b));
  bus.RegisterMessageHandler(kType, H(c));
  // b is not unregistered, so the bus itself has to notice that the owner is dead and go on to c.
  engine::Object::DestroyImmediate(&b.gameObject());
  bus.SendMessage(kType);
  EXPECT_EQ(journal, (Journal{"a:6", "c:6"}));

  // Destroyed by an earlier handler in the same send.
  journal.clear();
  // c is alive when this send begins and dead when its turn comes, so the owner has to be checked
  // right before each call and not once at the start.
  a.inside = [&] { engine::Object::DestroyImmediate(&c.gameObject()); };
  bus.SendMessage(kType);
  EXPECT_EQ(journal, (Journal{"a:6"}));
}

TEST_F(MessageDispatcherTest, FailingHandlerEndsTheSendAndReachesTheSender) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  a.inside = [] { throw std::runtime_error("handler failed"); };
  bus.RegisterMessageHandler(kType, H(a));
  bus.RegisterMessageHandler(kType, H(b));
  // The bus does not catch the exception. It leaves SendMessage at once, so b, which is next in
  // the chain, is not called.
  EXPECT_THROW(bus.SendMessage(kType), std::runtime_error);
  EXPECT_EQ(journal, (Journal{"a:6"}));
}

TEST_F(MessageDispatcherTest, NestedSendIsDispatchedAtOnce) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  // The inner send finishes before the outer one moves on, which puts "b:other" ahead of "b:6". A
  // queued send would reverse them.
  a.inside = [&] { bus.SendMessage(MessageDispatcherType::GameEnd); };
  bus.RegisterMessageHandler(kType, H(a));
  bus.RegisterMessageHandler(kType, H(b));
  bus.RegisterMessageHandler(MessageDispatcherType::GameEnd, MessageHandler(&b, &Listener::OnOther));
  bus.SendMessage(kType);
  EXPECT_EQ(journal, (Journal{"a:6", "b:other", "b:6"}));
}

TEST_F(MessageDispatcherTest, PlainSingleInstanceCanSubscribe) {
  Activities& activities = Activities::Instance();
  // The instance is shared by the whole process, so only the increase is checked.
  const int before = activities.calls;
  MessageHandler handler(&activities, &Activities::OnMessage);
  bus.RegisterMessageHandler(MessageDispatcherType::OpenDlg, handler);
  bus.SendMessage(MessageDispatcherType::OpenDlg, 5);
  // Removal through a second, equal handler works for a target that is not a component too. The
  // send after it must leave the count at one above the start.
  bus.UnRegisterMessageHandler(MessageDispatcherType::OpenDlg,
                               MessageHandler(&activities, &Activities::OnMessage));
  bus.SendMessage(MessageDispatcherType::OpenDlg, 5);
  EXPECT_EQ(activities.calls, before + 1);
}

TEST(MessageDispatcherShared, EveryCallerReachesTheSameBus) {
  // The fixture's own bus shows that separate buses can exist, so this checks that both ways to
  // the shared one end at the same object.
  EXPECT_EQ(&game::Singleton<MessageDispatcher>::Instance(), &MessageDispatcher::Instance());
}

// An enumerator inserted or moved in the middle would shift the numbers after it, and this table
// would show it. The journal strings above also rely on PlayerCanPlay being 6.
TEST(MessageDispatcherType, NumbersAreFixed) {
  struct Case {
    MessageDispatcherType type;
    unsigned number;
  };
  const Case cases[] = {
      {MessageDispatcherType::BuyInShop, 0},       {MessageDispatcherType::PlayerCanPlay, 6},
      {MessageDispatcherType::GameStart, 9},       {MessageDispatcherType::GameEnd, 10},
      {MessageDispatcherType::PressEsc, 21},       {MessageDispatcherType::StartLoadData, 29},
      {MessageDispatcherType::CloseAllDialogs, 32}, {MessageDispatcherType::ProcessPurchaseFail, 33},
      {MessageDispatcherType::ProcessPurchaseSuccess, 34}, {MessageDispatcherType::OpenDlg, 37},
      {MessageDispatcherType::RecoverDlg, 38},     {MessageDispatcherType::ComboStart, 40},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<unsigned>(c.type), c.number);
  }
}

}  // namespace

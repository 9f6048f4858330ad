// The board's render side on virtual time: what each render message shows and plays (read back
// from the pools, the audio log and the tween registry), the order and timing of the queue,
// failures, and board tweens under the game's pause.
#include "level/RenderManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/ElementRemoveInfo.h"
#include "board/messages/ActiveShellInfo.h"
#include "board/messages/BeeHitOne.h"
#include "board/messages/BombExplode.h"
#include "board/messages/ChangeSprite.h"
#include "board/messages/CloudCreate.h"
#include "board/messages/CollectSkillPower.h"
#include "board/messages/CollectStandardElement.h"
#include "board/messages/CollectVaseElement.h"
#include "board/messages/ColorBombExplode.h"
#include "board/messages/CreateOneMoveToBomb.h"
#include "board/messages/GloveMove.h"
#include "board/messages/GrassCreate.h"
#include "board/messages/MixElement.h"
#include "board/messages/ProcessBlackCloud.h"
#include "board/messages/ProcessBox.h"
#include "board/messages/ProcessBramble.h"
#include "board/messages/ProcessGrass.h"
#include "board/messages/ProcessHoney.h"
#include "board/messages/ProcessIce.h"
#include "board/messages/ProcessShell.h"
#include "board/messages/ProcessTreasure.h"
#include "board/messages/ProcessWhiteCloud.h"
#include "board/messages/RemoveElement.h"
#include "board/messages/ShowOrHideSprite.h"
#include "board/messages/ShowStandbyEffect.h"
#include "board/messages/SingleBeeExplod.h"
#include "board/messages/StepToBomb.h"
#include "board/messages/SwitchElement.h"
#include "core/assets/AudioManager.h"
#include "core/config/GeneralConfig.h"
#include "core/assets/PoolManager.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/math/Random.h"
#include "engine/system/Resources.h"
#include "engine/objects/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"
#include "engine/objects/World.h"
#include "level/PlayBeeAudio.h"
#include "level/StandByTreasureItem.h"
#include "levelui/GameSceneUIManager.h"
#include "support/EngineFixture.h"
#include "support/PieceBoard.h"
#include "support/RenderRecorder.h"
#include "support/ScopedDataDir.h"
#include "support/ScopedTuning.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using Kind = RenderMessageType;
using Lines = std::vector<std::string>;

// Frame time that adds up exactly in binary.
constexpr float kDt = 1.0f / 64.0f;

// The shipped resources (clips, pictures) with the player's sound on, before anything is built.
struct ShippedResources {
  // Each of these services is shared by the whole process, so what an earlier test left in them is
  // cleared here. The audio log matters most: tests such as the throttled sound one compare
  // CountPlays with a plain number (2), which holds only if counting starts from nothing. The user
  // data is reset before the record with sound and music on is put in, because a reset afterwards
  // would drop that record again.
  ShippedResources() {
    engine::Resources::SetRoot(std::string(GM_SOURCE_DIR) + "/resources");
    engine::AudioLog::Clear();
    tween::TweenManager::Reset();
    UserDataManager::Reset();
    UserData record;
    record.soundEnabled = true;
    record.musicEnabled = true;
    UserDataManager::Instance().SetUserData(record);
    GeneralConfig::Load();
  }
  // Members of the fixture are destroyed in reverse order, so this runs after the recorder and the
  // board are gone and before the data folder goes. Tweens are dropped first; some tests leave
  // tweens that refer to their local variables or to pieces of the board, and none of them may
  // tick in the next test.
  ~ShippedResources() {
    tween::TweenManager::Reset();
    UserDataManager::Reset();
    engine::Resources::SetRoot({});
  }
};

// Common ground of the tests below: a 3 x 3 board whose render queue is driven by hand. A test
// posts messages, advances virtual time with Step, and reads with recorder.Take() the text lines
// of what was shown, played, started or returned since the last Take.
class RenderFixture : public testing_support::EngineFixture {
 protected:
  // The render flag is set on the loop before the first Step, so that queued messages are played
  // by the steps that follow. AudioManager is created after ShippedResources has stored the
  // record, since its first step is where it reads the sound settings.
  RenderFixture() {
    b.loop->isCanRenderUpdateInGameScene = true;
    GameObject::Create("AudioManager").AddComponent<AudioManager>();
    Step(1, kDt);  // the sound service takes the saved settings
    // Whatever building the board and that first step posted is thrown away, then the recorder
    // starts afresh. A test's first Take() therefore holds just the lines its own messages caused.
    b.TakeRender();
    recorder.Restart();
  }

  // A piece of the code on (row, col), named so the log can tell it.
  Element& Piece(int code, int row, int col, const std::string& name) {
    // Placing a piece can itself post render messages, which is why tests call b.TakeRender()
    // between Piece and their own Post. The name is set on the game object and comes back in the
    // tween lines: a piece named "hit" gives "tween hit 0.40".
    Element* piece = b.Place(code, row, col);
    EXPECT_NE(piece, nullptr) << code;
    piece->gameObject().SetName(name);
    return *piece;
  }
  // The parent most messages hang their effects on. Its object name is the "container" in expected
  // lines such as "effect 600 container (0.78, 0.78, 0.00)"; an effect without a parent prints "-"
  // in that place.
  engine::Handle<engine::Transform> Layer() const { return &b.board->container->transform(); }
  // Puts the message in the queue and returns; nothing is shown until the next Step. Kind and
  // payload are not matched against each other here, so a wrong pair, like HammerHit with a bool,
  // comes to light at playback, as a log line.
  void Post(Kind kind, RenderPayload payload) {
    b.render->AddMessageToRenderList(RenderMessageEvent(kind, std::move(payload)));
  }
  // The code must have an entry in the picture table, because at() throws for an unknown one. An
  // entry without a picture gives an empty name.
  static std::string PictureOf(int code) {
    const auto& picture = GeneralConfig::ElementPictures.at(code);
    return picture ? picture->name : std::string();
  }
  // A piece without a renderer gives "-" and not an empty string. Otherwise it would equal
  // PictureOf of a code that has no picture, and ShowsPicture would pass with nothing on the
  // screen.
  static std::string SpriteOf(const Element& piece) {
    return piece.ImgRenderer() != nullptr ? piece.ImgRenderer()->spriteName() : std::string("-");
  }

  // The order of these four members is the order of set-up: the data folder, then resources and
  // saved settings, then the board that uses them, and last the recorder. Moving b above resources
  // would build the board before the settings and tables are loaded.
  testing_support::ScopedDataDir dataDir;
  ShippedResources resources;
  testing_support::PieceBoard b{3, 3};
  testing_support::RenderRecorder recorder;
};

// --- the golden table ------------------------------------------------------------------------

struct GoldenCase {
  // Used as the test's name by the suite below, so it must be unique in the table and made of
  // letters, digits and underscores.
  const char* name;
  // Builds what the message needs on the board and returns it.
  std::function<RenderMessageEvent(RenderFixture&)> make;
  // Compared whole and in order with what the recorder hands over, so one extra line fails the
  // case as surely as an absent one. An empty list claims that nothing is shown or played.
  Lines firstFrame;  // what the next render step shows
  // Counted from the end of the first frame: 192 further frames of 1/64 s. Effects that go back to
  // their pool in that time leave their "return" lines here.
  Lines later;       // what follows over the next 3 s
  // Runs after both comparisons, about 3 s after the message, so it sees where the tweens ended
  // and not their course.
  std::function<void(RenderFixture&)> check;  // the board afterwards; may be empty
};

// GoogleTest prints a case's parameter with this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const GoldenCase& c) { return out << c.name; }

// The case functions are stored as taking RenderFixture&, whose members are protected. They cast
// that reference to this class and reach the members through the using lines. The cast holds
// because the one test that runs the cases passes itself, a RenderGolden.
class RenderGolden : public RenderFixture, public testing::WithParamInterface<GoldenCase> {
 public:
  // Open to the case functions.
  using RenderFixture::b;
  using RenderFixture::Layer;
  using RenderFixture::Piece;
  using RenderFixture::PictureOf;
  using RenderFixture::SpriteOf;
};

// T has to be named at the call, since nothing among the arguments tells it. The arguments are
// forwarded as they are, and a bare braced list has no type to deduce, so callers write
// std::vector<Vector3>{} in full.
template <class T, class... Args>
RenderPayload Shared(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

// Cell (1, 1) of the 3 x 3 board sits at the origin; (2, 2) at (0.78, 0.78).
const Vector3 kMid{0.0f, 0.0f, 0.0f};
// One cell step is 0.78 units, which puts cell (0, 0) at (-0.78, -0.78), and the diagonal from the
// centre to a corner cell is about 1.10 units long. The flight times checked below follow from
// these lengths.
const Vector3 kCorner{0.78f, 0.78f, 0.0f};

// For messages that carry the struck piece and a position. The piece stands on cell (1, 1), the
// origin, while the message says kCorner, so the expected (0.78, 0.78, 0.00) shows that the effect
// is placed by the message and not by the piece.
template <class Hit>
GoldenCase HitCase(const char* name, Kind kind, int code, int colorAfter, Lines first,
                   Lines later, std::function<void(RenderFixture&)> check) {
  // The lambda copies its captures. It is kept in the table and called long after HitCase has
  // returned, when references to its parameters would dangle.
  return {name,
          [=](RenderFixture& f) {
            Element& piece = static_cast<RenderGolden&>(f).Piece(code, 1, 1, "hit");
            // By the time the message plays, the piece already bears the code the hit left it
            // with. For a bramble going from 11000 to 10000, playback finds 10000 in color while
            // the picture is still that of 11000, and has to bring the picture up to date.
            piece.color = colorAfter;
            return RenderMessageEvent(kind, Shared<Hit>(engine::Handle<Element>(&piece), kCorner));
          },
          std::move(first), std::move(later), std::move(check)};
}

// Bramble, honey, ice, grass and plain pieces sit on different layers of a cell, so all three are
// tried: middle, top, bottom. The first one found is returned, which is clear enough because a
// case puts a single piece on (1, 1). Null means the three layers are empty.
Element* Hit(RenderFixture& f) {
  const Cell& cell = static_cast<RenderGolden&>(f).b.cell(1, 1);
  for (Element* piece : {cell.element(), cell.topElement.get(), cell.bottomElement.get()}) {
    if (piece != nullptr) return piece;
  }
  return nullptr;
}

// Compares by sprite name. A failed ASSERT leaves this helper only, not the test that called it,
// and it can stand here because the function returns void.
void ShowsPicture(RenderFixture& f, int code) {
  Element* piece = Hit(f);
  ASSERT_NE(piece, nullptr);
  EXPECT_TRUE(piece->gameObject().activeSelf());
  EXPECT_EQ(RenderGolden::SpriteOf(*piece), RenderGolden::PictureOf(code));
}

// Tells a hidden piece from a destroyed one: the cell must still hold the piece, with its object
// switched off.
void IsHidden(RenderFixture& f) {
  Element* piece = Hit(f);
  ASSERT_NE(piece, nullptr) << "hidden, not destroyed";
  EXPECT_FALSE(piece->gameObject().activeSelf());
}

// The counterpart of IsHidden, for bramble and honey whose last layer is cleared: no layer of the
// cell may still refer to a piece.
void IsDestroyed(RenderFixture& f) { EXPECT_EQ(Hit(f), nullptr); }

// For messages made of just a position and a parent, where no piece is needed on the board. The
// payload type must take those two in that order. The empty last member leaves the case without a
// board check.
template <class Payload>
GoldenCase BlastCase(const char* name, Kind kind, Lines first, Lines later) {
  return {name,
          [=](RenderFixture& f) {
            return RenderMessageEvent(kind, Shared<Payload>(kCorner, static_cast<RenderGolden&>(f).Layer()));
          },
          std::move(first), std::move(later), {}};
}

// A box first swells, and its effect, sound and new look wait for that tween. At 0.08 s it lasts a
// little over five frames, so the first frame shows the tween alone and the rest belongs in later.
// effectType is given apart from the code, as the two may differ: the box of code 35 is sent with
// 34 and bursts with effect 34.
GoldenCase BoxCase(const char* name, Kind kind, int code, int colorAfter, int effectType, Lines later,
                   std::function<void(RenderFixture&)> check) {
  return {name,
          [=](RenderFixture& f) {
            Element& piece = static_cast<RenderGolden&>(f).Piece(code, 1, 1, "box");
            piece.color = colorAfter;
            return RenderMessageEvent(
                kind, Shared<ProcessBox>(engine::Handle<Element>(&piece), kCorner, effectType));
          },
          {"tween box 0.08"}, std::move(later), std::move(check)};
}

// The piece keeps its code and the message's effectType decides: a piece of 51 sent with 51
// breaks, sent with 52 it opens. isCanClose is set to true beforehand so that StaysOpen can see
// playback turn it to false.
GoldenCase TreasureCase(const char* name, Kind kind, int code, int effectType, Lines first,
                        Lines later, std::function<void(RenderFixture&)> check = {}) {
  return {name,
          [=](RenderFixture& f) {
            Element& piece = static_cast<RenderGolden&>(f).Piece(code, 1, 1, "chest");
            piece.isCanClose = true;
            return RenderMessageEvent(
                kind, Shared<ProcessTreasure>(engine::Handle<Element>(&piece), kCorner, effectType));
          },
          std::move(first), std::move(later), std::move(check)};
}

// The chest closing at the end of a move: the piece's code by then decides.
GoldenCase ChestCloseCase(const char* name, Kind kind, int code, Lines first) {
  return {name,
          [=](RenderFixture& f) {
            // Closing is posted with the bare piece handle as payload, without a message object
            // around it. No effect leaves a pool here, so there is nothing to return and later
            // stays empty.
            Element& piece = static_cast<RenderGolden&>(f).Piece(code, 1, 1, "chest");
            return RenderMessageEvent(kind, engine::Handle<Element>(&piece));
          },
          std::move(first), {}, {}};
}

// The flag started as true in TreasureCase, so false here can only come from playing the message.
// The object must be active as well, since opening replaces breaking.
void StaysOpen(RenderFixture& f) {
  const Element* chest = Hit(f);
  ASSERT_NE(chest, nullptr);
  EXPECT_FALSE(chest->isCanClose) << "an opened chest stays open for the rest of the move";
  EXPECT_TRUE(chest->gameObject().activeSelf());
}

// The kind is taken as a number so that the table can also send values without a name, such as 56
// and -1. The payload is empty: a playback that tried to read it would fail and be logged, and the
// case with it.
GoldenCase NothingCase(const char* name, int kind) {
  return {name,
          [=](RenderFixture& f) {
            static_cast<RenderGolden&>(f).Piece(1, 1, 1, "plain");
            return RenderMessageEvent(static_cast<Kind>(kind), RenderPayload());
          },
          {}, {}, {}};
}

const GoldenCase kGolden[] = {
    HitCase<ProcessBramble>("BrambleKeepsItsNextLayer", Kind::ProcessBramble, 11000, 10000,
                            {"effect 11000 container (0.78, 0.78, 0.00)", "sound \"rattan_match\""},
                            {"return 11000"}, [](RenderFixture& f) { ShowsPicture(f, 10000); }),
    HitCase<ProcessBramble>("ThickBrambleShowsTheKeptLayersThorns", Kind::ProcessBramble, 13000,
                            12000,
                            {"effect 11000 container (0.78, 0.78, 0.00)", "sound \"rattan_match\""},
                            {"return 11000"}, [](RenderFixture& f) {
                              // This case asks that the piece is still there and active, and
                              // leaves the picture alone; the case before it is the one that
                              // compares a bramble's picture with its new code.
                              Element* bramble = Hit(f);
                              ASSERT_NE(bramble, nullptr) << "kept";
                              EXPECT_TRUE(bramble->gameObject().activeSelf());
                            }),
    HitCase<ProcessBramble>("BrambleClearedGoes", Kind::ProcessBramble, 10000, 9000,
                            {"effect 10000 container (0.78, 0.78, 0.00)", "sound \"rattan_match\""},
                            {"return 10000"}, IsDestroyed),
    HitCase<ProcessHoney>("HoneyKeepsItsNextLayer", Kind::ProcessHoney, 21000, 20000,
                          {"effect 20000 container (0.78, 0.78, 0.00)", "sound \"honey_match\""},
                          {"return 20000"}, [](RenderFixture& f) { ShowsPicture(f, 20000); }),
    HitCase<ProcessHoney>("HoneyClearedGoes", Kind::ProcessHoney, 20000, 19000,
                          {"effect 20000 container (0.78, 0.78, 0.00)", "sound \"honey_match\""},
                          {"return 20000"}, IsDestroyed),
    {"IceKeepsItsNextLayer",
     [](RenderFixture& f) {
       // Built by hand because ProcessIce takes a third value, the code that was struck. It cannot
       // be read from the piece any more, whose color is already 100, and it picks effect 200.
       Element& ice = static_cast<RenderGolden&>(f).Piece(200, 1, 1, "ice");
       ice.color = 100;
       return RenderMessageEvent(Kind::ProcessIce,
                                 Shared<ProcessIce>(engine::Handle<Element>(&ice), kCorner, 200));
     },
     {"effect 200 container (0.78, 0.78, 0.00)", "sound \"ice_match\""},
     {"return 200"},
     [](RenderFixture& f) { ShowsPicture(f, 100); }},
    {"IceClearedIsHidden",
     [](RenderFixture& f) {
       // With 0 left no layer remains. The ice is expected to be switched off but kept by its
       // cell, unlike bramble and honey, which are destroyed at that point.
       Element& ice = static_cast<RenderGolden&>(f).Piece(100, 1, 1, "ice");
       ice.color = 0;
       return RenderMessageEvent(Kind::ProcessIce,
                                 Shared<ProcessIce>(engine::Handle<Element>(&ice), kCorner, 100));
     },
     {"effect 100 container (0.78, 0.78, 0.00)", "sound \"ice_match\""},
     {"return 100"},
     IsHidden},
    {"GrassIsLaidAndItsOwnEffectFollowsNextFrame",
     [](RenderFixture& f) {
       // The message names a board and a cell, not a position. Cell (2, 2) is the one at kCorner,
       // which is why the effect of the new piece is expected at (0.78, 0.78).
       return RenderMessageEvent(
           Kind::ProcessGrass,
           Shared<ProcessGrass>(engine::Handle<Board>(static_cast<RenderGolden&>(f).b.board), 2, 2));
     },
     {"sound \"laying_lawn\""},
     // The new grass piece posts its own appearance, played by the following step.
     {"effect 600 container (0.78, 0.78, 0.00)", "return 600"},
     [](RenderFixture& f) {
       const Element* grass = static_cast<RenderGolden&>(f).b.cell(2, 2).bottomElement.get();
       ASSERT_NE(grass, nullptr);
       EXPECT_EQ(grass->color, 600);
     }},
    HitCase<ProcessShell>("ShellIsHidden", Kind::ProcessShell, 21, 21,
                          {"effect 21 container (0.78, 0.78, 0.00)", "sound \"nut_match\""},
                          {"return 21"}, IsHidden),
    HitCase<ProcessShell>("FishGrowsByAHalf", Kind::ProcessFish, 25, 25,
                          {"effect 21 container (0.78, 0.78, 0.00)", "sound \"nut_match\"",
                           "tween hit 0.40"},
                          {"return 21"},
                          [](RenderFixture& f) {
                            // The fish shares the shell's message, effect 21 and sound, but stays
                            // visible and grows from 1 to 1.5 in 0.4 s, well within the 3 s that
                            // have passed by now.
                            Element* fish = Hit(f);
                            ASSERT_NE(fish, nullptr);
                            EXPECT_TRUE(fish->gameObject().activeSelf());
                            EXPECT_NEAR(fish->transform().localScale().x, 1.5f, 1e-4f);
                          }),
    BoxCase("BoxPopsThenShowsItsNextLayer", Kind::ProcessBox, 33, 32, 33,
            {"effect 33 container (0.78, 0.78, 0.00)", "sound \"wood_match\"", "return 33"},
            [](RenderFixture& f) {
              // The picture has to change after the swelling, and the scale has to come back to 1;
              // a box left at the swollen size would cover its neighbours.
              ShowsPicture(f, 32);
              EXPECT_NEAR(Hit(f)->transform().localScale().x, 1.0f, 1e-4f) << "back to unit scale";
            }),
    BoxCase("BoxWithRopeSoundPopsAndGoes", Kind::ProcessBox, 35, 30, 34,
            {"effect 34 container (0.78, 0.78, 0.00)", "sound \"wood_match_rope \"", "return 34"},
            IsHidden),
    {"ButtonLetsGoOfItsRopes",
     [](RenderFixture& f) {
       // Two of the button's ropes are set, and that gives two lines of effect 40000010, both at
       // the origin where the button and the new rope objects stand. The effect 71 of the button
       // itself goes to the message's position.
       auto& g = static_cast<RenderGolden&>(f);
       Element& button = g.Piece(71, 1, 1, "button");
       button.color = 70;
       button.LeftXian = &GameObject::Create("ropeLeft");
       button.UpXian = &GameObject::Create("ropeUp");
       return RenderMessageEvent(Kind::ProcessButton,
                                 Shared<ProcessBox>(engine::Handle<Element>(&button), kCorner, 71));
     },
     {"tween button 0.08"},
     {"effect 71 container (0.78, 0.78, 0.00)", "effect 40000010 container (0.00, 0.00, 0.00)",
      "effect 40000010 container (0.00, 0.00, 0.00)", "sound \"wood_match\"", "return 71",
      "return 40000010", "return 40000010"},
     [](RenderFixture& f) {
       // The button is hidden and kept, while its ropes are destroyed, so their names can no
       // longer be found in the scene.
       IsHidden(f);
       EXPECT_EQ(GameObject::Find("ropeLeft"), nullptr);
       EXPECT_EQ(GameObject::Find("ropeUp"), nullptr);
     }},
    TreasureCase("OpenChestBreaks", Kind::ProcessTreasure, 51, 51,
                 {"effect 51 container (0.78, 0.78, 0.00)", "sound \"JewelryBoxBroken\""},
                 {"return 51"}),
    TreasureCase("ClosedChestOpensInsteadOfBreaking", Kind::ProcessTreasure, 51, 52,
                 {"sound \"JewelryBoxOpen \""}, {}, StaysOpen),
    TreasureCase("ClosedEmptyChestOpensInsteadOfBreaking", Kind::ProcessNullTreasure, 61, 62,
                 {"sound \"JewelryBoxOpen \""}, {}, StaysOpen),
    ChestCloseCase("ChestCloses", Kind::UpgradeTreasure, 52, {"sound \"JewelryBoxClose\""}),
    ChestCloseCase("EmptyChestCloses", Kind::UpgradeNullTreasure, 62, {"sound \"JewelryBoxClose\""}),
    ChestCloseCase("ChestNotClosedPlaysNothing", Kind::UpgradeTreasure, 51, {}),
    ChestCloseCase("EmptyChestCodeOnTheChestKindPlaysNothing", Kind::UpgradeTreasure, 62, {}),
    TreasureCase("OpenEmptyChestBreaks", Kind::ProcessNullTreasure, 61, 61,
                 {"effect 61 container (0.78, 0.78, 0.00)", "sound \"JewelryBoxBroken\""},
                 {"return 61"}),
    HitCase<ProcessWhiteCloud>("WhiteCloudIsHidden", Kind::ProcessWhiteCloud, 41, 41,
                               {"effect 41 container (0.78, 0.78, 0.00)", "sound \"cloud_match\""},
                               {"return 41"}, IsHidden),
    HitCase<ProcessBlackCloud>("BlackCloudShowsItsFirstStage", Kind::ProcessBlackCloud, 43, 42,
                               {"effect 42 container (0.78, 0.78, 0.00)", "sound \"cloud_match\""},
                               {"return 42"}, [](RenderFixture& f) { ShowsPicture(f, 42); }),
    HitCase<ProcessBlackCloud>("BlackCloudClearedIsHidden", Kind::ProcessBlackCloud, 42, 41,
                               {"effect 42 container (0.78, 0.78, 0.00)", "sound \"cloud_match\""},
                               {"return 42"}, IsHidden),
    BlastCase<BombExplode>("HorizontalRocket", Kind::HBombExplode,
                           {"effect 50000014 container (0.78, 0.78, 0.00)", "sound \"booster_rocket\""},
                           {"return 50000014"}),
    BlastCase<BombExplode>("VerticalRocket", Kind::VBombExplode,
                           {"effect 50000015 container (0.78, 0.78, 0.00)", "sound \"booster_rocket\""},
                           {"return 50000015"}),
    BlastCase<BombExplode>("AreaBomb", Kind::AreaBombExplode,
                           {"effect 50000012 container (0.78, 0.78, 0.00)", "sound \"booster_bomb\""},
                           {"return 50000012"}),
    BlastCase<BombExplode>("TwoAreaBombs", Kind::CombineAreaBombExplode,
                           {"effect 50000016 container (0.78, 0.78, 0.00)",
                            "sound \"boosters_bomb_double\""},
                           {"return 50000016"}),
    BlastCase<BombExplode>("TwoColourBombs", Kind::CombineColorBombExplode,
                           {"effect 50000017 container (0.78, 0.78, 0.00)",
                            "sound \"boosters_crown_double\""},
                           {"return 50000017"}),
    BlastCase<BombExplode>("TwoFlyBombs", Kind::CombinBeesExplode,
                           {"effect 50000018 container (0.78, 0.78, 0.00)",
                            "sound \"boosters_bee_double\""},
                           {"return 50000018"}),
    BlastCase<BombExplode>("AreaBombAndRocket", Kind::CombinAreaAndVHExplode,
                           {"effect 50000019 container (0.78, 0.78, 0.00)",
                            "sound \"boosters_bomb_double\""},
                           {"return 50000019"}),
    {"RemovedPieceShrinksThenBursts",
     [](RenderFixture& f) {
       // The first frame starts two sequences and shows no effect yet. The burst comes 0.06 s
       // later, about four frames, and so falls into later. The piece ends at scale 0 and is still
       // held by its cell.
       Element& piece = static_cast<RenderGolden&>(f).Piece(3, 1, 1, "gone");
       return RenderMessageEvent(Kind::RemoveElement,
                                 Shared<RemoveElement>(engine::Handle<Element>(&piece), kCorner));
     },
     {"sequence", "sequence"},
     {"effect 3 container (0.78, 0.78, 0.00)", "return 3"},
     [](RenderFixture& f) { EXPECT_NEAR(Hit(f)->transform().localScale().x, 0.0f, 1e-4f); }},
    {"RemovedPieceWithoutAPoolShowsNothing",
     [](RenderFixture& f) {
       // Code 24 has no effect pool, and playback must leave such a piece alone altogether: no
       // line in either list, and a scale that is still 1 after 3 s.
       Element& cat = static_cast<RenderGolden&>(f).Piece(24, 1, 1, "cat");
       return RenderMessageEvent(Kind::RemoveElement,
                                 Shared<RemoveElement>(engine::Handle<Element>(&cat), kCorner));
     },
     {},
     {},
     [](RenderFixture& f) { EXPECT_NEAR(Hit(f)->transform().localScale().x, 1.0f, 1e-4f); }},
    {"MergeAtThePieceOrigin",
     [](RenderFixture& f) {
       // The effect hangs on the piece itself, so the parent in the expected line is "merged" and
       // not "container". The payload has no position; (0.78, 0.78) comes from the piece standing
       // on cell (2, 2).
       Element& piece = static_cast<RenderGolden&>(f).Piece(2, 2, 2, "merged");
       return RenderMessageEvent(Kind::MixElement,
                                 Shared<MixElement>(engine::Handle<engine::Transform>(&piece.transform())));
     },
     {"effect 50000004 merged (0.78, 0.78, 0.00)", "sound \"boosters_build\""},
     {"return 50000004"},
     {}},
    BlastCase<CloudCreate>("WhiteCloudAppears", Kind::WhiteCloudCreate,
                           {"effect 40000001 container (0.78, 0.78, 0.00)"}, {"return 40000001"}),
    BlastCase<CloudCreate>("BlackCloudAppears", Kind::BlackCloudCreate,
                           {"effect 40000002 container (0.78, 0.78, 0.00)"}, {"return 40000002"}),
    BlastCase<CloudCreate>("BlackCloudGrows", Kind::BlackCloudLevelUp,
                           {"effect 40000003 container (0.78, 0.78, 0.00)", "sound \"cloud_up\""},
                           {"return 40000003"}),
    BlastCase<GrassCreate>("GrassAppears", Kind::GrassCreate,
                           {"effect 600 container (0.78, 0.78, 0.00)"}, {"return 600"}),
    {"SpriteSwitchedOff",
     [](RenderFixture& f) {
       // Only the renderer is switched off. The message refers to it directly and the object stays
       // active, which is why the check reads enabled() and does not use IsHidden.
       Element& piece = static_cast<RenderGolden&>(f).Piece(1, 1, 1, "plain");
       return RenderMessageEvent(
           Kind::ShowOrHideSprite,
           Shared<ShowOrHideSprite>(engine::Handle<engine::SpriteRenderer>(piece.ImgRenderer()), false));
     },
     {},
     {},
     [](RenderFixture& f) { EXPECT_FALSE(Hit(f)->ImgRenderer()->enabled()); }},
    {"PictureChanged",
     [](RenderFixture& f) {
       // The picture is changed to that of code 5 while the piece's own color stays 1, so the look
       // comes from the message alone.
       Element& piece = static_cast<RenderGolden&>(f).Piece(1, 1, 1, "plain");
       return RenderMessageEvent(Kind::ChangeSprite, Shared<ChangeSprite>(piece.img, 5));
     },
     {},
     {},
     [](RenderFixture& f) { ShowsPicture(f, 5); }},
    {"SwapTrailBetweenThePieces",
     [](RenderFixture& f) {
       // The trail is placed halfway between the two positions: (0 + 0.78) / 2 = 0.39 on both
       // axes.
       return RenderMessageEvent(Kind::SwitchElement,
                                 Shared<SwitchElement>(kMid, kCorner, static_cast<RenderGolden&>(f).Layer()));
     },
     {"effect 50000001 container (0.39, 0.39, 0.00)", "sound \"elements_moving\""},
     {"return 50000001"},
     {}},
    {"LineBeeHit",
     [](RenderFixture& f) {
       // The number in the message picks the effect: 12 gives 50000036, and in the next two cases
       // 13 gives 50000039 and 10 gives 50000033. The sound is the same for all three.
       return RenderMessageEvent(Kind::BeeHitOne,
                                 Shared<BeeHitOne>(kCorner, 12, static_cast<RenderGolden&>(f).Layer()));
     },
     {"effect 50000036 container (0.78, 0.78, 0.00)", "sound \"booster_bee_hit\""},
     {"return 50000036"},
     {}},
    {"AreaBeeHit",
     [](RenderFixture& f) {
       return RenderMessageEvent(Kind::BeeHitOne,
                                 Shared<BeeHitOne>(kCorner, 13, static_cast<RenderGolden&>(f).Layer()));
     },
     {"effect 50000039 container (0.78, 0.78, 0.00)", "sound \"booster_bee_hit\""},
     {"return 50000039"},
     {}},
    {"PlainBeeHit",
     [](RenderFixture& f) {
       return RenderMessageEvent(Kind::BeeHitOne,
                                 Shared<BeeHitOne>(kCorner, 10, static_cast<RenderGolden&>(f).Layer()));
     },
     {"effect 50000033 container (0.78, 0.78, 0.00)", "sound \"booster_bee_hit\""},
     {"return 50000033"},
     {}},
    {"SpecialPieceDropsIn",
     [](RenderFixture&) { return RenderMessageEvent(Kind::CreateOneElementByDrop, kCorner); },
     {"effect 50000042 - (0.78, 0.78, 0.00)", "sound \"to_boosters\""},
     {"return 50000042"},
     {}},
    {"HammerInFrontOfTheBoard",
     [](RenderFixture&) { return RenderMessageEvent(Kind::HammerHit, Vector3{0.78f, 0.78f, 3.0f}); },
     {"effect 50000043 - (0.78, 0.78, -7.00)", "sound \"booster5_hammer\""},
     {"return 50000043"},
     {}},
    {"SpoonInFrontOfTheBoard",
     [](RenderFixture&) { return RenderMessageEvent(Kind::SpoonHit, Vector3{0.78f, 0.78f, 3.0f}); },
     {"effect 50000044 - (0.78, 0.78, -7.00)", "sound \"booster4_spoon\""},
     {"return 50000044"},
     {}},
    {"ColourBombWithoutTargetsShowsItsStartThenItsBurst",
     [](RenderFixture& f) {
       // Without targets no beam is fired and no beam sound is heard, but the start effect and the
       // closing burst still have to come. The -1 is none of the combination kinds (10, 13, 603)
       // that the beam cases further down use.
       return RenderMessageEvent(Kind::ColorBombExplode,
                                 Shared<ColorBombExplode>(kCorner, static_cast<RenderGolden&>(f).b.board,
                                                          std::vector<Vector3>{},
                                                          std::vector<engine::Handle<Element>>{}, -1));
     },
     {"effect 50000013 container (0.78, 0.78, 0.00)"},
     {"effect 50000026 container (0.78, 0.78, 0.00)", "return 50000013", "return 50000026"},
     {}},
    {"ColourBombBeamsSparkAtEachPlainTarget",
     [](RenderFixture& f) {
       // The beams fly at 9 units a second. The first is recorded before it starts and shows the
       // speed, 9.00; the second shows its time, 0.78 / 9 = 0.087, printed as 0.09. The first
       // target is 1.10 units off and takes 0.12 s, yet its spark still comes first because its
       // beam left earlier.
       return RenderMessageEvent(
           Kind::ColorBombExplode,
           Shared<ColorBombExplode>(kMid, static_cast<RenderGolden&>(f).b.board,
                                    std::vector<Vector3>{kCorner, Vector3{-0.78f, 0.0f, 0.0f}},
                                    std::vector<engine::Handle<Element>>{}, -1));
     },
     {"effect 50000013 container (0.00, 0.00, 0.00)"},
     // A speed-based tween reports its length once it has started: the second beam's starts in
     // the frame it is fired.
     {"effect 50000024 container (0.00, 0.00, 0.00)", "sound \"booster_crown\"", "tween AAA 9.00",
      "effect 50000024 container (0.00, 0.00, 0.00)", "sound \"booster_crown\"", "tween AAA 0.09",
      "effect 50000025 container (0.78, 0.78, 0.00)", "effect 50000025 container (-0.78, 0.00, 0.00)",
      "return 50000024", "effect 50000026 container (0.00, 0.00, 0.00)", "return 50000013",
      "return 50000024", "return 50000025", "return 50000025", "return 50000026"},
     {}},
    {"MovesFlyToTheBoardAndLandAsABooster",
     [](RenderFixture& f) {
       // The flight takes the 0.25 s given in the message, from four units above the centre to
       // kCorner. The landing effect and its sound belong to the arrival, so they are in later and
       // the effect stands at the target.
       return RenderMessageEvent(Kind::StepToBomb,
                                 Shared<StepToBomb>(Vector3{0.0f, 4.0f, 0.0f}, kCorner, 0.25f,
                                                    static_cast<RenderGolden&>(f).Layer()));
     },
     {"effect 50000029 container (0.00, 4.00, 0.00)", "sound \"moves_to_booster_fly\"",
      "tween DX_MToB(Clone) 0.25"},
     {"effect 50000030 container (0.78, 0.78, 0.00)", "sound \"to_boosters\"", "return 50000029",
      "return 50000030"},
     {}},
    {"SkillChargeFliesToTheBook",
     [](RenderFixture&) {
       // With an empty parent handle the effect line prints "-". The 0.5 is the flight time and
       // comes back in the tween line; the 2 is the colour, whose result FlightTest checks on the
       // particles.
       return RenderMessageEvent(Kind::CollectSkillPower,
                                 Shared<CollectSkillPower>(kCorner, Vector3{2.0f, 5.0f, 0.0f}, 0.5f, 3.0f, 2,
                                                           engine::Handle<engine::Transform>()));
     },
     {"effect 50000047 - (0.78, 0.78, 0.00)", "sound \"book_energy\"",
      "tween eff_ui_jinengshouji_bai(Clone) 0.50"},
     {"return 50000047"},
     [](RenderFixture&) {}},
    {"SkillFliesInFrontOfTheBoardToItsCell",
     [](RenderFixture& f) {
       // The same payload type as for the charge, under another kind: the effect is 50000029, it
       // has a parent, and it is drawn at depth -7 though both positions in the message have depth
       // 0. No sound line is expected.
       return RenderMessageEvent(Kind::ActiveSkill,
                                 Shared<CollectSkillPower>(Vector3{2.0f, 5.0f, 0.0f}, kCorner, 0.5f, 0.0f, 0,
                                                           static_cast<RenderGolden&>(f).Layer()));
     },
     {"effect 50000029 container (2.00, 5.00, -7.00)", "tween DX_MToB(Clone) 0.50"},
     {"return 50000029"},
     {}},
    NothingCase("ButterflyShowsNothing", 0),
    NothingCase("ReservedCatHit", 6),
    NothingCase("ReservedTipEffect", 22),
    NothingCase("ReservedShake", 38),
    NothingCase("ReservedLineBlast", 46),
    NothingCase("ReservedPraise", 47),
    NothingCase("KindAboveTheTable", 56),
    NothingCase("NegativeKind", -1),
};

// The message is made first and kept aside, then the queue and the recorder are emptied, and only
// then is it posted. Posting it inside make would let TakeRender throw it away along with the
// messages from placing the piece.
TEST_P(RenderGolden, ShowsAndPlaysWhatTheMessageAsks) {
  const GoldenCase& c = GetParam();
  RenderMessageEvent message = c.make(*this);
  b.TakeRender();  // what setting the pieces up posted
  recorder.Take();
  b.render->AddMessageToRenderList(std::move(message));

  Step(1, kDt);
  EXPECT_EQ(recorder.Take(), c.firstFrame);
  // A playback that fails does not throw into the test; it leaves a "not shown" line in the log.
  // Without this check a case that expects no lines would pass on a failure.
  EXPECT_FALSE(log.Contains("not shown")) << "the playback did not fail";
  Step(192, kDt);
  EXPECT_EQ(recorder.Take(), c.later);
  if (c.check) c.check(*this);
  // Played messages may not linger in either list, and nothing the playback posted in turn may
  // still be waiting after 3 s.
  EXPECT_TRUE(b.render->renderMessageList.empty());
  EXPECT_TRUE(b.render->currentRenderMessageList.empty());
}

// The case names replace the default numbers, so a single case can be picked by a filter ending
// in, say, /HorizontalRocket.
INSTANTIATE_TEST_SUITE_P(EveryKind, RenderGolden, testing::ValuesIn(kGolden),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the queue -------------------------------------------------------------------------------

class RenderManagerTest : public RenderFixture {};

// Posting fills a list and the next step empties it in the same order. Two effects and two sounds
// make four lines; the recorder lists effects before sounds, so the sounds are at index 2 and 3.
TEST_F(RenderManagerTest, MessagesOfOneFramePlayInPostingOrderInTheNextStep) {
  Post(Kind::HammerHit, kMid);
  Post(Kind::SpoonHit, kMid);
  EXPECT_EQ(b.render->renderMessageList.size(), 2u) << "nothing plays at posting";
  EXPECT_TRUE(recorder.Take().empty());
  Step(1, kDt);
  // The sounds tell the order; the pools report their copies by id.
  const Lines lines = recorder.Take();
  // An ASSERT, because the next lines index into the list and would read past its end if it were
  // shorter.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "sound \"booster5_hammer\"");
  EXPECT_EQ(lines[3], "sound \"booster4_spoon\"");
}

// Posts go into renderMessageList while a step works through currentRenderMessageList. That keeps
// a message posted by a playback out of the running step, so the list being walked does not grow
// under it and the new message waits one frame.
TEST_F(RenderManagerTest, MessagePostedDuringPlaybackPlaysInTheNextFrame) {
  // Laying grass makes a grass piece, which posts its own appearance while the step plays.
  Post(Kind::ProcessGrass, Shared<ProcessGrass>(engine::Handle<Board>(b.board), 0, 0));
  // After this step the grass exists and its appearance is queued but unseen. The second step
  // plays it at cell (0, 0), which is (-0.78, -0.78).
  Step(1, kDt);
  EXPECT_EQ(recorder.Take(), (Lines{"sound \"laying_lawn\""}));
  EXPECT_FALSE(b.render->renderMessageList.empty()) << "waiting for the next step";
  EXPECT_TRUE(b.render->currentRenderMessageList.empty());
  Step(1, kDt);
  EXPECT_EQ(recorder.Take(), (Lines{"effect 600 container (-0.78, -0.78, 0.00)"}));
}

// An entry is put straight into the list of the running step, as if left over, while nothing is
// pending. RenderUpdate, called here without a frame around it, must drop the entry and not play
// it.
TEST_F(RenderManagerTest, NothingPendingShowsNothingAndLeavesBothListsEmpty) {
  b.render->currentRenderMessageList.emplace_back(Kind::HammerHit, kMid);
  b.render->RenderUpdate();
  EXPECT_TRUE(b.render->renderMessageList.empty());
  EXPECT_TRUE(b.render->currentRenderMessageList.empty());
  EXPECT_TRUE(recorder.Take().empty());
}

// Three of the four messages fail, each in its own way, and the last one must still be played. The
// failures are counted by kind number in the log: 50 is HammerHit, once, and 3 is ProcessIce,
// twice.
TEST_F(RenderManagerTest, FailedPlaybackIsLoggedAndTheRestOfTheStepStillPlaysOnce) {
  Element& ice = Piece(100, 0, 0, "ice");
  b.TakeRender();
  Post(Kind::HammerHit, true);  // a flag, not a position
  Post(Kind::ProcessIce, Shared<ProcessIce>(engine::Handle<Element>(), kMid, 100));  // piece gone
  Post(Kind::ProcessIce, Shared<ProcessIce>(engine::Handle<Element>(&ice), kMid, 999));  // no pool
  Post(Kind::SpoonHit, kMid);
  Step(1, kDt);
  EXPECT_EQ(log.CountContaining("render message 50 not shown"), 1u);
  EXPECT_EQ(log.CountContaining("render message 3 not shown"), 2u);
  EXPECT_EQ(recorder.Take(),
            (Lines{"effect 50000044 - (0.00, 0.00, -7.00)", "sound \"ice_match\"",
                   "sound \"booster4_spoon\""}))
      << "the failed ice hit got as far as its sound";
  // A further step shows that failed messages are not kept for another try: no new lines appear
  // and the count of failures stays at 1 + 2 = 3.
  Step(1, kDt);
  EXPECT_TRUE(recorder.Take().empty()) << "nothing is played twice";
  EXPECT_EQ(log.CountContaining("not shown"), 3u);
}

// Each of the two calls is made with one message waiting. Neither message may be played by the
// step that follows.
TEST_F(RenderManagerTest, ClearDataDropsPendingMessages) {
  Post(Kind::HammerHit, kMid);
  b.render->ClearData();
  Post(Kind::SpoonHit, kMid);
  b.render->ClearRenderList();
  Step(1, kDt);
  EXPECT_TRUE(recorder.Take().empty());
}

// Three blasts in one frame give three effects but one sound. The fourth comes 8 frames later, 8 /
// 64 = 0.125 s, which is past the tenth of a second, so it is heard and the total becomes 2.
TEST_F(RenderManagerTest, ThrottledSoundIsNotRepeatedWithinATenthOfASecond) {
  for (int i = 0; i < 3; ++i) {
    Post(Kind::HBombExplode, Shared<BombExplode>(kMid, Layer()));
  }
  Step(1, kDt);
  EXPECT_EQ(recorder.Take(), (Lines{"effect 50000014 container (0.00, 0.00, 0.00)",
                                    "effect 50000014 container (0.00, 0.00, 0.00)",
                                    "effect 50000014 container (0.00, 0.00, 0.00)",
                                    "sound \"booster_rocket\""}));
  Step(7, kDt);
  Post(Kind::HBombExplode, Shared<BombExplode>(kMid, Layer()));
  Step(1, kDt);
  EXPECT_EQ(engine::AudioLog::CountPlays("booster_rocket"), 2u) << "an eighth of a second later";
}


// --- playback details --------------------------------------------------------------------------

TEST_F(RenderManagerTest, SwapTrailPointsFromTheSecondPieceToTheFirstAtFourTimesTheSpeed) {
  // The first piece is to the right of the second, so the direction from second to first is +x and
  // the trail's up vector must turn to (1, 0, 0). Halfway between 0.78 and 0 is 0.39.
  Post(Kind::SwitchElement, Shared<SwitchElement>(Vector3{0.78f, 0.0f, 0.0f}, kMid, Layer()));
  Step(1, kDt);
  const GameObject* trail = testing_support::RenderRecorder::LastOut(50000001);
  ASSERT_NE(trail, nullptr);
  const Vector3 up = trail->transform().rotation() * Vector3::up();
  EXPECT_NEAR(up.x, 1.0f, 1e-4f);
  EXPECT_NEAR(up.y, 0.0f, 1e-4f);
  EXPECT_NEAR(trail->transform().localPosition().x, 0.39f, 1e-4f);
  // Inactive children are included, so each particle system of the trail is looked at. The ASSERT
  // below it keeps the loop from passing with nothing to check.
  const auto systems = trail->GetComponentsInChildren<engine::ParticleSystem>(engine::Inactive::Include);
  ASSERT_FALSE(systems.empty());
  for (const engine::ParticleSystem* system : systems) EXPECT_FLOAT_EQ(system->main().simulationSpeed, 4.0f);
}

// A hint consists of markers taken from the pools and a running sequence, both held by the cell.
// The test sets them up by hand and then checks that one message ends the sequence and sends the
// markers back.
TEST_F(RenderManagerTest, StopTipKillsTheHintAndReturnsItsMarkers) {
  Cell& cell = b.cell(1, 1);
  cell.UpTipShow = game::PoolManager::Ins().SpawnEffect(50000020, &cell.transform(), true);
  cell.LeftTipShow = game::PoolManager::Ins().SpawnEffect(50000022, &cell.transform(), true);
  // The sequence needs some tween to run; this one writes a local number for 5 s, long enough to
  // be still going when the message plays.
  float pulse = 0.0f;
  cell.seq = tween::MakeSequence();
  cell.seq->Append(tween::To<float>([&] { return pulse; }, [&](float v) { pulse = v; }, 1.0f, 5.0f));
  // A second reference, since the message empties cell.seq and the test must still ask the
  // sequence whether it was killed.
  const tween::SequencePtr hint = cell.seq;
  recorder.Restart();

  // The list also holds an empty handle and a cell without any hint. Both have to be passed over
  // without stopping the work on the rest or leaving a failure in the log.
  Post(Kind::StopTip, std::vector<engine::Handle<Cell>>{&cell, engine::Handle<Cell>(), &b.cell(0, 0)});
  Step(1, kDt);
  EXPECT_FALSE(hint->IsActive());
  EXPECT_EQ(cell.seq, nullptr);
  Step(1, kDt);
  EXPECT_EQ(recorder.Take(), (Lines{"return 50000020", "return 50000022"}));
  EXPECT_NE(cell.UpTipShow.get(), nullptr) << "the marker fields keep their references";
  EXPECT_FALSE(log.Contains("not shown"));
}

// The second message has no shell and asks for true. If it were applied to anything, or ended in a
// failure, the collider state or the log would tell; the collider must keep the false of the first
// message.
TEST_F(RenderManagerTest, ShellColliderFollowsTheMessageAndAGoneShellIsSkipped) {
  Element& shell = Piece(21, 1, 1, "shell");
  // The collider is put on the picture object, not on the piece's root, because that is where
  // playback is expected to switch it.
  auto& collider = shell.img->AddComponent<engine::BoxCollider2D>();
  b.TakeRender();
  Post(Kind::ActiveShell, Shared<ActiveShellInfo>(engine::Handle<Element>(&shell), false));
  Post(Kind::ActiveShell, Shared<ActiveShellInfo>(engine::Handle<Element>(), true));
  Step(1, kDt);
  EXPECT_FALSE(collider.enabled());
  EXPECT_FALSE(log.Contains("not shown"));
  Post(Kind::ActiveShell, Shared<ActiveShellInfo>(engine::Handle<Element>(&shell), true));
  Step(1, kDt);
  EXPECT_TRUE(collider.enabled());
}

// The piece is switched off before the message, and the shrinking would be invisible if playback
// did not switch it on again first.
TEST_F(RenderManagerTest, RemovedPieceIsShownAgainBeforeItShrinks) {
  Element& piece = Piece(4, 1, 1, "gone");
  piece.gameObject().SetActive(false);
  b.TakeRender();
  Post(Kind::RemoveElement, Shared<RemoveElement>(engine::Handle<Element>(&piece), kMid));
  Step(1, kDt);
  EXPECT_TRUE(piece.gameObject().activeSelf());
  Step(4, kDt);  // 5/64 s: the burst waits 0.06 s
  EXPECT_EQ(recorder.Take(), (Lines{"sequence", "sequence", "effect 4 container (0.00, 0.00, 0.00)"}));
}

class ReshuffleTest : public RenderFixture {
 protected:
  // Two plain pieces that take part in a reshuffle and two that may not: a jewel of code 22 and a
  // box of code 31. The plain ones lie on opposite corners, both about 1.10 units from the centre.
  ReshuffleTest() {
    plainA = &Piece(1, 0, 0, "a");
    plainB = &Piece(2, 2, 2, "b");
    jewel = &Piece(22, 1, 1, "jewel");
    boxed = &Piece(31, 0, 2, "box");
    b.TakeRender();
  }
  Element* plainA = nullptr;
  Element* plainB = nullptr;
  Element* jewel = nullptr;
  Element* boxed = nullptr;
};

// Follows both halves of a reshuffle. What moves is the picture object inside the piece; the piece
// keeps its cell, so a picture whose local position is zero again is home.
TEST_F(ReshuffleTest, PiecesGatherAtTheCentreAndSpreadBack) {
  Post(Kind::RefreshElement, engine::Handle<Board>(b.board));
  Step(1, kDt);
  const Lines gathered = recorder.Take();
  // Banner effect, sound, banner tween and one tween for each moving picture: five lines, so the
  // jewel and the box cannot have started one.
  ASSERT_EQ(gathered.size(), 5u);
  EXPECT_EQ(gathered[0], "effect 50000031 container (0.00, -4.00, 0.00)");
  EXPECT_EQ(gathered[1], "sound \"reshuffle_in\"");
  EXPECT_EQ(gathered[2], "tween reshuffle(Clone) 0.40");
  // Speed-based: the number is a speed until the tween starts.
  EXPECT_TRUE(gathered[3].starts_with("tween Img ")) << gathered[3];
  EXPECT_TRUE(gathered[4].starts_with("tween Img ")) << gathered[4];

  GameObject* banner = testing_support::RenderRecorder::LastOut(50000031);
  ASSERT_NE(banner, nullptr);
  Step(32, kDt);  // 0.5 s
  // The banner starts at y = -4 and needs 0.4 s to the centre. With 33 frames gone, 0.52 s, it has
  // arrived and is in its wait, and the plain pictures lie at the centre, switched off.
  EXPECT_NEAR(banner->transform().position().y, 0.0f, 1e-4f);
  EXPECT_FALSE(plainA->img->activeSelf());
  EXPECT_FALSE(plainB->img->activeSelf());
  EXPECT_NEAR(plainA->img->transform().position().magnitude(), 0.0f, 1e-4f);
  EXPECT_TRUE(jewel->img->activeSelf()) << "jewels stay";
  EXPECT_TRUE(boxed->img->activeSelf()) << "blocked cells stay";
  Step(64, kDt);  // a further second: waits 0.5 s, then leaves upward in 0.4 s
  EXPECT_NEAR(banner->transform().position().y, 5.0f, 1e-4f);
  Step(2, kDt);
  EXPECT_EQ(recorder.Take(), (Lines{"return 50000031"}));

  // The second message is posted by the test; the first does not lead to it by itself. Until it
  // plays, the plain pictures stay hidden at the centre.
  Post(Kind::FinishRefreshElement, engine::Handle<Board>(b.board));
  Step(1, kDt);
  const Lines spread = recorder.Take();
  ASSERT_EQ(spread.size(), 3u);
  EXPECT_EQ(spread[0], "sound \"reshuffle_out\"");
  EXPECT_TRUE(spread[1].starts_with("tween Img ")) << spread[1];
  EXPECT_TRUE(spread[2].starts_with("tween Img ")) << spread[2];
  EXPECT_TRUE(plainA->img->activeSelf());
  Step(4, kDt);
  // The way home is 1.10 units, a tenth of a second at this speed or about six and a half frames.
  // After the five frames so far the picture is still on its way; eight more are ample.
  EXPECT_GT(plainA->img->transform().localPosition().magnitude(), 0.1f) << "at 11 units a second";
  Step(8, kDt);
  EXPECT_NEAR(plainA->img->transform().localPosition().magnitude(), 0.0f, 1e-4f);
  EXPECT_NEAR(plainB->img->transform().localPosition().magnitude(), 0.0f, 1e-4f);
}

// The payload is a plain flag: true plays the state "shu", false plays "shu 2". The animator gets
// a small controller written out here with those states, so the test needs no scene.
TEST_F(RenderManagerTest, SkillBookOpensAndClosesAtHalfSpeed) {
  GameObject& display = GameObject::Create("GameSceneUI");
  auto& ui = display.AddComponent<GameSceneUIManager>();
  auto& book = GameObject::Create("Book", &display.transform()).AddComponent<engine::Animator>();
  book.SetRuntimeAnimatorController(engine::AnimatorController::Parse(R"({"name": "Book",
      "states": [{"name": "idle", "clip": "idle", "length": 1},
                 {"name": "shu", "clip": "shu", "length": 1},
                 {"name": "shu 2", "clip": "shu 2", "length": 1}]})", "Animators/Book"));
  // The book is handed to the UI manager by hand, since this object was put together in code. It
  // has to be set before the first message plays.
  ui.AnimBook = &book;

  Post(Kind::ControllBook, true);
  Step(1, kDt);
  EXPECT_TRUE(book.GetCurrentAnimatorStateInfo(0).IsName("shu"));
  EXPECT_FLOAT_EQ(book.speed(), 0.5f);
  Post(Kind::ControllBook, false);
  Step(1, kDt);
  EXPECT_TRUE(book.GetCurrentAnimatorStateInfo(0).IsName("shu 2"));
}


// --- flights that feed the board -------------------------------------------------------------

class FlightTest : public RenderFixture {};

// The game counts twice. targetListByCollect goes by pieces not yet sent off and decides isFinish
// at departure; targetList is the number shown and drops on arrival, where isFinishing is set.
// Colour 3 is at index 2 of both lists.
TEST_F(FlightTest, CollectedPieceMarksTheWinWhenItLeavesAndCountsItsTargetWhenItArrives) {
  struct Case {
    const char* name;
    std::vector<int> targets;  // shown counts
    int leftToCollect;          // of colour 3, besides the one in flight
    bool wins;
  };
  const Case cases[] = {
      {"the last target", {0, 0, 1}, 0, true},
      {"another of its colour still to collect", {0, 0, 2}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b.SetTargets(c.targets);
    // The piece in flight is already left out of this list. 0 means it was the last one, so the
    // level is won as it leaves; 1 means another is still on the board and both flags stay false.
    b.logic->levelData.targetListByCollect.assign(b.logic->levelData.targetList.size(), 0);
    b.logic->levelData.targetListByCollect[2] = c.leftToCollect;
    // The flags are cleared in each round, because the first case sets both and the second expects
    // them false.
    b.logic->isFinish = false;
    b.logic->isFinishing = false;
    Element& piece = Piece(3, 0, 0, "collected");
    // The counter sits at another depth: only its x and y count.
    Post(Kind::CollectStandardElement,
         Shared<CollectStandardElement>(engine::Handle<Board>(b.board), engine::Handle<Element>(&piece), 3,
                                        Vector3{1.5f, 2.5f, 5.0f}, 0.4f, 7));
    // The original is destroyed right after posting. The flight, the win and the count must not
    // depend on its staying alive.
    engine::Object::Destroy(&piece.gameObject());
    Step(1, kDt);
    EXPECT_EQ(b.logic->isFinish, c.wins) << "set as the flight starts";
    EXPECT_EQ(b.logic->levelData.targetList[2], c.targets[2]) << "not yet arrived";
    // Waits for the count itself and not for a computed time; 600 frames is the limit after which
    // the test gives up.
    ASSERT_TRUE(StepUntil([&] { return b.logic->levelData.targetList[2] == c.targets[2] - 1; }, 600, kDt));
    EXPECT_EQ(b.logic->isFinishing, c.wins);
    Step(2, kDt);
    EXPECT_EQ(b.logic->levelData.targetList[2], c.targets[2] - 1) << "counted once";
    EXPECT_FALSE(log.Contains("not shown"));
  }
}

// The flight is carried by a copy of the piece. Here the copy is destroyed on its way: the flight
// must end without an error and the shown target must stay at 1.
TEST_F(FlightTest, CollectedPieceWhoseCopyIsGoneEndsQuietly) {
  b.SetTargets({0, 0, 1});
  Element& piece = Piece(3, 0, 0, "collected");
  Post(Kind::CollectStandardElement,
       Shared<CollectStandardElement>(engine::Handle<Board>(b.board), engine::Handle<Element>(&piece), 3,
                                      Vector3{1.5f, 2.5f, 0.0f}, 0.4f, 7));
  Step(1, kDt);
  // Shows that the flight has registered with the update loop by now, so there is something to
  // interrupt.
  const std::size_t items = b.loop->UpdateList.size();
  ASSERT_GT(items, 0u);
  // The copy is the newest plain piece of code 3 under the board.
  for (int i = b.board->container->transform().childCount(); i-- > 0;) {
    // The copy is told from real pieces by row 999, far outside a board of three rows. The search
    // goes from the last child backwards and stops at the first match.
    const Element* copy = b.board->container->transform().GetChild(i)->GetComponent<Element>();
    if (copy != nullptr && copy->row() == 999) {
      engine::Object::Destroy(&copy->gameObject());
      break;
    }
  }
  Step(3, kDt);
  EXPECT_EQ(b.logic->levelData.targetList[2], 1) << "a copy that never arrives counts nothing";
  EXPECT_FALSE(log.Contains("not shown"));
}

struct BeamCase {
  const char* name;
  // The kind asked for in the message. It need not be a kind a piece can have: 603 stands in the
  // message and the struck pieces become 11 or 12.
  int type3;
  std::vector<int> becomes;  // kinds the struck piece may turn into
};

class ColourCombinationTest : public RenderFixture, public testing::WithParamInterface<BeamCase> {};

// Three pieces are struck, one of them under bramble. The two open ones must turn when their beams
// arrive, not when the message plays, and the covered one must stay as it is.
TEST_P(ColourCombinationTest, EachBeamTurnsItsPieceIntoTheCombinationsBombOnArrival) {
  const BeamCase& c = GetParam();
  // A fixed seed makes the choice between rocket 11 and 12 the same in each run.
  engine::Random::InitState(5);
  Element& near = Piece(2, 1, 2, "near");
  Element& far = Piece(2, 2, 0, "far");
  Element& covered = Piece(2, 0, 0, "covered");
  b.Place(10000, 0, 0);  // bramble over it
  // Puts the pieces in the state of pieces already taken up by a sweep: moving and marked as
  // removed. The test can then see which of them playback lets go again.
  for (Element* p : {&near, &far, &covered}) {
    p->SetMoving(true);
    p->removed = true;
  }
  b.TakeRender();
  // Taken after the three pieces were set moving, so they are part of this number.
  const int moving = b.board->movingCount();
  Post(Kind::ColorBombExplode,
       Shared<ColorBombExplode>(kMid, engine::Handle<Board>(b.board),
                                std::vector<Vector3>{near.transform().position(), far.transform().position(),
                                                     covered.transform().position()},
                                std::vector<engine::Handle<Element>>{&near, &far, &covered}, c.type3));
  Step(1, kDt);
  EXPECT_EQ(near.type(), 2) << "nothing turns before its beam arrives";
  Step(64, kDt);
  for (Element* p : {&near, &far, &covered}) {
    SCOPED_TRACE(p->gameObject().name());
    if (p == &covered) {
      EXPECT_EQ(p->type(), 2) << "the beam's hit goes to the bramble";
    } else {
      EXPECT_NE(std::find(c.becomes.begin(), c.becomes.end(), p->type()), c.becomes.end()) << p->type();
    }
    // A piece of exactly the combination's kind is held for the sweep's removal list; a random
    // rocket and a piece under bramble are left standing.
    const bool held = p != &covered && p->type() == c.type3;
    EXPECT_EQ(p->moving(), held);
    EXPECT_EQ(p->removed, held);
  }
  // All three let go of their moving state, and the two open pieces take it up again if they
  // became exactly the kind asked for. Starting from 3, that leaves 2 for kinds 10 and 13, and 0
  // for 603, because 11 and 12 are never equal to 603.
  EXPECT_EQ(b.board->movingCount(), moving - 3 + (c.type3 == 603 ? 0 : 2));
  EXPECT_FALSE(log.Contains("not shown"));
}

const BeamCase kBeamCases[] = {
    {"FlyBombs", 10, {10}},
    {"AreaBombs", 13, {13}},
    {"RandomRockets", 603, {11, 12}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ColourCombinationTest, testing::ValuesIn(kBeamCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The beams are fired one after another, so their number sets the length of the whole effect. All
// ten go to the same point, which leaves the firing times as the one thing measured; the burst
// follows about 0.8 s after the last beam.
TEST_F(FlightTest, ColourBombWithTenTargetsFiresItsLastBeamAfterAboutSixTenthsOfASecond) {
  std::vector<Vector3> targets(10, kCorner);
  Post(Kind::ColorBombExplode, Shared<ColorBombExplode>(kMid, engine::Handle<Board>(b.board), targets,
                                                        std::vector<engine::Handle<Element>>{}, -1));
  int beams = 0;
  float last = 0.0f;
  float burst = -1.0f;
  // Frames count from 1 because the lines are read after the step, so frame * kDt is the time that
  // has passed. 128 frames are 2 s, enough for the burst at 1.4 s.
  for (int frame = 1; frame <= 128; ++frame) {
    Step(1, kDt);
    for (const std::string& line : recorder.Take()) {
      if (line.starts_with("effect 50000024")) {
        ++beams;
        // Overwritten with each beam, so it ends as the time of the last one, while burst keeps
        // the first time it is given.
        last = static_cast<float>(frame) * kDt;
      }
      if (line.starts_with("effect 50000026") && burst < 0.0f) burst = static_cast<float>(frame) * kDt;
    }
  }
  EXPECT_EQ(beams, 10);
  EXPECT_NEAR(last, 0.6f, 2 * kDt);
  EXPECT_NEAR(burst, 1.4f, 2 * kDt);
}

// The target is 2.5 units off but the bee covers two units, 2 / 4 = 0.5 s, the length in the tween
// line. It is first seen at x = 0.06 because it already moves 4 / 64 = 0.0625 in the frame it
// appears. The 3 and 1 in its name match the Vector2 in the message.
TEST_F(FlightTest, BeeOfTwoAndAHalfUnitsMakesTwoHalfWavesAndIsNamedAfterItsBomb) {
  const float speed = 4.0f;
  Post(Kind::SingleBeeExplod,
       Shared<SingleBeeExplod>(kMid, Layer(), kMid, engine::Vector2(3.0f, 1.0f), Vector3{2.5f, 0.0f, 0.0f}, 0.0f,
                               0.5f, engine::Handle<Board>(b.board), 12, 99.0f, speed));
  Step(1, kDt);
  EXPECT_EQ(recorder.Take(), (Lines{"effect 50000037 container (0.00, 0.00, 0.00)",
                                    "effect 50000038 container (0.06, 0.00, 0.00)",
                                    "sound \"booster_bee_fly\"", "tween flybomb1_3_1 0.50"}));
  GameObject* bee = GameObject::Find("flybomb1_3_1");
  ASSERT_NE(bee, nullptr);
  // Two units at four a second, its first step in the frame it was shown: half a second, then it
  // goes back.
  Step(16, kDt);
  // 17 frames have passed, the one it appeared in among them: 17 * 0.0625 = 1.0625.
  EXPECT_NEAR(bee->transform().localPosition().x, 17 * kDt * speed, 1e-4f);
  Step(18, kDt);
  // Frame 35 by now, but the bee moved last in frame 33, to 33 * 0.0625 = 2.0625. After that it is
  // returned and keeps its place.
  EXPECT_NEAR(bee->transform().localPosition().x, 33 * kDt * speed, 1e-4f) << "its last step";
  EXPECT_EQ(recorder.Take(), (Lines{"return 50000038"}));
}

TEST_F(FlightTest, PieceFliesIntoTheNewBombAndIsGoneOnArrival) {
  Element& source = Piece(4, 0, 0, "source");
  b.TakeRender();
  ElementRemoveInfo entry(&b.cell(0, 0), false, false, false, 0.2f);
  Post(Kind::CreateOneMoveToBomb,
       Shared<CreateOneMoveToBomb>(engine::Handle<Board>(b.board), 4, entry, kCorner, 0.25f));
  Step(1, kDt);
  EXPECT_NEAR(source.transform().localScale().x, 0.0f, 1e-6f) << "hidden in place";
  // Counted while the copy is in flight, so that a smaller number later proves it was removed from
  // the container.
  const int copies = b.board->container->transform().childCount();
  Step(20, kDt);
  EXPECT_LT(b.board->container->transform().childCount(), copies) << "the copy is destroyed";
  EXPECT_FALSE(log.Contains("not shown"));
}

// The fifth value of the message is the colour. For 2 the particles must start white at about half
// opacity, 127 of 255; the first particle system of the effect is the one examined.
TEST_F(FlightTest, SkillChargeOfColourTwoIsWhite) {
  Post(Kind::CollectSkillPower, Shared<CollectSkillPower>(kMid, kCorner, 0.5f, 3.0f, 2, Layer()));
  Step(1, kDt);
  const GameObject* spark = testing_support::RenderRecorder::LastOut(50000047);
  ASSERT_NE(spark, nullptr);
  const auto systems = spark->GetComponentsInChildren<engine::ParticleSystem>(engine::Inactive::Include);
  ASSERT_FALSE(systems.empty());
  const engine::Color colour = systems.front()->main().startColor;
  EXPECT_FLOAT_EQ(colour.r, 1.0f);
  EXPECT_FLOAT_EQ(colour.g, 1.0f);
  EXPECT_FLOAT_EQ(colour.b, 1.0f);
  EXPECT_NEAR(colour.a, 127.0f / 255.0f, 1e-6f);
}

TEST_F(FlightTest, GloveCarriesThePieceAndGoesBackAfterItsSequence) {
  Element& one = Piece(1, 0, 0, "one");
  Piece(2, 0, 1, "two");
  b.TakeRender();
  // The second piece is fetched from its cell, since its reference was not kept when it was
  // placed.
  Post(Kind::GloveMove, Shared<GloveMove>(engine::Handle<Element>(&one), engine::Handle<Element>(b.cell(0, 1).element())));
  Step(1, kDt);
  const Lines shown = recorder.Take();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "effect 50000046 container (-0.78, -0.78, 0.00)");
  // 75 frames in all, just short of the sequence's 1.2 s, so no line may have come yet. The four
  // frames that follow reach 1.23 s, past the end and the frame in which the glove goes back.
  Step(74, kDt);  // 1.17 s
  EXPECT_TRUE(recorder.Take().empty());
  Step(4, kDt);  // 1.2 s and the frame after
  EXPECT_EQ(recorder.Take(), (Lines{"return 50000046"}));
}

// Here the vase itself makes the flight, not a copy, so its end is checked by looking for its name
// in the scene: still there after 91 frames, gone after 97 (1.52 s).
TEST_F(FlightTest, VaseRisesWobblesAndIsDestroyedAfterItsFlight) {
  testing_support::ScopedTuning tuning;
  // Set before the message plays, so that the run does not depend on what value the setting had
  // before.
  tuning->rate = 1.2f;
  Element& vase = Piece(1, 1, 1, "vase");
  b.TakeRender();
  Post(Kind::CollectVaseElement, Shared<CollectVaseElement>(engine::Handle<Board>(b.board),
                                                            &vase.transform(), Vector3{2.0f, 5.0f, 0.0f}, 0.5f, 0.25f));
  Step(1, kDt);
  EXPECT_EQ(recorder.Take(), (Lines{"sound \"collect_vase\"", "tween vase 0.20", "tween vase 1.40", "tween vase 0.20",
                                    "tween vase 0.50", "tween vase 0.50"}));
  Step(90, kDt);
  EXPECT_NE(GameObject::Find("vase"), nullptr) << "still flying at 1.42 s";
  Step(6, kDt);
  EXPECT_EQ(GameObject::Find("vase"), nullptr);
}

// Uses the vase's payload type, but the thing that flies is an effect from a pool. It hangs on
// "Board" and not on "container", it is returned at the end, and the chest the message refers to
// is left in place.
TEST_F(FlightTest, PearlFliesAsItsOwnEffectAndGoesBack) {
  Element& chest = Piece(51, 1, 1, "chest");
  b.TakeRender();
  Post(Kind::CollectPearl, Shared<CollectVaseElement>(engine::Handle<Board>(b.board), &chest.transform(),
                                                      Vector3{2.0f, 5.0f, 0.0f}, 0.5f, 0.5f));
  Step(1, kDt);
  const Lines shown = recorder.Take();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "effect 50000008 Board (0.00, 0.00, 0.00)");
  Step(98, kDt);
  EXPECT_EQ(recorder.Take(), (Lines{"return 50000008"}));
  EXPECT_NE(GameObject::Find("chest"), nullptr) << "the chest stays";
}

// --- the game's pause --------------------------------------------------------------------------

TEST_F(RenderManagerTest, BoardTweenStaysStillWhilePausedAndFinishesAfterResume) {
  Element& fish = Piece(25, 1, 1, "fish");
  b.TakeRender();
  Post(Kind::ProcessFish, Shared<ProcessShell>(engine::Handle<Element>(&fish), kMid));
  // 8 frames of 1/64 s. The scale is therefore somewhere between 1 and 1.5, which the two checks
  // below make sure of before the pause is tried.
  Step(8, kDt);  // an eighth of a second into its 0.4 s
  const float before = fish.transform().localScale().x;
  EXPECT_GT(before, 1.0f);
  EXPECT_LT(before, 1.5f);

  b.loop->PauseGame();
  // Two seconds, far longer than the tween and the effect would need. Had either gone on during
  // the pause, the scale would differ or a "return 21" line would be here.
  Step(128, kDt);
  EXPECT_FLOAT_EQ(fish.transform().localScale().x, before);
  EXPECT_EQ(recorder.Take(),
            (Lines{"effect 21 container (0.00, 0.00, 0.00)", "sound \"nut_match\"", "tween fish 0.40"}))
      << "the splinters are not returned while paused";

  b.loop->PlayGame();
  // Counts from the pause: 8 + 16 = 24 frames, 0.375 s of the 0.4 s, so the fish is not yet at
  // full size. The next 24 frames take it past the end.
  Step(16, kDt);
  EXPECT_LT(fish.transform().localScale().x, 1.5f) << "goes on from where it stood";
  Step(24, kDt);
  EXPECT_NEAR(fish.transform().localScale().x, 1.5f, 1e-4f);
  EXPECT_EQ(recorder.Take(), (Lines{"return 21"}));
}

// The message is posted during the pause and must be held back, not lost: it is still the one
// entry in the list after four frames and plays in the first step after PlayGame.
TEST_F(RenderManagerTest, PausedGameHoldsBackTheRenderStep) {
  b.loop->PauseGame();
  Post(Kind::HammerHit, kMid);
  Step(4, kDt);
  EXPECT_TRUE(recorder.Take().empty());
  EXPECT_EQ(b.render->renderMessageList.size(), 1u);
  b.loop->PlayGame();
  Step(1, kDt);
  EXPECT_EQ(recorder.Take(),
            (Lines{"effect 50000043 - (0.00, 0.00, -7.00)", "sound \"booster5_hammer\""}));
}

// The swelling of the box and its settling are two separate tweens. This one watches the second:
// the pause starts just after the swelling, and the box must reach scale 1 all the same, where the
// fish above stands still.
TEST_F(RenderManagerTest, BoxSettlesBackWithAPlainTweenThatIgnoresThePause) {
  Element& box = Piece(33, 1, 1, "box");
  box.color = 32;
  b.TakeRender();
  Post(Kind::ProcessBox, Shared<ProcessBox>(engine::Handle<Element>(&box), kMid, 33));
  // The sound is played when the swelling ends, so it marks the moment the box is at its largest.
  // The swelling takes about six frames; 20 is the limit.
  ASSERT_TRUE(StepUntil([&] { return engine::AudioLog::CountPlays("wood_match") > 0; }, 20, kDt));
  EXPECT_GT(box.transform().localScale().x, 1.1f) << "popped";
  b.loop->PauseGame();
  Step(16, kDt);
  EXPECT_NEAR(box.transform().localScale().x, 1.0f, 1e-4f);
}


// --- stand-by looks and chests ---------------------------------------------------------------

class StandbyTest : public RenderFixture {
 protected:
  // Plays the stand-by message of the piece for the type.
  void Show(Element& piece, int type, bool isShowAnim = false) {
    // The type in the message picks the look, not the piece's own code. The tests can so place a
    // plain piece of code 1 and show it as 13, 51 or 62. The message plays before Show returns.
    Post(Kind::ShowStandbyEffect,
         Shared<ShowStandbyEffect>(engine::Handle<Element>(&piece), type,
                                   engine::Handle<engine::Transform>(&piece.img->transform()), isShowAnim));
    Step(1, kDt);
  }
  // Gives "-" when no effect is worn, so the table test fails with a readable text and does not
  // read through an empty handle.
  static std::string Worn(const Element& piece) {
    const GameObject* worn = piece.StandByBomb.get();
    return worn != nullptr ? worn->name() : std::string("-");
  }
  // Reads the switch on the renderer. The picture object stays active in both cases, because the
  // worn effect is its child and would vanish with it.
  static bool PictureShown(const Element& piece) { return piece.ImgRenderer()->enabled(); }
};

struct StandbyCase {
  int type;
  // A part of the object's name, looked for with find; copies of a prefab carry an addition such
  // as "(Clone)", so the whole name would not match.
  const char* effect;
  bool picture;
};

class StandbyTable : public StandbyTest, public testing::WithParamInterface<StandbyCase> {};

// The effect must hang on the picture object, so that it moves along whenever the picture does. In
// the table the ring of 22 is the one effect that leaves the picture visible; the others take its
// place.
TEST_P(StandbyTable, EachSpecialKindWearsItsEffectAndKeepsOrHidesItsPicture) {
  const StandbyCase c = GetParam();
  Element& piece = Piece(1, 1, 1, "p");
  b.TakeRender();
  Show(piece, c.type);
  EXPECT_NE(Worn(piece).find(c.effect), std::string::npos) << Worn(piece);
  EXPECT_EQ(PictureShown(piece), c.picture);
  EXPECT_EQ(&piece.StandByBomb->transform().parent()->gameObject(), piece.img.get());
  EXPECT_FALSE(log.Contains("not shown"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, StandbyTable,
                         testing::Values(StandbyCase{22, "StandbyRing", true},
                                         StandbyCase{13, "StandbyBomb", false},
                                         StandbyCase{10, "DX_StandbyBee", false},
                                         StandbyCase{14, "StandbyCBomb", false},
                                         StandbyCase{25, "StandbyFish", false},
                                         StandbyCase{61, "StandbyTreasure", false}));

// Three messages on one piece: 13 puts an effect on, 3 must leave it, and 15 must take it off.
// After the last one the piece's reference is empty, although the effect object lives on in its
// pool.
TEST_F(StandbyTest, APlainColourLeavesTheWornEffectAndAnotherKindTakesItOff) {
  Element& piece = Piece(1, 1, 1, "p");
  b.TakeRender();
  Show(piece, 13);
  // Kept apart from the piece, because the field is emptied later and the test still has to find
  // the object.
  const engine::Handle<GameObject> glow = piece.StandByBomb;
  Show(piece, 3);
  EXPECT_EQ(piece.StandByBomb.get(), glow.get()) << "plain colours change nothing";
  Show(piece, 15);
  EXPECT_EQ(piece.StandByBomb.get(), nullptr);
  Step(2, kDt);
  ASSERT_NE(glow.get(), nullptr);
  EXPECT_FALSE(glow->activeSelf()) << "the glow went back to its pool";
}

// Without the flag the effect stands at scale 1 from the start. With it, the scale is off 1 after
// 9 frames and exactly back after 41, about 0.64 s; a rest left over would leave the piece a
// little too large for good.
TEST_F(StandbyTest, TheShowAnimationPunchesTheEffectAndEndsAtUnitScale) {
  Element& piece = Piece(1, 1, 1, "p");
  b.TakeRender();
  Show(piece, 11, false);
  EXPECT_EQ(piece.StandByBomb->transform().localScale(), Vector3(1, 1, 1)) << "no punch without the flag";
  Show(piece, 12, true);
  Step(8, kDt);
  EXPECT_NE(piece.StandByBomb->transform().localScale(), Vector3(1, 1, 1));
  Step(32, kDt);
  EXPECT_EQ(piece.StandByBomb->transform().localScale(), Vector3(1, 1, 1));
}

// First the still looks: 51 is an open chest with its pearl, 62 a closed one without. Then the
// closing itself, where the code the piece has when the message plays decides whether anything
// moves.
TEST_F(StandbyTest, ChestsOpenWithTheirPearlAndCloseOverIt) {
  Element& chest = Piece(1, 1, 1, "chest");
  b.TakeRender();
  Show(chest, 51);
  StandByTreasureItem* look = chest.StandByBomb->GetComponent<StandByTreasureItem>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->Ani->AnimationName(), "open2");
  EXPECT_TRUE(look->Peral->gameObject().activeSelf());
  Show(chest, 62);
  // Read again after each Show, since another type can put a different object on the piece and the
  // earlier pointer would then belong to an effect that is no longer worn.
  look = chest.StandByBomb->GetComponent<StandByTreasureItem>();
  EXPECT_EQ(look->Ani->AnimationName(), "close2");
  EXPECT_FALSE(look->Peral->gameObject().activeSelf());

  // Closing at the end of a move: only a chest that is closed by now plays.
  Show(chest, 51);
  look = chest.StandByBomb->GetComponent<StandByTreasureItem>();
  // With 51 the chest counts as open, and the message must leave the animation at "open2". Changed
  // to 52 the same message starts "close1".
  chest.color = 51;
  Post(Kind::UpgradeTreasure, engine::Handle<Element>(&chest));
  Step(1, kDt);
  EXPECT_EQ(look->Ani->AnimationName(), "open2");
  chest.color = 52;
  Post(Kind::UpgradeTreasure, engine::Handle<Element>(&chest));
  Step(1, kDt);
  EXPECT_EQ(look->Ani->AnimationName(), "close1");
  // 17 frames after the message, 0.27 s, the pearl is still visible; four frames later, at 0.33 s,
  // it must be off. Hiding it at once would make it vanish under an open lid.
  Step(16, kDt);
  EXPECT_TRUE(look->Peral->gameObject().activeSelf()) << "the pearl stays until the lid is down";
  Step(4, kDt);
  EXPECT_FALSE(look->Peral->gameObject().activeSelf());
}

// ShowPearl is called directly, without a message. The tween takes 0.2 s, about 13 frames, so the
// pearl is smaller than full size after 7 frames and has reached it after 17.
TEST_F(StandbyTest, TheShownPearlGrowsToFullSizeInAFifthOfASecond) {
  Element& chest = Piece(1, 1, 1, "chest");
  b.TakeRender();
  Show(chest, 52);
  StandByTreasureItem& look = *chest.StandByBomb->GetComponent<StandByTreasureItem>();
  look.ShowPearl();
  EXPECT_TRUE(look.Peral->gameObject().activeSelf());
  Step(7, kDt);
  EXPECT_LT(look.Peral->localScale().x, 1.0f);
  Step(10, kDt);
  EXPECT_GE(look.Peral->localScale().x, 1.0f);
}

// Runs with sound off first, then on. The setting is changed in the live user data, so the
// component has to read it when it is shown and not rely on an earlier value.
TEST_F(StandbyTest, ABeeEffectBuzzesWhenItShowsOnlyWithSoundOn) {
  for (const bool sound : {false, true}) {
    UserDataManager::Instance().userData().soundEnabled = sound;
    GameObject& bee = GameObject::Create("bee");
    // Kept inactive while it is put together, so that the component wakes with its source and clip
    // in place when the object is switched on.
    bee.SetActive(false);
    auto& source = bee.AddComponent<engine::AudioSource>();
    // Otherwise the source would start by itself on activation, and isPlaying would be true with
    // the sound setting off as well.
    source.SetPlayOnAwake(false);
    source.SetClip(engine::Resources::LoadAudioClip("Sound/elements_moving"));
    bee.AddComponent<PlayBeeAudio>();
    bee.SetActive(true);
    EXPECT_EQ(source.isPlaying(), sound) << "sound " << sound;
  }
}

}  // namespace
}  // namespace game

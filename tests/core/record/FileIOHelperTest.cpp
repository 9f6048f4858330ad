// The encrypted file store: round trips, other passwords, damaged and hostile files, failed saves.
#include "core/record/FileIOHelper.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "UserDataSamples.h"
#include "engine/system/AtomicFile.h"
#include "savefile/StoreError.h"
#include "support/LogCapture.h"
#include "support/NrbfBytes.h"
#include "support/ScopedTempDir.h"

namespace {

using game::DesEncryption;
using game::FileIOHelper;
using game::UserData;
using game::VersionInfo;
using store::StoreError;
using store::StoreErrorKind;
using testing_support::LogCapture;
using testing_support::NrbfBytes;
using testing_support::ScopedTempDir;

// A record is encoded to a binary stream, encrypted and written as one file; reading goes the
// other way and yields an object graph, whose class the caller checks before decoding it. The
// fixture gives each test its own folder and a store whose cipher is already set, which saving and
// reading both need. Some tests write raw bytes to the path to make damaged or unusual files.
// Failures are told apart by the kind of StoreError: Io for the file itself, Decrypt for the
// cipher, Format for the content.
const std::string kPassword = "Harrowmere.Saltcombe.Vey@0001";

std::vector<uint8_t> Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so a shorter file written to the same path keeps no tail of the longer one
// before it.
void Put(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs f and gives the kind of StoreError it throws. If f returns normally the test is marked as
// failed, and Io is returned just because a value is needed; exceptions of other types pass
// through to the test framework.
StoreErrorKind FailureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const StoreError& e) {
    return e.Kind();
  }
  ADD_FAILURE() << "no failure";
  return StoreErrorKind::Io;
}

class FileIOHelperTest : public ::testing::Test {
 protected:
  FileIOHelperTest() { store.InitDesEnc(kPassword); }

  std::string Path(const std::string& name = "GameData.dat") const { return (dir.path() / name).string(); }

  UserData ReadRecord(const std::string& path) {
    const auto root = store.ReadFile(path);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(store::NrbfIs<UserData>(*root));
    return store::NrbfDecode<UserData>(*root);
  }

  // Declared before the store, so it is destroyed after it and the folder outlives the object that
  // writes there.
  ScopedTempDir dir;
  FileIOHelper store;
};

TEST_F(FileIOHelperTest, ReadsBackARecordWithEveryFieldSet) {
  const UserData full = core_test::FullRecord();
  store.SaveFile(Path(), full);
  EXPECT_EQ(ReadRecord(Path()), full);
  const auto plain = store::NrbfWriter().Write(*store::NrbfEncode(full));
  // Padding always adds 1 to 8 bytes, hence the + 1 even for whole blocks: 16 plain bytes give 24.
  // An exact match leaves no room for a header or a checksum.
  EXPECT_EQ(std::filesystem::file_size(Path()), (plain.size() / 8 + 1) * 8);  // ciphertext alone
}

TEST_F(FileIOHelperTest, ReadsBackTheVersionRecord) {
  store.SaveFile(Path("VersionData.dat"), VersionInfo{12});
  const auto root = store.ReadFile(Path("VersionData.dat"));
  ASSERT_TRUE(store::NrbfIs<VersionInfo>(*root));
  EXPECT_FALSE(store::NrbfIs<UserData>(*root));  // the caller's type check
  EXPECT_EQ(store::NrbfDecode<VersionInfo>(*root).Version, 12);
}

TEST_F(FileIOHelperTest, ASaveReplacesTheWholeFile) {
  store.SaveFile(Path(), core_test::FullRecord());
  const UserData small;
  // A default record is shorter than a full one, so bytes left over from the first save would show
  // up here.
  store.SaveFile(Path(), small);
  EXPECT_EQ(ReadRecord(Path()), small);
  // One entry in the folder: the save leaves no temporary file beside the record.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(FileIOHelperTest, TheLastCipherWins) {
  // Replaces the cipher set by the fixture; the save below uses this password and the first one no
  // longer opens the file.
  store.InitDesEnc("Other.Password.For@Later");
  store.SaveFile(Path(), core_test::FullRecord());
  FileIOHelper reader;
  reader.InitDesEnc(kPassword);
  EXPECT_THROW(reader.ReadFile(Path()), StoreError);
  reader.InitDesEnc("Other.Password.For@Later");
  EXPECT_EQ(store::NrbfDecode<UserData>(*reader.ReadFile(Path())), core_test::FullRecord());
}

// DES ignores the lowest bit of each key byte, so passwords differing only there in characters
// 9 to 24 are the same key; every other password fails.
bool SameEffectiveKey(const DesEncryption& a, const DesEncryption& b) {
  // The mask drops the ignored bit of each key byte. The IV is compared whole, so in characters 1
  // to 8, which feed both key and IV, any difference makes the passwords distinct.
  for (int i = 0; i < DesEncryption::KeyLength; ++i)
    if ((a.Key()[i] & 0xFE) != (b.Key()[i] & 0xFE)) return false;
  return a.IV() == b.IV();
}

TEST_F(FileIOHelperTest, AnotherPasswordNeverYieldsARecord) {
  store.SaveFile(Path(), core_test::FullRecord());
  const DesEncryption own(kPassword);
  std::size_t atDecryption = 0;
  for (int i = 0; i < 400; ++i) {
    std::string other = kPassword;
    // Puts one character between '!' and 'z' at one of the 24 places that count. For i = 30 the
    // place is 6 and the offset is 213 % 90 = 33, which gives 'B'.
    other[static_cast<std::size_t>(i % 24)] = static_cast<char>('!' + (i * 7 + 3) % 90);
    const DesEncryption cipher(other);
    // Also skips the rounds in which the new character happens to equal the old one.
    if (SameEffectiveKey(cipher, own)) continue;
    const auto kind = FailureOf([&] { FileIOHelper::ReadEncrypted(Path(), cipher, store::NrbfReader(game::SaveFileSchema::Types())); });
    // The file itself is sound, so a wrong password must show as Decrypt or Format, never as Io.
    EXPECT_NE(kind, StoreErrorKind::Io);
    if (kind == StoreErrorKind::Decrypt) ++atDecryption;
  }
  EXPECT_GT(atDecryption, 250u);  // the padding check catches most; the stream check the rest
}

// Other encrypted files (the server caches) use the same pipeline with their own cipher and classes.
TEST_F(FileIOHelperTest, TheSamePipelineServesOtherCiphersAndClassSets) {
  const DesEncryption cacheCipher("Marrowfield.Ostbury.Quen@7701");
  FileIOHelper::WriteEncrypted(Path("Cache.dat"), *store::NrbfEncode(VersionInfo{3}), cacheCipher);
  // This reader knows VersionInfo alone, and any other class in the stream is refused.
  const store::NrbfReader versionsOnly(store::SchemaSet{&store::NrbfClass<VersionInfo>::Binding().Schema()});
  const auto root = FileIOHelper::ReadEncrypted(Path("Cache.dat"), cacheCipher, versionsOnly);
  EXPECT_EQ(store::NrbfDecode<VersionInfo>(*root).Version, 3);
  EXPECT_THROW(store.ReadFile(Path("Cache.dat")), StoreError);  // not the save password
  FileIOHelper::WriteEncrypted(Path("Cache.dat"), *store::NrbfEncode(UserData{}), cacheCipher);
  // The password is right here, so the failure is Format rather than Decrypt: the class list
  // refuses the record after decryption has worked.
  EXPECT_EQ(FailureOf([&] { FileIOHelper::ReadEncrypted(Path("Cache.dat"), cacheCipher, versionsOnly); }),
            StoreErrorKind::Format);  // outside that reader's classes
}

TEST_F(FileIOHelperTest, WithoutACipherNothingIsReadOrWritten) {
  FileIOHelper fresh;
  EXPECT_EQ(FailureOf([&] { fresh.SaveFile(Path(), UserData{}); }), StoreErrorKind::Decrypt);
  // The save fails before it touches the disk, so no empty file is left behind.
  EXPECT_FALSE(std::filesystem::exists(Path()));
  // A file must exist for the next check, or the read could fail with Io instead of for want of a
  // cipher.
  store.SaveFile(Path(), UserData{});
  EXPECT_EQ(FailureOf([&] { fresh.ReadFile(Path()); }), StoreErrorKind::Decrypt);
}

TEST_F(FileIOHelperTest, AMissingFileIsAnIoError) {
  EXPECT_EQ(FailureOf([&] { store.ReadFile(Path()); }), StoreErrorKind::Io);
}

// Every cut near either end, and at every block boundary between.
// Damage is a file read whole that does not decrypt or decode; a file that cannot be read is not.
TEST_F(FileIOHelperTest, AFolderInPlaceOfTheFileIsAnIoError) {
  std::filesystem::create_directory(Path());
  // The path exists, so a test for existence would not be enough; the failed read itself must be
  // reported as Io and not as damage.
  EXPECT_EQ(FailureOf([&] { store.ReadFile(Path()); }), StoreErrorKind::Io);
}

TEST_F(FileIOHelperTest, ABackgroundSaveIsReadBackAndTheNewestOfARowLands) {
  UserData record = core_test::FullRecord();
  // The saves are queued without waiting in between. The test asks just for the last one, coin 20,
  // and does not say whether the earlier ones reach the disk.
  for (int coin = 1; coin <= 20; ++coin) {
    record.coin = coin;
    store.SaveFileInBackground(Path(), record);
  }
  EXPECT_EQ(ReadRecord(Path()).coin, 20);  // the reader waits for the writer
  EXPECT_TRUE(store.Flush());
}

TEST_F(FileIOHelperTest, TheSealedBytesAreTheFile) {
  const UserData record = core_test::FullRecord();
  store.SaveFile(Path(), record);
  std::ifstream in(Path(), std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Sealing the same record twice gives the same bytes, because encryption starts from the same IV
  // each time.
  EXPECT_EQ(store.Seal(record), file);
}

TEST_F(FileIOHelperTest, EveryCutOfTheFileIsRefused) {
  store.SaveFile(Path(), core_test::FullRecord());
  const auto sealed = Bytes(Path());
  // Byte by byte in the first 64 and roughly the last 64 bytes, by 8-byte cipher blocks between.
  // Cuts on a block boundary matter most, since the blocks that remain are whole and still
  // decrypt. n = 0 is the empty file; the full length is left out because it is valid.
  for (std::size_t n = 0; n < sealed.size(); n += (n < 64 || n + 64 > sealed.size()) ? 1 : 8) {
    Put(Path("cut.dat"), std::vector<uint8_t>(sealed.begin(), sealed.begin() + static_cast<std::ptrdiff_t>(n)));
    EXPECT_THROW(store.ReadFile(Path("cut.dat")), StoreError) << "cut at " << n;
  }
}

// Without a checksum in the format, a flip inside a number can read as another number; every
// flip either fails with an error or reads as a well-formed record.
TEST_F(FileIOHelperTest, EveryBitFlipIsRefusedOrReadsAsAWellFormedRecord) {
  store.SaveFile(Path(), core_test::FullRecord());
  const auto sealed = Bytes(Path());
  std::size_t refused = 0, tried = 0;
  // 29 shares no factor with 8, so the bit place runs through 0, 5, 2, 7 and on through all eight.
  // It is also under 64, so no 8-byte block is stepped over.
  for (std::size_t bit = 0; bit < sealed.size() * 8; bit += 29, ++tried) {  // every block, all bit places
    auto flipped = sealed;
    flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    Put(Path("flip.dat"), flipped);
    try {
      const auto root = store.ReadFile(Path("flip.dat"));
      // A flip may leave a readable graph of another class, so the class is checked before
      // decoding. The decoded value is dropped; what counts is that nothing but a StoreError can
      // come out.
      if (store::NrbfIs<UserData>(*root)) store::NrbfDecode<UserData>(*root);
    } catch (const StoreError&) {
      ++refused;
    }
  }
  // The loop alone would also pass if nothing were ever refused; this lower bound rules that out.
  EXPECT_GT(refused, tried / 4);
}

TEST_F(FileIOHelperTest, AnOversizedFileIsRefusedWithoutReadingIt) {
  Put(Path(), {});
  // The file reports 67,108,864 bytes while holding no data, so the test needs little disk space.
  std::filesystem::resize_file(Path(), 64u << 20);  // sparse
  EXPECT_EQ(FailureOf([&] { store.ReadFile(Path()); }), StoreErrorKind::Format);

  store::NrbfLimits small;
  small.maxBytes = 1000;
  store.SaveFile(Path(), core_test::FullRecord());
  // The same record reads under the default limits in the first test, so maxBytes is what refuses
  // it here.
  EXPECT_EQ(FailureOf([&] {
              FileIOHelper::ReadEncrypted(Path(), DesEncryption(kPassword),
                                          store::NrbfReader(game::SaveFileSchema::Types(), small));
            }),
            StoreErrorKind::Format);
}

TEST_F(FileIOHelperTest, ADeeplyNestedFileIsRefused) {
  NrbfBytes b;
  b.Header(1).Library(2, game::SaveFileSchema::GameLibrary());
  b.ClassWithMembers(1, "Strovik.GameEngine.Common.UserData", {"cameraSavePositioin"}, 2);
  // Each record reuses the layout of object 1, whose single member is then filled by the next
  // record, so the objects nest 20,000 deep. Ids run from 10 up and never repeat. The Null after
  // the loop closes the innermost object.
  for (int i = 0; i < 20000; ++i) b.ClassWithId(10 + i, 1);
  b.Null().End();
  // Encrypted with the store's own password, so the bytes get past decryption and reach the stream
  // reader.
  Put(Path(), DesEncryption(kPassword).Encrypt(b.bytes()));
  try {
    store.ReadFile(Path());
    FAIL() << "read";
  } catch (const StoreError& e) {
    EXPECT_EQ(e.Kind(), StoreErrorKind::Format);
    // Format alone would not tell the depth limit from other refusals, such as a wrong member
    // type, so the message is checked too.
    EXPECT_NE(std::string(e.what()).find("nested deeper"), std::string::npos) << e.what();
  }
}

TEST_F(FileIOHelperTest, AFileOfAForeignClassIsRefused) {
  using B = NrbfBytes;
  NrbfBytes b;
  b.Header(1).Library(2, game::SaveFileSchema::GameLibrary());
  // The stream is well formed and its one member is null; the class name is what gets it refused.
  b.ClassWithMembersAndTypes(1, "System.Diagnostics.Process", {B::Str("StartInfo")}, 2).Null().End();
  Put(Path(), DesEncryption(kPassword).Encrypt(b.bytes()));
  EXPECT_EQ(FailureOf([&] { store.ReadFile(Path()); }), StoreErrorKind::Format);
}

class FileIOHelperFailedSave : public FileIOHelperTest,
                               public ::testing::WithParamInterface<engine::AtomicWriteStep> {};

TEST_P(FileIOHelperFailedSave, KeepsThePreviousFileReadable) {
  const UserData before = core_test::FullRecord();
  store.SaveFile(Path(), before);
  LogCapture quiet;
  // Set after the first save, because it applies to the next write; set earlier, it would hit the
  // save that has to succeed.
  engine::AtomicFile::FailNextWriteAt(GetParam());
  UserData after = before;
  // Makes the two records differ, so reading back the old one proves that the new one did not
  // land.
  after.coin = 1;
  EXPECT_EQ(FailureOf([&] { store.SaveFile(Path(), after); }), StoreErrorKind::Io);
  EXPECT_EQ(ReadRecord(Path()), before);
  // The temporary file of the failed save must be gone as well, whichever step failed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, FileIOHelperFailedSave,
                         ::testing::Values(engine::AtomicWriteStep::Create, engine::AtomicWriteStep::Write,
                                           engine::AtomicWriteStep::Sync, engine::AtomicWriteStep::Rename));

// A save cut off midway by the system (here: the file-size limit stops the write part-way).
TEST_F(FileIOHelperTest, ASaveCutOffMidwayKeepsThePreviousFileReadable) {
  const UserData before;
  store.SaveFile(Path(), before);
  UserData larger = core_test::FullRecord();
  // 20,000 characters take the new file well past the limit set below, which is the old file's
  // size plus 4096 bytes.
  larger.finishTaskString = std::string(20000, ';');
  LogCapture quiet;
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write return an error that the store can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tight = old;
  // Lowers the soft limit alone; the hard limit stays, so the old value can be put back
  // afterwards.
  tight.rlim_cur = std::filesystem::file_size(Path()) + 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  // The result is kept and checked after the limit and the handler are restored, so the checks and
  // the read below run under normal conditions.
  const StoreErrorKind kind = FailureOf([&] { store.SaveFile(Path(), larger); });
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(kind, StoreErrorKind::Io);
  EXPECT_EQ(ReadRecord(Path()), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace

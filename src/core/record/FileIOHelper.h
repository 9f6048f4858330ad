// The encrypted file store: an object graph, serialised, Triple-DES encrypted, as a whole file.
#pragma once

#include <memory>
#include <string>

#include "core/record/DesEncryption.h"
#include "core/record/SaveFileSchema.h"
#include "core/app/Singleton.h"
#include "engine/system/BackgroundFileWriter.h"
#include "savefile/NrbfReader.h"
#include "savefile/NrbfWriter.h"

namespace game {

// Failures are thrown as store::StoreError: Io for a file that cannot be read or written,
// Decrypt for no cipher or bytes of another password or damaged, Format for anything that is not
// a stream of the saved classes. A save never overwrites the file in place: a failed save keeps
// the previous file whole.
class FileIOHelper : public Singleton<FileIOHelper> {
 public:
  FileIOHelper();

  // The cipher for every later SaveFile and ReadFile.
  void InitDesEnc(const std::string& key);
  bool HasCipher() const { return desEncrypt != nullptr; }

  // Any saved record: UserData, VersionInfo. Written before it returns (after any background
  // save still waiting).
  template <class T>
  void SaveFile(const std::string& filePath, const T& userData) {
    SaveFile(filePath, *store::NrbfEncode(userData));
  }
  void SaveFile(const std::string& filePath, const store::NrbfObject& userData);

  // The CPU part of a save: the record serialised and encrypted, as the file holds it.
  template <class T>
  std::string Seal(const T& userData) const {
    return Seal(*store::NrbfEncode(userData));
  }
  std::string Seal(const store::NrbfObject& userData) const;

  // Seals the record now (a consistent copy) and leaves the disk to the background writer:
  // saves that arrive while one is written become one write of the newest. A failed write is
  // logged on a later save or Flush, and the previous file stays whole.
  template <class T>
  void SaveFileInBackground(const std::string& filePath, const T& userData) {
    writer_.Submit(filePath, Seal(userData));
  }
  // Waits for the background writer; true when every write since the last Flush succeeded.
  bool Flush() { return writer_.Flush(); }

  // The root object of the file, of one of the saved classes; the caller checks which
  // (store::NrbfIs<UserData>) and converts it (store::NrbfDecode<UserData>). Background saves
  // land first. Io for a file that could not be opened or read whole; anything else is damage.
  store::NrbfObjectPtr ReadFile(const std::string& filePath);

  // The same pipeline with a cipher and classes of the caller's own (the server caches).
  static void WriteEncrypted(const std::string& filePath, const store::NrbfObject& graph,
                             const DesEncryption& cipher);
  static store::NrbfObjectPtr ReadEncrypted(const std::string& filePath,
                                            const DesEncryption& cipher,
                                            const store::NrbfReader& reader);

 private:
  std::unique_ptr<DesEncryption> desEncrypt;
  store::NrbfWriter form;
  store::NrbfReader reader_;
  // Last: destroyed first, writing what still waits while the cipher is still there.
  engine::BackgroundFileWriter writer_;
};

}  // namespace game

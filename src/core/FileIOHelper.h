// The encrypted file store: an object graph, serialised, Triple-DES encrypted, as a whole file.
#pragma once

#include <memory>
#include <string>

#include "core/DesEncryption.h"
#include "core/SaveFileSchema.h"
#include "core/Singleton.h"
#include "store/NrbfReader.h"
#include "store/NrbfWriter.h"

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

  // Any saved record: UserData, VersionInfo.
  template <class T>
  void SaveFile(const std::string& filePath, const T& userData) {
    SaveFile(filePath, *store::NrbfEncode(userData));
  }
  void SaveFile(const std::string& filePath, const store::NrbfObject& userData);

  // The root object of the file, of one of the saved classes; the caller checks which
  // (store::NrbfIs<UserData>) and converts it (store::NrbfDecode<UserData>).
  store::NrbfObjectPtr ReadFile(const std::string& filePath) const;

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
};

}  // namespace game

// Save-file fuzz target: bytes go through the stream reader with the save's classes, and through
// decryption first; they are refused with a store error or read, and what is read writes back
// to a stream that reads and writes as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/record/DesEncryption.h"
#include "core/record/SaveFileSchema.h"
#include "savefile/NrbfReader.h"
#include "savefile/NrbfWriter.h"
#include "savefile/StoreError.h"

namespace {

const store::NrbfReader& Reader() {
  static const store::NrbfReader reader(game::SaveFileSchema::Types());
  return reader;
}

// The seeds in the corpus that are encrypted use this password.
const game::DesEncryption& Cipher() {
  static const game::DesEncryption cipher("fuzz.corpus.only.000000000");
  return cipher;
}

template <class T>
void CheckStable(const store::NrbfObject& root) {
  const auto once = store::NrbfWriter().Write(*store::NrbfEncode(store::NrbfDecode<T>(root)));
  const auto again = store::NrbfWriter().Write(*store::NrbfEncode(store::NrbfDecode<T>(*Reader().Read(once))));
  if (once != again) std::abort();
}

void ReadStream(std::span<const uint8_t> bytes) {
  store::NrbfObjectPtr root;
  try {
    root = Reader().Read(bytes);
  } catch (const store::StoreError&) {
    return;
  }
  if (store::NrbfIs<game::UserData>(*root))
    CheckStable<game::UserData>(*root);
  else if (store::NrbfIs<game::VersionInfo>(*root))
    CheckStable<game::VersionInfo>(*root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  ReadStream(bytes);
  std::vector<uint8_t> plain;
  try {
    plain = Cipher().Decrypt(bytes);
  } catch (const store::StoreError&) {
    return 0;
  }
  ReadStream(plain);
  return 0;
}

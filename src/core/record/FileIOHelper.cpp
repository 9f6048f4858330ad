// Serialise, encrypt and replace the file; read, decrypt and check the graph.
#include "core/record/FileIOHelper.h"

#include <string_view>
#include <system_error>
#include <vector>

#include "engine/system/AtomicFile.h"
#include "engine/system/BoundedFile.h"
#include "savefile/StoreError.h"
#include "savefile/TripleDes.h"

namespace game {

namespace {

using store::StoreError;
using store::StoreErrorKind;

// Stores object graphs as encrypted files: a graph is serialised to bytes, encrypted as a whole
// and written over the old file, and reading takes the same path backwards. SaveFile, Seal and
// ReadFile use the cipher made by InitDesEnc and throw a Decrypt error until it has been called.
// WriteEncrypted and ReadEncrypted take their cipher from the caller and do not flush the writer,
// so the order against waiting copies is up to whoever calls them.
const DesEncryption& Cipher(const std::unique_ptr<DesEncryption>& cipher) {
  if (!cipher) throw StoreError(StoreErrorKind::Decrypt, "no cipher set for the file store");
  return *cipher;
}

std::vector<uint8_t> ReadAll(const std::string& filePath, std::size_t maxBytes) {
  const engine::FileReadResult read = engine::BoundedFile::Read(filePath, maxBytes);
  switch (read.status) {
    case engine::FileReadStatus::Ok:
      return std::vector<uint8_t>(read.bytes.begin(), read.bytes.end());
    case engine::FileReadStatus::TooLarge:
      // Read far enough to know it is not a save this game wrote: damage.
      throw StoreError(StoreErrorKind::Format, filePath + " " + read.reason + ", more than a save file may be");
    // These differ only in the reason text and share the Io error below, so callers can tell a
    // file that could not be read from an oversized one, which is a Format error.
    case engine::FileReadStatus::Missing:
    case engine::FileReadStatus::Folder:
    case engine::FileReadStatus::Unreadable:
      break;
  }
  throw StoreError(StoreErrorKind::Io, filePath + " " + read.reason);
}

void WriteSealed(const std::string& filePath, const std::vector<uint8_t>& plain,
                 const DesEncryption& cipher) {
  // Encryption finishes before the file is touched, so an exception here leaves the previous file
  // as it was.
  const auto sealed = cipher.Encrypt(plain);
  if (!engine::AtomicFile::Write(
          filePath, std::string_view(reinterpret_cast<const char*>(sealed.data()), sealed.size())))
    throw StoreError(StoreErrorKind::Io, "could not write " + filePath + "; the previous file is kept");
}

}  // namespace

FileIOHelper::FileIOHelper() : reader_(SaveFileSchema::Types()) {}

void FileIOHelper::InitDesEnc(const std::string& key) {
  desEncrypt = std::make_unique<DesEncryption>(key);
}

void FileIOHelper::SaveFile(const std::string& filePath, const store::NrbfObject& userData) {
  // Fetched first, so a missing cipher throws before the flush and before any file is written.
  const DesEncryption& cipher = Cipher(desEncrypt);
  writer_.Flush();  // an older copy still waiting must not land after this one
  WriteSealed(filePath, form.Write(userData), cipher);
}

// Yields the encrypted bytes as a string instead of a file; the string is binary and may contain
// zero bytes, so its size has to travel with it.
std::string FileIOHelper::Seal(const store::NrbfObject& userData) const {
  const auto sealed = Cipher(desEncrypt).Encrypt(form.Write(userData));
  return std::string(sealed.begin(), sealed.end());
}

store::NrbfObjectPtr FileIOHelper::ReadFile(const std::string& filePath) {
  const DesEncryption& cipher = Cipher(desEncrypt);
  // A copy still waiting in the writer has to reach the disk first, or the read would return an
  // older state.
  writer_.Flush();
  return ReadEncrypted(filePath, cipher, reader_);
}

void FileIOHelper::WriteEncrypted(const std::string& filePath, const store::NrbfObject& graph,
                                  const DesEncryption& cipher) {
  WriteSealed(filePath, store::NrbfWriter().Write(graph), cipher);
}

store::NrbfObjectPtr FileIOHelper::ReadEncrypted(const std::string& filePath,
                                                 const DesEncryption& cipher,
                                                 const store::NrbfReader& reader) {
  // The reader's limit counts plain bytes, while PKCS7 padding adds between one byte and a full
  // block: 16 plain bytes become 24 with 8-byte blocks. Without the extra block a graph right at
  // the limit would be refused as too large.
  const auto sealed = ReadAll(filePath, reader.Limits().maxBytes + store::TripleDes::kBlockSize);
  return reader.Read(cipher.Decrypt(sealed));
}

}  // namespace game

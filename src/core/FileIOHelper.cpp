// Serialise, encrypt and replace the file; read, decrypt and check the graph.
#include "core/FileIOHelper.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/AtomicFile.h"
#include "store/StoreError.h"
#include "store/TripleDes.h"

namespace game {

namespace {

using store::StoreError;
using store::StoreErrorKind;

// Moves object graphs to and from encrypted files. Saving serialises the graph, encrypts the bytes
// and hands them to an atomic write; reading runs the same steps backwards under a size limit. The
// instance methods use the cipher from InitDesEnc, which must be called first, while the static
// pair takes its cipher from the caller and touches no instance state.
const DesEncryption& Cipher(const std::unique_ptr<DesEncryption>& cipher) {
  if (!cipher) throw StoreError(StoreErrorKind::Decrypt, "no cipher set for the file store");
  return *cipher;
}

std::vector<uint8_t> ReadAll(const std::string& filePath, std::size_t maxBytes) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(filePath, ec);
  if (ec) throw StoreError(StoreErrorKind::Io, "cannot read " + filePath + ": " + ec.message());
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > maxBytes)
    throw StoreError(StoreErrorKind::Format, filePath + " is " + std::to_string(size) +
                                                 " bytes, more than a save file may be");
  std::ifstream in(filePath, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
  // The order matters: the read must take exactly the size measured above, and only then does peek
  // show whether the file has grown since.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)) ||
      in.peek() != std::ifstream::traits_type::eof())
    throw StoreError(StoreErrorKind::Io, "cannot read " + filePath + " whole");
  return bytes;
}

void WriteSealed(const std::string& filePath, const std::vector<uint8_t>& plain,
                 const DesEncryption& cipher) {
  // Encryption is finished before the file is touched, so a throw here leaves the old file as it
  // was.
  const auto sealed = cipher.Encrypt(plain);
  if (!engine::AtomicFile::Write(
          filePath, std::string_view(reinterpret_cast<const char*>(sealed.data()), sealed.size())))
    throw StoreError(StoreErrorKind::Io, "could not write " + filePath + "; the previous file is kept");
}

}  // namespace

FileIOHelper::FileIOHelper() : reader_(SaveFileSchema::Types()) {}

void FileIOHelper::InitDesEnc(const std::string& key) {
  // The new cipher is built before the old one is released, so a throwing constructor keeps the
  // old one. Files saved under an earlier key are not converted.
  desEncrypt = std::make_unique<DesEncryption>(key);
}

void FileIOHelper::SaveFile(const std::string& filePath, const store::NrbfObject& userData) {
  WriteSealed(filePath, form.Write(userData), Cipher(desEncrypt));
}

store::NrbfObjectPtr FileIOHelper::ReadFile(const std::string& filePath) const {
  return ReadEncrypted(filePath, Cipher(desEncrypt), reader_);
}

void FileIOHelper::WriteEncrypted(const std::string& filePath, const store::NrbfObject& graph,
                                  const DesEncryption& cipher) {
  WriteSealed(filePath, store::NrbfWriter().Write(graph), cipher);
}

store::NrbfObjectPtr FileIOHelper::ReadEncrypted(const std::string& filePath,
                                                 const DesEncryption& cipher,
                                                 const store::NrbfReader& reader) {
  // The limit applies to the decrypted stream, so the encrypted file is allowed one cipher block
  // more for padding.
  const auto sealed = ReadAll(filePath, reader.Limits().maxBytes + store::TripleDes::kBlockSize);
  return reader.Read(cipher.Decrypt(sealed));
}

}  // namespace game

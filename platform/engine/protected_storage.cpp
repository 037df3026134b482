/*
 * Keeps named secrets in memory and mirrors them to one encrypted file, with the key in another.
 * The constructor decrypts the file into values_; each change then goes through Save, which
 * serialises the whole map to JSON, seals it under a new nonce and replaces the file. A data file
 * that is there but cannot be used sets unreadable_, which makes the next Save move it aside
 * before writing. The public instance methods lock mutex_, and the private ones run under that
 * lock or during construction.
 */
#include "platform/engine/protected_storage.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <vector>

#include "platform/engine/atomic_file.h"
#include "platform/engine/data_paths.h"
#include "platform/log/log.h"

namespace engine {
namespace {

constexpr std::string_view kMagic = "DFPS1";
// AES-256 takes a 32-byte key; GCM is used here with a 12-byte nonce and a 16-byte tag. Changing
// the nonce or tag size alters the file layout, so existing files would no longer open.
constexpr size_t kKeySize = 32, kNonceSize = 12, kTagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// magic | nonce | tag | ciphertext; the magic is authenticated as associated data.
std::optional<std::string> Seal(std::string_view key, std::string_view plain) {
  // GCM must not see the same nonce twice under one key, so every call draws a fresh random one
  // and fails if none can be had.
  std::string nonce(kNonceSize, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), static_cast<int>(kNonceSize)) != 1)
    return std::nullopt;
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  std::string cipher(plain.size() + 16, '\0');
  std::string tag(kTagSize, '\0');
  int len = 0, total = 0;
  auto* out = reinterpret_cast<unsigned char*>(cipher.data());
  // The order matters: cipher, nonce length, then key and nonce, then the magic with a null
  // output, which marks it as associated data, and last the text.
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(key), Bytes(nonce)) != 1 ||
      EVP_EncryptUpdate(ctx.get(), nullptr, &len, Bytes(kMagic), static_cast<int>(kMagic.size())) != 1 ||
      EVP_EncryptUpdate(ctx.get(), out, &len, Bytes(plain), static_cast<int>(plain.size())) != 1)
    return std::nullopt;
  total = len;
  if (EVP_EncryptFinal_ex(ctx.get(), out + total, &len) != 1) return std::nullopt;
  total += len;
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag.data()) != 1)
    return std::nullopt;
  cipher.resize(static_cast<size_t>(total));
  return std::string(kMagic) + nonce + tag + cipher;
}

std::optional<std::string> Open(std::string_view key, std::string_view sealed) {
  // The fixed parts take 5 + 12 + 16 = 33 bytes. A shorter input is refused here, which keeps the
  // substr offsets below in range; exactly 33 bytes stand for an empty text.
  if (sealed.size() < kMagic.size() + kNonceSize + kTagSize || sealed.substr(0, kMagic.size()) != kMagic)
    return std::nullopt;
  const std::string_view nonce = sealed.substr(kMagic.size(), kNonceSize);
  std::string tag(sealed.substr(kMagic.size() + kNonceSize, kTagSize));
  const std::string_view cipher = sealed.substr(kMagic.size() + kNonceSize + kTagSize);
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  std::string plain(cipher.size() + 16, '\0');
  int len = 0, total = 0;
  auto* out = reinterpret_cast<unsigned char*>(plain.data());
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) != 1 ||
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(key), Bytes(nonce)) != 1 ||
      EVP_DecryptUpdate(ctx.get(), nullptr, &len, Bytes(kMagic), static_cast<int>(kMagic.size())) != 1 ||
      EVP_DecryptUpdate(ctx.get(), out, &len, Bytes(cipher), static_cast<int>(cipher.size())) != 1)
    return std::nullopt;
  total = len;
  // The tag has to be set before the final call, since that call compares it. Until it succeeds
  // the decrypted bytes are unproven, so a mismatch returns nothing of them.
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), out + total, &len) != 1)
    return std::nullopt;
  total += len;
  plain.resize(static_cast<size_t>(total));
  return plain;
}

}  // namespace

std::filesystem::path ProtectedStorage::DefaultDataFile() { return PersistentDataPath() / "protected.bin"; }

std::filesystem::path ProtectedStorage::DefaultKeyFile() { return KeyFolderPath() / "protected.key"; }

ProtectedStorage::ProtectedStorage(std::filesystem::path dataFile, std::filesystem::path keyFile)
    : dataFile_(std::move(dataFile)), keyFile_(std::move(keyFile)) {
  Load();
}

// Load passes false, so that opening a store never creates or moves a key; Save passes true and
// gets a fresh key if none of 32 bytes can be read.
std::optional<std::string> ProtectedStorage::LoadKey(bool create) const {
  if (auto key = ReadWholeFile(keyFile_); key && key->size() == kKeySize) return key;
  if (SomethingAt(keyFile_)) {
    dflog::Error("Protected storage key " + keyFile_.string() + " is unreadable or has the wrong size");
    // The data sealed under that key cannot be read either; both are kept aside
    // for recovery and the store starts again with a new key.
    if (!create || !SetAside(keyFile_).has_value()) return std::nullopt;
  }
  if (!create) return std::nullopt;
  // The folder of keys is the owner's alone, like the key in it.
  std::error_code ec;
  if (keyFile_.has_parent_path()) {
    std::filesystem::create_directories(keyFile_.parent_path(), ec);
    std::filesystem::permissions(keyFile_.parent_path(), std::filesystem::perms::owner_all, ec);
  }
  std::string key(kKeySize, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(kKeySize)) != 1) return std::nullopt;
  if (auto error = WriteFileAtomically(keyFile_, key, 0600)) {
    dflog::Error("Protected storage key not written: " + *error);
    return std::nullopt;
  }
  return key;
}

void ProtectedStorage::Load() {
  const auto sealed = ReadWholeFile(dataFile_);
  if (!sealed) {
    // A file that is there but cannot be read is kept, never written over.
    if (SomethingAt(dataFile_)) {
      unreadable_ = true;
      dflog::Error("Protected storage " + dataFile_.string() + " cannot be read");
    }
    // No file at all is a normal first start: the store is empty and unreadable_ stays false.
    return;
  }
  const auto key = LoadKey(false);
  const auto plain = key ? Open(*key, *sealed) : std::nullopt;
  try {
    // Thrown to share the handler below with JSON errors and values that are not strings.
    if (!plain) throw std::runtime_error("it cannot be decrypted");
    const auto doc = nlohmann::json::parse(*plain);
    for (const auto& [name, value] : doc.items()) {
      values_[name] = value.get<std::string>();
      dflog::AddSecret(values_[name]);
    }
  } catch (const std::exception& e) {
    // Reading may have failed halfway, so entries already copied are dropped rather than kept as a
    // partial store.
    values_.clear();
    unreadable_ = true;
    dflog::Error("Protected storage " + dataFile_.string() + " is unreadable: " + e.what());
  }
}

// Callers hold mutex_, which is not recursive, so this must not lock it.
bool ProtectedStorage::Save() {
  if (unreadable_) {
    // If the old file cannot be moved, nothing is written and the flag stays set, so a later call
    // tries again.
    if (!SetAside(dataFile_).has_value()) return false;
    unreadable_ = false;
  }
  const auto key = LoadKey(true);
  if (!key) return false;
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [name, value] : values_) doc[name] = value;
  const auto sealed = Seal(*key, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  if (!sealed) {
    dflog::Error("Protected storage: encryption failed");
    return false;
  }
  if (auto error = WriteFileAtomically(dataFile_, *sealed, 0600)) {
    dflog::Error("Protected storage not saved: " + *error);
    return false;
  }
  return true;
}

bool ProtectedStorage::Set(std::string_view name, std::string_view secret) {
  std::lock_guard lock(mutex_);
  dflog::AddSecret(std::string(secret));
  values_.insert_or_assign(std::string(name), std::string(secret));
  return Save();
}

std::optional<std::string> ProtectedStorage::Get(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool ProtectedStorage::Has(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return values_.find(name) != values_.end();
}

bool ProtectedStorage::Delete(std::string_view name) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(name);
  // Nothing to remove counts as success and spares a write.
  if (it == values_.end()) return true;
  values_.erase(it);
  return Save();
}

bool ProtectedStorage::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  // The file stays, now holding an empty sealed object.
  return Save();
}

}  // namespace engine

#pragma once
// A bundle as shipped: a zip archive of sprites, atlases and templates. The archive
// comes from the network, so its member names and sizes are checked before anything
// is read or written: no member may leave the bundle's folder, and sizes are capped.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::assets {

inline constexpr std::int64_t kMaxMemberBytes = 32ll << 20;
inline constexpr std::int64_t kMaxArchiveBytes = 64ll << 20;  // all members together, unpacked
inline constexpr std::size_t kMaxMembers = 4096;
// Unpacked, a bundle may be at most this many times its packed size (past a
// small floor): more is a zip bomb, not sprites and text.
inline constexpr std::int64_t kMaxUnpackRatio = 32;
inline constexpr std::int64_t kUnpackRatioFloor = 1ll << 20;

class BundleArchive {
 public:
  BundleArchive(BundleArchive&&) noexcept;
  BundleArchive& operator=(BundleArchive&&) noexcept;
  ~BundleArchive();

  // Opens the archive in a file, or from bytes; nothing with `error` filled when
  // it is not a zip, or a member's name or size is not allowed.
  static std::optional<BundleArchive> OpenFile(const std::filesystem::path& file, std::string* error);
  static std::optional<BundleArchive> OpenBytes(std::string bytes, std::string* error);

  const std::vector<std::string>& Members() const { return members_; }
  bool Has(std::string_view member) const;
  // The bytes of one member; nothing when absent, unreadable or damaged.
  std::optional<std::string> Read(std::string_view member, std::string* error = nullptr) const;
  // Writes every member under `folder` (which must not exist yet) through a
  // temporary folder renamed at the end, so a half-unpacked bundle is never seen.
  bool UnpackTo(const std::filesystem::path& folder, std::string* error) const;

  // A member name that stays inside the bundle: relative, no "..", no "\".
  static bool SafeMemberName(std::string_view name);

 private:
  BundleArchive() = default;
  static std::optional<BundleArchive> Check(BundleArchive archive, std::string* error);
  void* zip_ = nullptr;      // zip_t
  void* source_ = nullptr;   // zip_source_t of the bytes, when opened from bytes
  std::unique_ptr<std::string> bytes_;
  std::vector<std::string> members_;
};

}  // namespace engine::assets

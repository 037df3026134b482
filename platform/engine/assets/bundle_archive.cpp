/*
 * Opens zip bundles held in memory, refuses those whose names, sizes or member count break the
 * limits, and hands out members singly or unpacked into a folder. OpenFile reads the file and
 * passes the bytes to OpenBytes, which opens the zip over them and lets Check build the member
 * list that Has, Read and UnpackTo rely on. libzip is loaded at run time and called through a
 * table of pointers, which must be there before L() is used. An archive owns both its bytes and
 * the handle reading them, and a move passes them on together.
 */
#include "platform/engine/assets/bundle_archive.h"

#include <zip.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/engine/atomic_file.h"
#include "platform/engine/data_paths.h"
#include "platform/lazy_library/lazy_library.h"

namespace engine::assets {

namespace {

// The header keeps the handles as void*, so including it does not need zip.h; the real type is put
// back here.
zip_t* Zip(void* p) { return static_cast<zip_t*>(p); }

// libzip opened when the first bundle is, instead of linked: the way to the first drawn
// frame does not load it.
struct ZipLibrary {
  // decltype takes the exact signature from zip.h without using the function, so no libzip symbol
  // has to be linked.
  decltype(&zip_discard) discard = nullptr;
  decltype(&zip_source_free) source_free = nullptr;
  decltype(&zip_error_init) error_init = nullptr;
  decltype(&zip_source_buffer_create) source_buffer_create = nullptr;
  decltype(&zip_error_strerror) error_strerror = nullptr;
  decltype(&zip_error_fini) error_fini = nullptr;
  decltype(&zip_open_from_source) open_from_source = nullptr;
  decltype(&zip_get_num_entries) get_num_entries = nullptr;
  decltype(&zip_stat_init) stat_init = nullptr;
  decltype(&zip_stat_index) stat_index = nullptr;
  decltype(&zip_stat) stat = nullptr;
  decltype(&zip_fopen) fopen = nullptr;
  decltype(&zip_strerror) strerror = nullptr;
  decltype(&zip_fread) fread = nullptr;
  decltype(&zip_fclose) fclose = nullptr;
};

// The name is plain text and nothing at compile time ties it to the pointer beside it: a
// mismatched pair would call the wrong function. A newly used libzip function needs a field above
// and a line here.
void Fill(lazylib::Opener& o, ZipLibrary& z) {
  o.Find("zip_discard", z.discard);
  o.Find("zip_source_free", z.source_free);
  o.Find("zip_error_init", z.error_init);
  o.Find("zip_source_buffer_create", z.source_buffer_create);
  o.Find("zip_error_strerror", z.error_strerror);
  o.Find("zip_error_fini", z.error_fini);
  o.Find("zip_open_from_source", z.open_from_source);
  o.Find("zip_get_num_entries", z.get_num_entries);
  o.Find("zip_stat_init", z.stat_init);
  o.Find("zip_stat_index", z.stat_index);
  o.Find("zip_stat", z.stat);
  o.Find("zip_fopen", z.fopen);
  o.Find("zip_strerror", z.strerror);
  o.Find("zip_fread", z.fread);
  o.Find("zip_fclose", z.fclose);
}

// Null means libzip cannot be used, with the reason in error. The number in the library's file
// name is its ABI version and has to agree with the zip.h that gave the pointer types.
const ZipLibrary* Library(std::string* error) {
  return lazylib::OpenOnce<ZipLibrary>("libzip.so.4", "the bundle library libzip", Fill, error);
}

// Only reached for an archive that was opened, so with the library there.
const ZipLibrary& L() { return *Library(nullptr); }

}  // namespace

// The handles are set to null in the source object; otherwise both destructors would free the same
// archive.
BundleArchive::BundleArchive(BundleArchive&& o) noexcept
    : zip_(std::exchange(o.zip_, nullptr)), source_(std::exchange(o.source_, nullptr)), bytes_(std::move(o.bytes_)),
      members_(std::move(o.members_)) {}

BundleArchive& BundleArchive::operator=(BundleArchive&& o) noexcept {
  // Without this test a self-move would destroy the archive and then move from the remains.
  if (this != &o) {
    // Frees the old archive, then builds the new one in the same place. This relies on the move
    // constructor being noexcept: a throw between the two steps would leave a destroyed object
    // behind.
    this->~BundleArchive();
    new (this) BundleArchive(std::move(o));
  }
  return *this;
}

// The body runs before the members are destroyed, so libzip lets go of the bytes while bytes_
// still holds them. After a successful open both handles are set and only the first branch may
// run, or the source would be freed twice.
BundleArchive::~BundleArchive() {
  if (zip_) L().discard(Zip(zip_));  // also frees the source it was opened from
  else if (source_) L().source_free(static_cast<zip_source_t*>(source_));
}

// Checks the name part by part between slashes. Only a whole part counts, so "..a/b" passes while
// "a/../b" does not.
bool BundleArchive::SafeMemberName(std::string_view name) {
  if (name.empty() || name.size() > 256 || name.front() == '/') return false;
  // A backslash separates folders on some systems, and a zero byte would cut the name short once
  // it is passed as a C string.
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  // For "a/b" the parts are [0,1) and [2,3), then start is 4 and the loop ends. For "a/" the last
  // part is empty and ends at the end of the name, which is allowed.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part == ".." || part == ".") return false;
    if (part.empty() && end != name.size()) return false;  // "a//b"
    start = end + 1;
  }
  return true;
}

// The archive works from its own copy of the bytes, so the file may be replaced or deleted
// afterwards.
std::optional<BundleArchive> BundleArchive::OpenFile(const std::filesystem::path& file, std::string* error) {
  auto bytes = ReadWholeFile(file);
  if (!bytes) {
    if (error) *error = "cannot read " + file.string();
    return std::nullopt;
  }
  return OpenBytes(std::move(*bytes), error);
}

std::optional<BundleArchive> BundleArchive::OpenBytes(std::string bytes, std::string* error) {
  std::string unavailable;
  // Has to come first: L() dereferences the table without a check, and everything below uses it.
  if (!Library(&unavailable)) {
    if (error) *error = "cannot open bundles: " + unavailable;
    return std::nullopt;
  }
  BundleArchive a;
  // The archive reads the bytes in place: they live on the heap, where a move of
  // the archive does not disturb them.
  a.bytes_ = std::make_unique<std::string>(std::move(bytes));
  zip_error_t e;
  L().error_init(&e);
  // The 0 tells libzip not to free the buffer, which bytes_ owns.
  zip_source_t* src = L().source_buffer_create(a.bytes_->data(), a.bytes_->size(), 0, &e);
  if (!src) {
    if (error) *error = std::string("not a bundle: ") + L().error_strerror(&e);
    L().error_fini(&e);
    return std::nullopt;
  }
  // Recorded before the open, because libzip takes the source over only when the open succeeds.
  a.source_ = src;
  zip_t* z = L().open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &e);
  if (!z) {
    if (error) *error = std::string("not a bundle: ") + L().error_strerror(&e);
    L().error_fini(&e);
    return std::nullopt;  // the source is freed by the destructor
  }
  L().error_fini(&e);
  a.zip_ = z;
  return Check(std::move(a), error);
}

// Takes the archive by value, so every refusal closes it on return.
std::optional<BundleArchive> BundleArchive::Check(BundleArchive a, std::string* error) {
  const zip_int64_t count = L().get_num_entries(Zip(a.zip_), 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > kMaxMembers) {
    if (error) *error = "bundle refused: " + std::to_string(count) + " members";
    return std::nullopt;
  }
  std::int64_t total = 0;
  const std::int64_t packed = static_cast<std::int64_t>(a.bytes_ ? a.bytes_->size() : 0);
  // With 10 KiB packed, 32 times is 320 KiB and the 1 MiB floor applies; 1 MiB may grow to 32 MiB;
  // 3 MiB would give 96 MiB and is held to the 64 MiB cap.
  const std::int64_t allowed = std::min(kMaxArchiveBytes, std::max(kUnpackRatioFloor, packed * kMaxUnpackRatio));
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    L().stat_init(&st);
    // The valid bits say which fields libzip filled in; the name and size are used below and must
    // both be there.
    if (L().stat_index(Zip(a.zip_), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE)) {
      if (error) *error = "bundle refused: member " + std::to_string(i) + " unreadable";
      return std::nullopt;
    }
    std::string name = st.name;
    // Folder entries stay out of members_, so Read and UnpackTo do not see them, though they count
    // towards kMaxMembers.
    if (!name.empty() && name.back() == '/') continue;  // a folder entry
    if (!SafeMemberName(name)) {
      if (error) *error = "bundle refused: member name \"" + name + "\" leaves the bundle";
      return std::nullopt;
    }
    // Compared while still unsigned: a claimed size of 2^63 or more would turn negative in the
    // cast below and lower the total.
    if (st.size > static_cast<zip_uint64_t>(kMaxMemberBytes)) {
      if (error) *error = "bundle refused: member \"" + name + "\" is too large";
      return std::nullopt;
    }
    if ((total += static_cast<std::int64_t>(st.size)) > allowed) {
      if (error)
        *error = "bundle refused: it would unpack to more than " + std::to_string(allowed) + " bytes from " +
                 std::to_string(packed);
      return std::nullopt;
    }
    if (std::find(a.members_.begin(), a.members_.end(), name) != a.members_.end()) {
      if (error) *error = "bundle refused: member \"" + name + "\" is listed twice";
      return std::nullopt;
    }
    a.members_.push_back(std::move(name));
  }
  return a;
}

bool BundleArchive::Has(std::string_view member) const {
  return std::find(members_.begin(), members_.end(), member) != members_.end();
}

std::optional<std::string> BundleArchive::Read(std::string_view member, std::string* error) const {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  // Only names that passed Check get beyond this line.
  if (!Has(member)) return fail("no member \"" + std::string(member) + "\"");
  const std::string name(member);
  zip_stat_t st;
  L().stat_init(&st);
  if (L().stat(Zip(zip_), name.c_str(), 0, &st) != 0) return fail("cannot read \"" + name + "\"");
  zip_file_t* f = L().fopen(Zip(zip_), name.c_str(), 0);
  if (!f) return fail("cannot open \"" + name + "\": " + L().strerror(Zip(zip_)));
  std::string out(static_cast<std::size_t>(st.size), '\0');
  std::size_t got = 0;
  // A read may return less than asked for. An early end or an error leaves got short, which is
  // caught after the loop.
  while (got < out.size()) {
    const zip_int64_t n = L().fread(f, out.data() + got, out.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // One more read must find the end: a member longer than it claims is damaged.
  char extra = 0;
  const zip_int64_t more = got == out.size() ? L().fread(f, &extra, 1) : -1;
  // Closed before the result is judged, so a damaged member does not leak its handle.
  const int closed = L().fclose(f);
  if (got != out.size() || more != 0 || closed != 0) return fail("member \"" + name + "\" is damaged");
  return out;
}

bool BundleArchive::UnpackTo(const std::filesystem::path& folder, std::string* error) const {
  std::error_code ec;
  const std::filesystem::path temp = folder.string() + ".unpacking";
  // Files left by an interrupted run would otherwise be renamed into place with the new ones.
  std::filesystem::remove_all(temp, ec);
  for (const std::string& m : members_) {
    auto bytes = Read(m, error);
    if (!bytes) {
      std::filesystem::remove_all(temp, ec);
      return false;
    }
    const auto file = PathInside(temp, m);
    if (!file) {
      if (error) *error = "member \"" + m + "\" leaves the bundle";
      std::filesystem::remove_all(temp, ec);
      return false;
    }
    if (auto failed = WriteFileAtomically(*file, *bytes, 0644)) {
      if (error) *error = *failed;
      std::filesystem::remove_all(temp, ec);
      return false;
    }
  }
  // A bundle without members has written nothing, and the rename needs a folder to move.
  std::filesystem::create_directories(temp, ec);
  std::filesystem::rename(temp, folder, ec);
  if (ec) {
    std::filesystem::remove_all(temp, ec);
    // The existing folder is accepted without comparing its contents, so one folder name must
    // stand for one bundle content.
    if (std::filesystem::is_directory(folder)) return true;  // another run unpacked it first
    if (error) *error = "cannot unpack into " + folder.string();
    return false;
  }
  return true;
}

}  // namespace engine::assets

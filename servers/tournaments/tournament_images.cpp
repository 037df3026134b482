// A tournament's picture: a PNG file of the service's own folders, named in the tournament's
// definition (a plain file name, checked when the definition is read). Nothing a request
// sends goes into the path; the file is checked for its size and its PNG header's before a
// byte of it is handed out.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/log/log.h"
#include "servers/tournaments/tournament_book.h"

namespace tournamentsrv {

namespace {

ReplayAnswer NoImage() {
  ReplayAnswer a;
  a.status = 404;
  a.outcome.code = "noImage";
  a.outcome.message = "This tournament has no picture";
  return a;
}

std::uint32_t BigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | std::uint32_t{b[at + 3]};
}

// What is wrong with a PNG file's bytes as a tournament's picture ("" for nothing).
std::string ImageFault(const std::vector<std::uint8_t>& b) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 33 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin())) return "it is no PNG file";
  if (BigEndian(b, 8) != 13 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return "its PNG header is missing";
  const std::uint32_t width = BigEndian(b, 16), height = BigEndian(b, 20);
  if (width == 0 || height == 0 || width > Book::kMaxImageSide || height > Book::kMaxImageSide)
    return "its picture of " + std::to_string(width) + "x" + std::to_string(height) + " is larger than " +
           std::to_string(Book::kMaxImageSide) + " pixels a side";
  return {};
}

}  // namespace

bool IsImageName(const std::string& name) {
  if (name.size() < 5 || name.size() > 68 || !name.ends_with(".png")) return false;
  for (std::size_t i = 0; i + 4 < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
  }
  return true;
}

std::string Book::ImageAddress(const Tournament& t) {
  return t.def.image.empty() ? std::string() : "/tournaments/" + std::to_string(t.id) + "/image";
}

ReplayAnswer Book::Image(std::int64_t tournamentId) {
  std::string name;
  {
    std::lock_guard lock(mutex_);
    const Tournament* t = Find(tournamentId);
    if (!t) {
      ReplayAnswer a = NoImage();
      a.outcome.code = "invalidTid";
      a.outcome.message = "No such tournament";
      return a;
    }
    name = t->def.image;
  }
  if (!IsImageName(name)) return NoImage();
  for (const std::string& folder : options_.imageFolders) {
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxImageBytes) {
      dflog::Error("tournaments: the picture " + path.string() + " is larger than " + std::to_string(kMaxImageBytes) + " bytes");
      return NoImage();
    }
    std::ifstream in(path, std::ios::binary);
    ReplayAnswer a;
    a.log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (a.log.size() != size) return NoImage();
    if (const std::string fault = ImageFault(a.log); !fault.empty()) {
      dflog::Error("tournaments: the picture " + path.string() + " is not shown: " + fault);
      return NoImage();
    }
    return a;
  }
  dflog::Warning("tournaments: the picture " + name + " of tournament " + std::to_string(tournamentId) + " is in none of its folders");
  return NoImage();
}

}  // namespace tournamentsrv

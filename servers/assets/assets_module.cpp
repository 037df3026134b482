/*
 * Answers GET requests for single files of one folder, whole or as one byte range, and can spoil
 * an answer on purpose. Register settles the folder and the pace and adds the route; Serve then
 * checks the name, the file and the range in turn, and applies at most one queued fault at the
 * end. The AssetFaults object is shared with whoever passed it in, who can queue faults and read
 * the counts while requests are served. Its queue and counts are guarded by a mutex, its pace and
 * range counter are atomics.
 */
#include "servers/assets/assets_module.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/log/log.h"

namespace assetsrv {

namespace {

// Only plain names of the folder: no path, nothing hidden.
bool AllowedName(const std::string& file) {
  // The leading dot rule also keeps out "." and "..", which the character check below would let
  // through.
  if (file.empty() || file.size() > 128 || file.front() == '.') return false;
  // The cast is needed because isalnum is undefined for a negative char, which a byte above 127
  // can be.
  for (char c : file)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
  return true;
}

// Both ends are included, so first 0 and last 0 mean one byte.
struct Range {
  std::size_t first = 0, last = 0;
};

// "bytes=N-", "bytes=N-M" or the last N bytes, "bytes=-N", against a body of `size`
// bytes; nothing when it does not fit.
std::optional<Range> ParseRange(const std::string& header, std::size_t size) {
  const std::string prefix = "bytes=";
  if (header.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string wanted = header.substr(prefix.size());
  const std::size_t dash = wanted.find('-');
  // Several ranges in one header are not supported; a comma refuses the whole header.
  if (dash == std::string::npos || wanted.find(',') != std::string::npos) return std::nullopt;
  auto number = [](const std::string& s) -> std::optional<std::size_t> {
    // Eighteen digits fit a 64-bit size_t, so the multiplication below can't overflow there.
    if (s.empty() || s.size() > 18) return std::nullopt;
    std::size_t v = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + static_cast<std::size_t>(c - '0');
    }
    return v;
  };
  // The last N bytes: "-500" of 2000 gives 1500 to 1999, and of 300 the whole body, 0 to 299. An
  // empty body is refused first, as size - 1 would wrap around.
  if (dash == 0) {
    const auto suffix = number(wanted.substr(1));
    if (!suffix || *suffix == 0 || size == 0) return std::nullopt;
    return Range{size - std::min(*suffix, size), size - 1};
  }
  auto first = number(wanted.substr(0, dash));
  const std::string rest = wanted.substr(dash + 1);
  auto last = rest.empty() ? std::optional<std::size_t>(size ? size - 1 : 0) : number(rest);
  // For 1000 bytes, "900-2000" is cut to 900 to 999, while "1000-" and "5-2" are refused. Passing
  // the check on first also means size is at least 1, so size - 1 can't wrap.
  if (!first || !last || *first >= size || *last < *first) return std::nullopt;
  return Range{*first, std::min(*last, size - 1)};
}

}  // namespace

void AssetFaults::Push(Fault fault, bool catalogue) {
  std::lock_guard lock(mutex_);
  queue_.emplace_back(fault, catalogue);
}

// Takes the oldest fault of the wanted kind and leaves those of the other kind in their order. The
// fault is copied before erase, which invalidates the iterator.
std::optional<Fault> AssetFaults::Take(bool catalogue) {
  std::lock_guard lock(mutex_);
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (it->second != catalogue) continue;
    const Fault f = it->first;
    queue_.erase(it);
    return f;
  }
  return std::nullopt;
}

void AssetFaults::Count(const std::string& file) {
  std::lock_guard lock(mutex_);
  ++requests_[file];
}

int AssetFaults::Requests(const std::string& file) const {
  std::lock_guard lock(mutex_);
  // Looks up with find, so asking about a file never requested adds no entry.
  auto it = requests_.find(file);
  return it == requests_.end() ? 0 : it->second;
}

int AssetFaults::BundleRequests() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& [file, count] : requests_)
    if (file != "catalog.json") n += count;
  return n;
}

std::string DefaultAssetFolder() {
  std::error_code ec;
  // A Linux path to the running program: /srv/bin/server gives /srv/assets. If it can't be read,
  // the folder is "assets" under the working directory.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "assets";
  return (exe.parent_path().parent_path() / "assets").string();
}

// faults_ is never null after this, so the methods use it unchecked.
AssetsModule::AssetsModule(std::shared_ptr<AssetFaults> faults, std::string folder)
    : faults_(faults ? std::move(faults) : std::make_shared<AssetFaults>()), folder_(std::move(folder)) {}

void AssetsModule::Register(server::ModuleContext& context) {
  // A folder given to the constructor wins over the config, and the config over the default. A
  // pace already set on the faults likewise wins over the config's.
  if (folder_.empty()) folder_ = context.Config().assetsDir.empty() ? DefaultAssetFolder() : context.Config().assetsDir;
  if (context.Config().assetBytesPerSecond > 0 && faults_->Pace() == 0) faults_->SetPace(context.Config().assetBytesPerSecond);
  // Only a warning, since Serve looks for the file at each request: bundles made later are served
  // without a restart.
  if (!std::filesystem::is_regular_file(std::filesystem::path(folder_) / "catalog.json"))
    dflog::Warning("assets: no catalog.json in " + folder_ + " (run scripts/make_bundles.py)");
  // The handler keeps a bare this, so the module must outlive the route.
  context.Routes().Add("GET", "/assets/{file}", [this](const server::Request& request) {
    return Serve(request.Param("file").value_or(""), request);
  });
}

server::Response AssetsModule::Serve(const std::string& file, const server::Request& request) const {
  if (!AllowedName(file)) return server::Response::Error(404, "not found");
  const std::filesystem::path path = std::filesystem::path(folder_) / file;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return server::Response::Error(404, "not found");
  const std::size_t size = static_cast<std::size_t>(std::filesystem::file_size(path, error));
  if (error) return server::Response::Error(404, "not found");
  const bool catalogue = file == "catalog.json";
  // Counted once the file is found, so a 404 adds nothing but a refused range or a faulty answer
  // does.
  faults_->Count(file);

  server::Response r;
  r.contentType = catalogue ? "application/json" : "application/zip";
  r.headers.emplace_back("Accept-Ranges", "bytes");
  // The bytes go out from the file as they are sent; only a fault made on purpose
  // (wrong bytes) needs them in memory.
  r.file = path.string();
  r.fileLength = size;
  if (auto header = request.Header("Range")) {
    auto range = ParseRange(*header, size);
    // This return comes before Take, so a refused range uses up no fault.
    if (!range) {
      server::Response refused = server::Response::Text(416, "range not satisfiable");
      refused.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
      return refused;
    }
    r.status = 206;
    ++faults_->ranged_;
    r.headers.emplace_back("Content-Range", "bytes " + std::to_string(range->first) + "-" + std::to_string(range->last) +
                                                "/" + std::to_string(size));
    r.fileOffset = range->first;
    // Both ends count: 500 to 999 is 500 bytes.
    r.fileLength = range->last - range->first + 1;
  }
  r.paceBytesPerSecond = faults_->Pace();
  // Taken after the range is set, so a fault acts on the part asked for: Truncate on a 500-byte
  // range cuts after 250.
  if (auto fault = faults_->Take(catalogue)) {
    switch (*fault) {
      case Fault::Status500: return server::Response::Error(500, "asset host fault");
      case Fault::Truncate: r.cutAfterBytes = static_cast<std::size_t>(r.fileLength / 2); break;
      case Fault::WrongBytes: {
        std::ifstream in(path, std::ios::binary);
        r.body.resize(static_cast<std::size_t>(r.fileLength));
        in.seekg(static_cast<std::streamoff>(r.fileOffset));
        in.read(r.body.data(), static_cast<std::streamsize>(r.body.size()));
        r.file.clear();
        // XOR with a nonzero value always changes the byte, and the length stays right, so only a
        // check of the contents can notice.
        if (!r.body.empty()) r.body.back() = static_cast<char>(r.body.back() ^ 0x5a);
        break;
      }
      case Fault::Drop: r.cutAfterBytes = 0; break;
    }
  }
  return r;
}

}  // namespace assetsrv

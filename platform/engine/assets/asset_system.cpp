/*
 * Finds assets in a catalogue, brings the bundles that hold them into a cache, and hands out
 * handles that end with sprites, atlases, texts or locations. A load waits in WithCatalog, matches
 * its address, has WithBundles fetch what is missing, then reads the asset and finishes its
 * handle. These steps are continuations run from Tick or from HTTP callbacks, and they carry
 * pointers into catalog_. A refreshed catalogue is therefore parked until Tick finds no work
 * outstanding.
 */
#include "platform/engine/assets/asset_system.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/engine/atomic_file.h"
#include "platform/engine/data_paths.h"
#include "platform/log/log.h"

namespace engine::assets {

namespace {

std::unique_ptr<AssetSystem>& Installed() {
  static std::unique_ptr<AssetSystem> system;
  return system;
}

// Kept apart from the installed system, so the handler stays in force when another system is
// installed.
AssetSystem::ExceptionHandler& Handler() {
  static AssetSystem::ExceptionHandler handler;
  return handler;
}

// A missing file counts as 0 bytes, which for a partial download means starting from the
// beginning.
std::int64_t FileSize(const std::filesystem::path& p) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(p, ec);
  return ec ? 0 : static_cast<std::int64_t>(size);
}

void RemoveQuietly(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::remove(p, ec);
}

// Part of the hash is in the name, so new content under the same bundle id gets its own file and
// folder and is never taken for the old.
std::string Short(const BundleInfo& b) { return b.id + "-" + b.sha256.substr(0, 16); }

// Keeps the trailing slash so that a file name can be appended: "ui/atlas.json" gives "ui/", and a
// member at the top gives nothing.
std::string Folder(const std::string& member) {
  const std::size_t slash = member.rfind('/');
  return slash == std::string::npos ? std::string() : member.substr(0, slash + 1);
}

}  // namespace

std::string_view StatusName(OperationStatus status) {
  switch (status) {
    case OperationStatus::None: return "None";
    case OperationStatus::Succeeded: return "Succeeded";
    case OperationStatus::Failed: return "Failed";
  }
  return "?";
}

// Reads in 64 KiB pieces, so a large bundle is never held in memory whole. A file that cannot be
// opened or read gives an empty string, which equals no real digest.
std::string FileSha256(const std::filesystem::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return {};
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
  char buffer[1 << 16];
  bool ok = true;
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) EVP_DigestUpdate(ctx, buffer, n);
  // fread returns 0 both at the end and on an error; without this test the digest of a half-read
  // file would pass for the whole.
  ok = !std::ferror(f);
  std::fclose(f);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(ctx, digest, &length);
  EVP_MD_CTX_free(ctx);
  if (!ok) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // High four bits first: the byte 0xA7 becomes "a7".
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

// One run of bundle downloads for one operation.
struct AssetSystem::Transfer {
  // These point into catalog_. A transfer stays in transfers_ until it ends, which keeps
  // AdoptPendingCatalog from replacing the catalogue under it.
  std::vector<const BundleInfo*> bundles;
  std::size_t next = 0;
  std::int64_t doneBytes = 0;  // of the bundles finished in this run
  std::function<void(std::int64_t)> progress;
  std::function<void(std::optional<OperationException>)> done;
};

AssetSystem::AssetSystem(Options options) : options_(std::move(options)) {}

// HTTP callbacks hold a copy of alive_ and test it before they touch the system, since an answer
// may come after its end. The listener is removed only if the runtime it was added to is still the
// current one, as the stored pointer may otherwise lead nowhere.
AssetSystem::~AssetSystem() {
  *alive_ = false;
  if (hookedRuntime_ && Runtime::Current() == hookedRuntime_) hookedRuntime_->onPoll.RemoveListener(pollListener_);
}

AssetSystem* AssetSystem::Current() { return Installed().get(); }

// Takes ownership, and the system installed before is destroyed, which unhooks it from the
// runtime. Null just uninstalls. If there is no current runtime nothing is hooked, and Tick must
// then be called by other means.
void AssetSystem::Install(std::unique_ptr<AssetSystem> system) {
  Installed() = std::move(system);
  AssetSystem* s = Installed().get();
  if (!s) return;
  if (Runtime* runtime = Runtime::Current()) {
    s->hookedRuntime_ = runtime;
    s->pollListener_ = runtime->onPoll.AddListener([s] { s->Tick(); });
  }
}

void AssetSystem::SetExceptionHandler(ExceptionHandler handler) { Handler() = std::move(handler); }

void AssetSystem::LogException(const Operation& op, const OperationException& failure) {
  dflog::Error("asset operation " + op.DebugName() + " failed: " + failure.message);
}

// Puts work off to a tick, so that a caller has its handle in hand before the operation can
// complete.
void AssetSystem::Later(std::function<void()> work) { due_.push_back(std::move(work)); }

// The handler is called before Finish, so the operation it is given is not yet marked as failed;
// the reason is in the second argument.
void AssetSystem::Fail(const std::shared_ptr<Operation>& op, OperationException failure) {
  if (Handler()) Handler()(*op, failure);
  else LogException(*op, failure);
  op->Finish(OperationStatus::Failed, std::move(failure));
}

// HTTP is polled first, so work queued by an answer runs in the same tick. The catalogue swap
// comes last, when due_ shows whether this round left anything behind.
void AssetSystem::Tick() {
  if (options_.http) options_.http->Poll();
  // What became due while this ran waits for the next tick.
  auto work = std::exchange(due_, {});
  for (auto& w : work) w();
  AdoptPendingCatalog();
}

// ---- catalogue

void AssetSystem::WithCatalog(std::function<void(const OperationException*)> then) {
  // A ready catalogue is still reported through Later, so `then` does not run inside this call. It
  // receives null on success, or the reason there is no catalogue.
  if (catalogState_ == CatalogState::Ready) {
    Later([then = std::move(then)] { then(nullptr); });
    return;
  }
  // Queued before the fetch starts, so that whichever way the fetch ends, this waiter is in the
  // list. Askers that come during a fetch only join the list.
  catalogWaiters_.push_back(std::move(then));
  // A failed fetch is tried again by the next asker (a retry of the download).
  if (catalogState_ == CatalogState::NotAsked || catalogState_ == CatalogState::Failed) FetchCatalog();
}

// Ends in CatalogReady on every path that has waiters to serve. Without a host it goes there with
// a failure, which makes CatalogReady look for a catalogue on disk. With a kept catalogue it
// serves that and asks the host for a newer one in the background. Otherwise the waiters depend on
// the host's answer.
void AssetSystem::FetchCatalog() {
  catalogState_ = CatalogState::Fetching;
  if (options_.remoteUrl.empty() || !options_.http) {
    Later([this] { CatalogReady(OperationException{ErrorKind::Network, "no asset host"}); });
    return;
  }
  // A catalogue kept from an earlier start serves now; a slow host delays nothing.
  const auto keptFile = CachePath("catalog.json");
  // The file is read only while no catalogue is in memory.
  const auto kept = !catalog_ && keptFile ? ReadWholeFile(*keptFile) : std::nullopt;
  std::string keptError;
  if (auto catalog = kept ? Catalog::Parse(*kept, &keptError) : std::nullopt) {
    catalog_ = std::move(*catalog);
    catalogBase_ = options_.remoteUrl;
    // Tells the answer's callback that the waiters are already being served, so it must not call
    // CatalogReady again.
    refreshing_ = true;
    Later([this] { CatalogReady(std::nullopt); });
  }
  http::Request request;
  request.url = options_.remoteUrl + "/catalog.json";
  request.totalTimeout = std::chrono::milliseconds(20'000);
  request.maxAnswerBytes = kMaxCatalogBytes;
  auto alive = alive_;
  options_.http->Send(std::move(request), [this, alive](const http::Response& r) {
    if (!*alive) return;
    // A refresh that fails costs nothing but a log line, since operations already run on the kept
    // catalogue.
    if (refreshing_) {
      refreshing_ = false;
      std::string error;
      auto catalog = r.Finished() && r.status == 200 ? Catalog::Parse(r.body, &error) : std::nullopt;
      if (!catalog) {
        dflog::Info("assets: the kept catalogue stays: " +
                    (r.Finished() ? (r.status == 200 ? error : "status " + std::to_string(r.status)) : r.error));
        return;
      }
      // Not put into catalog_ here, because running operations may hold pointers to its entries
      // and bundles. The text is held back as well, so that file and memory change together in
      // AdoptPendingCatalog.
      pendingCatalog_ = std::move(*catalog);
      pendingCatalogText_ = r.body;
      return;
    }
    if (!r.Finished() || r.status != 200) {
      CatalogReady(OperationException{ErrorKind::Network,
                                      "catalogue not fetched: " + (r.Finished() ? "status " + std::to_string(r.status) : r.error)});
      return;
    }
    std::string error;
    auto catalog = Catalog::Parse(r.body, &error);
    if (!catalog) {
      CatalogReady(OperationException{ErrorKind::Format, error});
      return;
    }
    // Written only after the text has parsed, so a broken answer cannot replace a good kept file.
    // If the write fails, this run still uses the catalogue from memory.
    if (auto failed = WriteFileAtomically(options_.cacheFolder / "catalog.json", r.body, 0644))
      dflog::Warning("the asset catalogue is not kept for offline starts: " + *failed);
    catalog_ = std::move(*catalog);
    catalogBase_ = options_.remoteUrl;
    CatalogReady(std::nullopt);
  });
}

// Swaps in the parked catalogue once nothing can still point into the old one: no transfer or
// download is running, no work is due and nobody waits for a catalogue. Otherwise it does nothing,
// and the next Tick tries again.
void AssetSystem::AdoptPendingCatalog() {
  if (!pendingCatalog_ || !transfers_.empty() || !fetching_.empty() || !due_.empty() || !catalogWaiters_.empty()) return;
  if (auto failed = WriteFileAtomically(options_.cacheFolder / "catalog.json", pendingCatalogText_, 0644))
    dflog::Warning("the asset catalogue is not kept for offline starts: " + *failed);
  catalog_ = std::move(*pendingCatalog_);
  pendingCatalog_.reset();
  pendingCatalogText_.clear();
  // Archives are keyed by bundle id alone, and the same id may now mean other content. The paths
  // in verified_ carry part of the hash and can stay.
  opened_.clear();
  dflog::Info("assets: a newer catalogue from the host is in use");
  RemoveSuperseded();
}

// Deletes cached zips, partial downloads and unpacked folders that the current catalogue does not
// name. While the local folder's catalogue is in use nothing is deleted, so bundles fetched from
// the host remain for a later start.
void AssetSystem::RemoveSuperseded() const {
  if (!catalog_ || useLocalBundles_) return;
  std::set<std::string, std::less<>> keep;
  for (const BundleInfo& b : catalog_->bundles) {
    keep.insert(Short(b) + ".zip");
    keep.insert(Short(b) + ".zip.partial");
    keep.insert(Short(b));
  }
  for (const char* sub : {"bundles", "unpacked"}) {
    const auto folder = CachePath(sub);
    std::error_code ec;
    if (!folder || !std::filesystem::is_directory(*folder, ec)) continue;
    // Collected first and deleted afterwards, because it is unspecified whether a directory
    // iterator notices entries removed during the walk.
    std::vector<std::filesystem::path> old;
    for (const auto& entry : std::filesystem::directory_iterator(*folder, ec))
      if (!keep.count(entry.path().filename().string())) old.push_back(entry.path());
    for (const auto& p : old) {
      std::filesystem::remove_all(p, ec);
      dflog::Info("assets: removed " + p.string() + ", which the catalogue no longer names");
    }
  }
}

// Settles a catalogue fetch and answers everyone who waited. A failure is turned into success if a
// catalogue on disk parses, the cached one being tried before the local folder's.
void AssetSystem::CatalogReady(std::optional<OperationException> failure) {
  if (failure) {
    // Offline: the catalogue of the last successful fetch, else the local folder's.
    for (const auto& file : {options_.cacheFolder / "catalog.json", options_.localFolder / "catalog.json"}) {
      // With no local folder configured the second path would be a bare "catalog.json" in the
      // working directory, so it is skipped.
      if (options_.localFolder.empty() && file == options_.localFolder / "catalog.json") continue;
      auto text = ReadWholeFile(file);
      if (!text) continue;
      std::string error;
      if (auto catalog = Catalog::Parse(*text, &error)) {
        dflog::Info("assets: " + failure->message + "; using the catalogue in " + file.string());
        catalog_ = std::move(*catalog);
        catalogBase_ = options_.remoteUrl;
        // With neither host nor cache, the bundles shipped beside the client serve.
        useLocalBundles_ = file == options_.localFolder / "catalog.json";
        failure.reset();
        break;
      }
      dflog::Warning("assets: " + error + " (" + file.string() + ")");
    }
  }
  // Set before the waiters run, since a waiter may call WithCatalog again and must find the final
  // state.
  catalogState_ = failure ? CatalogState::Failed : CatalogState::Ready;
  if (failure) catalogFailure_ = *failure;
  else RemoveSuperseded();
  // The list is taken out first, so a waiter that asks again adds to a fresh list and not to the
  // one being walked.
  auto waiters = std::exchange(catalogWaiters_, {});
  for (auto& w : waiters) w(failure ? &catalogFailure_ : nullptr);
}

// Turns keys into catalogue entries. If one key matches x and y and another y and z, Union gives
// x, y, z, and any other mode gives only y. No match, or no keys at all, is an InvalidKey failure;
// `failure` may be null when the caller does not want the reason.
std::optional<std::vector<const AssetEntry*>> AssetSystem::Resolve(const std::vector<std::string>& keys, MergeMode mode,
                                                                   OperationException* failure) const {
  std::vector<const AssetEntry*> out;
  bool first = true;
  for (const std::string& key : keys) {
    auto matched = catalog_->Match(key);
    // The sub-address form is tried only for a single key that matched nothing itself.
    if (matched.empty() && mode == MergeMode::Union && keys.size() == 1) {
      // A sprite inside an atlas names the atlas's entry.
      if (auto sub = SplitSubAddress(key))
        if (const AssetEntry* atlas = catalog_->FindAddress(sub->atlas)) matched.push_back(atlas);
    }
    if (mode == MergeMode::Union) {
      for (const AssetEntry* e : matched)
        if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    } else {
      // The flag marks the first key, since an empty `out` will not do: a first key without
      // matches must leave the intersection empty and not let the second fill it.
      if (first) out = matched;
      else
        std::erase_if(out, [&](const AssetEntry* e) { return std::find(matched.begin(), matched.end(), e) == matched.end(); });
    }
    first = false;
  }
  if (out.empty()) {
    std::string list;
    for (const std::string& k : keys) list += (list.empty() ? "" : ", ") + k;
    if (failure) *failure = {ErrorKind::InvalidKey, "no asset answers to the key " + list};
    return std::nullopt;
  }
  return out;
}

// ---- bundles here

std::optional<std::filesystem::path> AssetSystem::CachePath(const std::string& relative) const {
  return PathInside(options_.cacheFolder, relative);
}

std::optional<std::filesystem::path> AssetSystem::CachedBundlePath(const BundleInfo& bundle) const {
  return CachePath("bundles/" + Short(bundle) + ".zip");
}

std::optional<std::filesystem::path> AssetSystem::PartialBundlePath(const BundleInfo& bundle) const {
  return CachePath("bundles/" + Short(bundle) + ".zip.partial");
}

// Looks only for the file's presence; the hash is checked in IsBundleCached. The cache comes
// first. The local folder counts only when no host is configured or its own catalogue is in use.
std::optional<std::filesystem::path> AssetSystem::HerePath(const BundleInfo& bundle) const {
  std::error_code ec;
  const auto cached = CachedBundlePath(bundle);
  if (cached && std::filesystem::is_regular_file(*cached, ec)) return cached;
  if (!options_.localFolder.empty() && (options_.remoteUrl.empty() || useLocalBundles_)) {
    const auto local = PathInside(options_.localFolder, bundle.file);
    if (local && std::filesystem::is_regular_file(*local, ec)) return local;
  }
  return std::nullopt;
}

// True when a copy that matches the catalogue's hash is at hand, in the cache or in the local
// folder where that is allowed. Hashing reads the whole file, so a path that matched is remembered
// in verified_ and later calls only check that the file is still there.
bool AssetSystem::IsBundleCached(const std::string& bundleId) const {
  if (!catalog_) return false;
  const BundleInfo* b = catalog_->FindBundle(bundleId);
  if (!b) return false;
  auto here = HerePath(*b);
  if (!here) return false;
  if (verified_.count(here->string())) return true;
  if (FileSha256(*here) == b->sha256) {
    verified_.insert(here->string());
    return true;
  }
  // A damaged copy in the cache is worth nothing: it goes, and is fetched again.
  dflog::Warning("assets: " + here->string() + " does not match its SHA-256; deleted");
  // Only a cached copy is removed; a file in the local folder is left alone.
  if (here == CachedBundlePath(*b)) RemoveQuietly(*here);
  return false;
}

// Counts what is still to be fetched, less the partial files. A bundle of 1000 bytes with 300 on
// disk adds 700. The partial size is capped at 999, so a bundle that is not cached adds at least
// 1.
std::int64_t AssetSystem::MissingBytes(const std::vector<const BundleInfo*>& bundles) const {
  std::int64_t missing = 0;
  for (const BundleInfo* b : bundles) {
    if (IsBundleCached(b->id)) continue;
    const std::int64_t partial = std::clamp<std::int64_t>(FileSize(PartialBundlePath(*b).value_or("")), 0, b->bytes - 1);
    missing += b->bytes - partial;
  }
  return missing;
}

// Opens a bundle once and keeps it in opened_; the pointer is good until AdoptPendingCatalog
// clears that map. Unlike in Resolve, `failure` must not be null.
const BundleArchive* AssetSystem::Open(const BundleInfo& bundle, OperationException* failure) {
  if (auto it = opened_.find(bundle.id); it != opened_.end()) return &it->second;
  if (!IsBundleCached(bundle.id)) {
    *failure = {ErrorKind::Hash, "bundle " + bundle.id + " is not here or does not match its SHA-256"};
    return nullptr;
  }
  std::string error;
  // HerePath has a value here because IsBundleCached has just found the file.
  auto archive = BundleArchive::OpenFile(*HerePath(bundle), &error);
  if (!archive) {
    *failure = {ErrorKind::Format, "bundle " + bundle.id + ": " + error};
    return nullptr;
  }
  return &opened_.emplace(bundle.id, std::move(*archive)).first->second;
}

// Opens the archive even if the folder already exists. ReadSprite and ReadAtlas rely on this when
// they call opened_.at afterwards.
std::optional<std::filesystem::path> AssetSystem::Unpacked(const BundleInfo& bundle, OperationException* failure) {
  const BundleArchive* archive = Open(bundle, failure);
  if (!archive) return std::nullopt;
  const auto folder = CachePath("unpacked/" + Short(bundle));
  if (!folder) {
    *failure = {ErrorKind::Format, "bundle " + bundle.id + " cannot be unpacked inside the cache"};
    return std::nullopt;
  }
  std::error_code ec;
  // The folder's name carries part of the hash, so an existing one belongs to this content and is
  // used as it stands.
  if (std::filesystem::is_directory(*folder, ec)) return folder;
  std::string error;
  if (!archive->UnpackTo(*folder, &error)) {
    *failure = {ErrorKind::Format, "bundle " + bundle.id + ": " + error};
    return std::nullopt;
  }
  return folder;
}

// ---- downloads

void AssetSystem::FetchBundles(std::vector<const BundleInfo*> bundles, std::function<void(std::int64_t)> progress,
                               std::function<void(std::optional<OperationException>)> done) {
  auto t = std::make_shared<Transfer>();
  t->bundles = std::move(bundles);
  t->progress = std::move(progress);
  t->done = std::move(done);
  // Registered before the first step, so the catalogue cannot be replaced while the bundle
  // pointers are in use.
  transfers_.push_back(t);
  FetchNext(t);
}

// Fetches one bundle at a time: it skips those already here, starts or joins the download of the
// next, and is called again by `step` when that ends. The first failure ends the whole transfer.
void AssetSystem::FetchNext(const std::shared_ptr<Transfer>& t) {
  // The transfer leaves the list before `done` is called, so it no longer counts as running when
  // the caller's code takes over.
  auto finish = [this, t](std::optional<OperationException> failure) {
    std::erase(transfers_, t);
    t->done(std::move(failure));
  };
  while (t->next < t->bundles.size() && IsBundleCached(t->bundles[t->next]->id)) ++t->next;
  if (t->next == t->bundles.size()) return Later([finish] { finish(std::nullopt); });
  const BundleInfo& b = *t->bundles[t->next];
  if (catalogBase_.empty() || !options_.http)
    return Later([finish, id = b.id] { finish(OperationException{ErrorKind::Network, "bundle " + id + " is not here and there is no asset host"}); });

  const auto target = CachedBundlePath(b), partial = PartialBundlePath(b);
  if (!target || !partial)
    return Later([finish, id = b.id] { finish(OperationException{ErrorKind::Format, "bundle " + id + " cannot be kept inside the cache"}); });
  // Bytes left from an earlier run are not counted as progress, which matches the way MissingBytes
  // reckons the total. For a bundle of 1000 with 300 on disk, 650 bytes in the file report as 350
  // of 700.
  const std::int64_t startOffset = std::clamp<std::int64_t>(FileSize(*partial), 0, b.bytes - 1);
  auto step = [this, t, finish, startOffset, bytes = b.bytes](std::optional<OperationException> failure) {
    if (failure) return finish(std::move(failure));
    t->doneBytes += bytes - startOffset;
    t->progress(t->doneBytes);
    ++t->next;
    FetchNext(t);
  };
  // Another operation fetching the same bundle: wait for it.
  if (auto it = fetching_.find(b.id); it != fetching_.end()) {
    // The joining transfer gets no progress in between; its share is added in one go when the
    // bundle is done.
    it->second.push_back(step);
    return;
  }
  // Besides storing the waiter, this entry marks the bundle as being fetched, which is what later
  // transfers look for.
  fetching_[b.id].push_back(step);

  http::DownloadRequest request;
  request.url = catalogBase_ + "/" + b.file;
  request.targetPath = target->string();
  request.partialPath = partial->string();
  // A host that sends more than the catalogue says is cut off there.
  request.maxBytes = static_cast<std::uint64_t>(b.bytes);
  auto alive = alive_;
  const std::string id = b.id;
  options_.http->Download(
      std::move(request),
      [alive, t, startOffset](std::uint64_t inFile, std::uint64_t) {
        if (!*alive) return;
        // Should the file start over from the beginning, inFile is below startOffset for a while;
        // the floor of 0 keeps the sum from dropping under what is already done.
        t->progress(t->doneBytes + std::max<std::int64_t>(0, static_cast<std::int64_t>(inFile) - startOffset));
      },
      [this, alive, id](const http::Response& r) {
        if (!*alive) return;
        std::optional<OperationException> failure;
        // Looked up again by id. The entry in fetching_ has kept the catalogue in place, so the
        // bundle is still listed.
        const BundleInfo* bundle = catalog_->FindBundle(id);
        if (!r.Finished()) {
          // The partial file is left alone, and its size is the starting offset when the bundle is
          // next asked for.
          failure = OperationException{ErrorKind::Network, "bundle " + id + " not downloaded: " + r.error};
        } else if (FileSha256(*CachedBundlePath(*bundle)) != bundle->sha256) {
          // Both files go, because resuming from wrong bytes would only end in the same mismatch.
          RemoveQuietly(*CachedBundlePath(*bundle));
          RemoveQuietly(*PartialBundlePath(*bundle));
          failure = OperationException{ErrorKind::Hash, "bundle " + id + " does not match its SHA-256; deleted"};
        } else {
          verified_.insert(CachedBundlePath(*bundle)->string());
        }
        // Taken out and erased before the calls, because a waiter runs FetchNext, which reads and
        // changes fetching_. A leftover entry would make the next asker wait for a download that
        // has already ended.
        auto waiters = std::move(fetching_[id]);
        fetching_.erase(id);
        for (auto& w : waiters) w(failure);
      });
}

// Calls `use` with null once all bundles of the entry are here, or with the failure. Callers keep
// their pointer to the entry for `use`; the pending work or transfer holds the catalogue in place
// until then.
void AssetSystem::WithBundles(const AssetEntry& entry, std::function<void(const OperationException*)> use) {
  auto bundles = catalog_->BundlesFor({&entry});
  std::erase_if(bundles, [this](const BundleInfo* b) { return IsBundleCached(b->id); });
  if (bundles.empty()) return Later([use = std::move(use)] { use(nullptr); });
  FetchBundles(std::move(bundles), [](std::int64_t) {}, [use = std::move(use)](std::optional<OperationException> failure) {
    use(failure ? &*failure : nullptr);
  });
}

// ---- operations

SizeHandle AssetSystem::GetDownloadSizeAsync(std::vector<std::string> keys) {
  auto op = std::make_shared<ResultOperation<std::int64_t>>();
  op->SetName("GetDownloadSize");
  WithCatalog([this, op, keys = std::move(keys)](const OperationException* failure) {
    // Set before anything can fail, so even a failed operation has a size to read.
    op->SetResult(0);
    if (failure) return Fail(op, *failure);
    OperationException bad;
    auto entries = Resolve(keys, MergeMode::Union, &bad);
    if (!entries) return Fail(op, bad);
    op->SetResult(MissingBytes(catalog_->BundlesFor(*entries)));
    op->Finish(OperationStatus::Succeeded);
  });
  return op;
}

DownloadHandle AssetSystem::DownloadDependenciesAsync(std::vector<std::string> keys, bool autoReleaseHandle) {
  auto op = std::make_shared<Operation>();
  op->SetName("DownloadDependencies");
  // Finish comes before Invalidate, so whoever waits for the handle is told of its end while it is
  // still valid.
  auto end = [this, op, autoReleaseHandle](std::optional<OperationException> failure) {
    if (failure) Fail(op, *failure);
    else op->Finish(OperationStatus::Succeeded);
    if (autoReleaseHandle) op->Invalidate();
  };
  WithCatalog([this, op, end, keys = std::move(keys)](const OperationException* failure) {
    if (failure) return end(*failure);
    OperationException bad;
    auto entries = Resolve(keys, MergeMode::Union, &bad);
    if (!entries) return end(bad);
    auto bundles = catalog_->BundlesFor(*entries);
    // Measured before the transfer starts. A partial file may have grown by the time its bundle's
    // turn comes, so the count is capped at this total below and set to exactly the total on
    // success.
    const std::int64_t total = MissingBytes(bundles);
    op->SetDownload(0, total);
    FetchBundles(std::move(bundles), [op, total](std::int64_t got) { op->SetDownload(std::min(got, total), total); },
                 [op, end, total](std::optional<OperationException> failure) {
                   if (!failure) op->SetDownload(total, total);
                   end(std::move(failure));
                 });
  });
  return op;
}

// The sprite is named by its address and points to a file in the unpacked folder.
std::optional<Sprite> AssetSystem::ReadSprite(const AssetEntry& entry, OperationException* failure) {
  const BundleInfo* bundle = catalog_->FindBundle(entry.bundle);
  auto folder = Unpacked(*bundle, failure);
  if (!folder) return std::nullopt;
  // opened_.at cannot miss, since Unpacked succeeds only after Open has stored the archive.
  if (!opened_.at(bundle->id).Has(entry.entry)) {
    *failure = {ErrorKind::Format, "bundle " + bundle->id + " has no member " + entry.entry};
    return std::nullopt;
  }
  const auto file = PathInside(*folder, entry.entry);
  if (!file) {
    *failure = {ErrorKind::Format, "bundle " + bundle->id + ": member " + entry.entry + " leaves the bundle"};
    return std::nullopt;
  }
  return Sprite{entry.address, file->string()};
}

// Reads a JSON document whose "sprites" object maps names to files, relative to the document's own
// folder: "ball.png" in "ui/atlas.json" is the member "ui/ball.png". A single sprite without a
// usable member refuses the whole atlas.
std::optional<SpriteAtlas> AssetSystem::ReadAtlas(const AssetEntry& entry, OperationException* failure) {
  const BundleInfo* bundle = catalog_->FindBundle(entry.bundle);
  auto folder = Unpacked(*bundle, failure);
  if (!folder) return std::nullopt;
  const BundleArchive& archive = opened_.at(bundle->id);
  std::string error;
  auto text = archive.Read(entry.entry, &error);
  // With exceptions turned off, bad JSON gives a discarded value, which the next test catches.
  const nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!text || doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
    *failure = {ErrorKind::Format, "atlas " + entry.address + " is not an atlas" + (error.empty() ? "" : ": " + error)};
    return std::nullopt;
  }
  SpriteAtlas atlas{entry.address, {}};
  for (const auto& [name, file] : doc["sprites"].items()) {
    const std::string member = Folder(entry.entry) + (file.is_string() ? file.get<std::string>() : std::string());
    const auto path = file.is_string() && BundleArchive::SafeMemberName(member) && archive.Has(member)
                          ? PathInside(*folder, member)
                          : std::nullopt;
    if (!path) {
      *failure = {ErrorKind::Format, "atlas " + entry.address + ": sprite " + name + " names no member of its bundle"};
      return std::nullopt;
    }
    atlas.sprites.emplace(name, Sprite{name, path->string()});
  }
  return atlas;
}

Handle<Sprite> AssetSystem::LoadSpriteAsync(const std::string& address) {
  auto op = std::make_shared<ResultOperation<Sprite>>();
  op->SetName("LoadAsset " + address);
  WithCatalog([this, op, address](const OperationException* failure) {
    if (failure) return Fail(op, *failure);
    const AssetEntry* entry = catalog_->FindAddress(address);
    std::optional<SubAddress> sub;
    // The full address is tried first, so an asset listed under exactly this address wins over an
    // atlas with a sprite of that name.
    if (!entry && (sub = SplitSubAddress(address))) entry = catalog_->FindAddress(sub->atlas);
    if (!entry) return Fail(op, {ErrorKind::InvalidKey, "no asset at " + address});
    const bool atlas = entry->type == AssetType::SpriteAtlas;
    // An atlas must be asked for with a sprite name and anything else without one; the inequality
    // catches both mismatches. Textures are accepted as sprites.
    if (atlas != sub.has_value() || (!atlas && entry->type != AssetType::Sprite && entry->type != AssetType::Texture))
      return Fail(op, {ErrorKind::InvalidKey, address + " is a " + std::string(TypeName(entry->type)) + ", not a sprite"});
    WithBundles(*entry, [this, op, entry, sub](const OperationException* failure) {
      if (failure) return Fail(op, *failure);
      OperationException bad;
      if (!sub) {
        auto sprite = ReadSprite(*entry, &bad);
        if (!sprite) return Fail(op, bad);
        op->SetResult(std::move(*sprite));
        return op->Finish(OperationStatus::Succeeded);
      }
      auto atlas = ReadAtlas(*entry, &bad);
      if (!atlas) return Fail(op, bad);
      const Sprite* s = atlas->GetSprite(sub->name);
      // The catalogue lists the atlas and not its sprites, so a wrong sprite name shows only after
      // the bundle has been fetched and read.
      if (!s) return Fail(op, {ErrorKind::InvalidKey, "atlas " + sub->atlas + " has no sprite " + sub->name});
      op->SetResult(*s);
      op->Finish(OperationStatus::Succeeded);
    });
  });
  return op;
}

Handle<SpriteAtlas> AssetSystem::LoadAtlasAsync(const std::string& address) {
  auto op = std::make_shared<ResultOperation<SpriteAtlas>>();
  op->SetName("LoadAsset " + address);
  WithCatalog([this, op, address](const OperationException* failure) {
    if (failure) return Fail(op, *failure);
    const AssetEntry* entry = catalog_->FindAddress(address);
    // The address must be the atlas's own; a sprite's sub-address is not split here.
    if (!entry || entry->type != AssetType::SpriteAtlas) return Fail(op, {ErrorKind::InvalidKey, "no atlas at " + address});
    WithBundles(*entry, [this, op, entry](const OperationException* failure) {
      if (failure) return Fail(op, *failure);
      OperationException bad;
      auto atlas = ReadAtlas(*entry, &bad);
      if (!atlas) return Fail(op, bad);
      // The result is set before Finish, because completion callbacks read it.
      op->SetResult(std::move(*atlas));
      op->Finish(OperationStatus::Succeeded);
    });
  });
  return op;
}

Handle<TextAsset> AssetSystem::LoadTextAsync(const std::string& address) {
  auto op = std::make_shared<ResultOperation<TextAsset>>();
  op->SetName("LoadAsset " + address);
  WithCatalog([this, op, address](const OperationException* failure) {
    if (failure) return Fail(op, *failure);
    const AssetEntry* entry = catalog_->FindAddress(address);
    if (!entry || (entry->type != AssetType::Template && entry->type != AssetType::Settings))
      return Fail(op, {ErrorKind::InvalidKey, "no template or settings record at " + address});
    WithBundles(*entry, [this, op, entry](const OperationException* failure) {
      if (failure) return Fail(op, *failure);
      OperationException bad;
      // Text is read straight from the archive, so this bundle need not be unpacked.
      const BundleArchive* archive = Open(*catalog_->FindBundle(entry->bundle), &bad);
      if (!archive) return Fail(op, bad);
      std::string error;
      auto text = archive->Read(entry->entry, &error);
      if (!text) return Fail(op, {ErrorKind::Format, entry->address + ": " + error});
      op->SetResult(TextAsset{entry->address, std::move(*text)});
      op->Finish(OperationStatus::Succeeded);
    });
  });
  return op;
}

namespace {

// Loads each matching entry in turn with `one`, then ends the whole.
template <class T, class Load>
void LoadEach(std::shared_ptr<ResultOperation<std::vector<T>>> op, std::vector<std::string> addresses, Load one,
              std::function<void(const T&)> each, std::size_t i = 0) {
  // Loads one address after another, each completion starting the next, so the list keeps the
  // order of the addresses. A load that fails is left out and the whole still succeeds: of three
  // with a bad second, two are returned. The failure itself has been reported through the single
  // load's own operation.
  if (i == addresses.size()) return op->Finish(OperationStatus::Succeeded);
  auto h = one(addresses[i]);
  // The handle is captured as a plain pointer; a shared one would be held by its own callback and
  // keep itself alive.
  h->OnCompleted([op, addresses, one, each, i, h = h.get()]() mutable {
    if (h->Result()) {
      std::vector<T> list = op->Result() ? *op->Result() : std::vector<T>{};
      list.push_back(*h->Result());
      op->SetResult(std::move(list));
      if (each) each(*h->Result());
    }
    LoadEach<T>(op, std::move(addresses), one, each, i + 1);
  });
}

}  // namespace

Handle<std::vector<Sprite>> AssetSystem::LoadSpritesAsync(const std::string& key, std::function<void(const Sprite&)> each) {
  auto op = std::make_shared<ResultOperation<std::vector<Sprite>>>();
  op->SetName("LoadAssets " + key);
  WithCatalog([this, op, key, each](const OperationException* failure) {
    if (failure) return Fail(op, *failure);
    std::vector<std::string> addresses;
    // Entries of other types under the same label are passed over; only if no sprite or texture
    // remains does the operation fail.
    for (const AssetEntry* e : catalog_->Match(key))
      if (e->type == AssetType::Sprite || e->type == AssetType::Texture) addresses.push_back(e->address);
    if (addresses.empty()) return Fail(op, {ErrorKind::InvalidKey, "no sprite answers to the key " + key});
    // Gives an empty list to start from, so there is a result even if every single load fails.
    op->SetResult({});
    LoadEach<Sprite>(op, addresses, [this](const std::string& a) { return LoadSpriteAsync(a); }, each);
  });
  return op;
}

// Follows the course of LoadSpritesAsync for atlases; `each` is called as each atlas arrives,
// before the whole operation ends.
Handle<std::vector<SpriteAtlas>> AssetSystem::LoadAtlasesAsync(const std::string& key,
                                                              std::function<void(const SpriteAtlas&)> each) {
  auto op = std::make_shared<ResultOperation<std::vector<SpriteAtlas>>>();
  op->SetName("LoadAssets " + key);
  WithCatalog([this, op, key, each](const OperationException* failure) {
    if (failure) return Fail(op, *failure);
    std::vector<std::string> addresses;
    for (const AssetEntry* e : catalog_->Match(key))
      if (e->type == AssetType::SpriteAtlas) addresses.push_back(e->address);
    if (addresses.empty()) return Fail(op, {ErrorKind::InvalidKey, "no atlas answers to the key " + key});
    op->SetResult({});
    LoadEach<SpriteAtlas>(op, addresses, [this](const std::string& a) { return LoadAtlasAsync(a); }, each);
  });
  return op;
}

// Answers from the catalogue alone and fetches no bundle.
LocationsHandle AssetSystem::LoadResourceLocationsAsync(std::vector<std::string> keys, MergeMode mode,
                                                        std::optional<AssetType> type) {
  auto op = std::make_shared<ResultOperation<std::vector<ResourceLocation>>>();
  op->SetName("LoadResourceLocations");
  WithCatalog([this, op, keys = std::move(keys), mode, type](const OperationException* failure) {
    op->SetResult({});
    if (failure) return Fail(op, *failure);
    // No reason is asked for, because keys without a match are no failure here: the operation
    // succeeds with an empty list.
    auto entries = Resolve(keys, mode, nullptr).value_or(std::vector<const AssetEntry*>{});
    std::vector<ResourceLocation> out;
    for (const AssetEntry* e : entries) {
      if (type && e->type != *type) continue;
      ResourceLocation l;
      l.PrimaryKey = e->address;
      l.InternalId = e->entry;
      l.ProviderId = e->type == AssetType::Scene ? "SceneProvider" : "BundledAssetProvider";
      l.ResourceType = e->type;
      for (const BundleInfo* b : catalog_->BundlesFor({e})) l.Dependencies.push_back(b->id);
      if (const BundleInfo* own = catalog_->FindBundle(e->bundle)) l.DependencyHashCode = own->sha256;
      l.Data = e->bundle;
      out.push_back(std::move(l));
    }
    op->SetResult(std::move(out));
    op->Finish(OperationStatus::Succeeded);
  });
  return op;
}

// The runtime loads the scene; the catalogue serves only to refuse names it does not list, and
// while there is none the name goes through unchecked. The load mode and the last number are
// ignored.
std::shared_ptr<SceneLoadOperation> AssetSystem::LoadSceneAsync(const std::string& name, LoadSceneMode, bool activateOnLoad,
                                                                int) {
  if (catalog_) {
    const AssetEntry* e = catalog_->FindAddress(name);
    if (!e || e->type != AssetType::Scene) {
      // This operation exists only to give the exception handler a name to report; the caller gets
      // null.
      auto op = std::make_shared<Operation>();
      op->SetName("LoadScene " + name);
      Fail(op, {ErrorKind::InvalidKey, "the catalogue lists no scene " + name});
      return nullptr;
    }
  }
  auto op = Runtime::Get().LoadSceneAsync(name);
  if (op) op->allowSceneActivation = activateOnLoad;
  return op;
}

// Only marks the handle as invalid. Work in progress runs on, and files and opened archives stay.
void AssetSystem::Release(const std::shared_ptr<Operation>& handle) {
  if (handle) handle->Invalidate();
}

}  // namespace engine::assets

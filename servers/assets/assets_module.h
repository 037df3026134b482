#pragma once
// The asset host as a module of the server: the catalogue and the bundles that the
// bundle script made, under "/assets/": GET /assets/catalog.json and
// GET /assets/{file}, with range requests (a broken download is resumed) and an
// optional pace (bytes a second, for watching progress). Tests can also make the
// next answers fail on purpose: a 500, a body cut short, wrong bytes (a bundle
// that does not match its hash) or a connection dropped right after the header.

#include <atomic>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "servers/core/module.h"

namespace assetsrv {

enum class Fault { Status500, Truncate, WrongBytes, Drop };

// Faults for the next answers, in order; each is used once. Thread-safe.
class AssetFaults {
 public:
  void Push(Fault fault, bool catalogue = false);
  void SetPace(std::size_t bytesPerSecond) { pace_ = bytesPerSecond; }
  std::size_t Pace() const { return pace_; }
  // How many times a file was asked for (whole or in part).
  int Requests(const std::string& file) const;
  int BundleRequests() const;
  int RangedRequests() const { return ranged_; }

  // For the module.
  std::optional<Fault> Take(bool catalogue);
  void Count(const std::string& file);

 private:
  mutable std::mutex mutex_;
  std::deque<std::pair<Fault, bool>> queue_;
  std::map<std::string, int> requests_;
  std::atomic<std::size_t> pace_{0};

 public:
  std::atomic<int> ranged_{0};
};

class AssetsModule : public server::Module {
 public:
  // `folder`: the bundle script's output; empty: the server config's assets folder.
  explicit AssetsModule(std::shared_ptr<AssetFaults> faults = {}, std::string folder = {});

  std::string_view Name() const override { return "assets"; }
  void Register(server::ModuleContext& context) override;

  // The answer to a GET of `file` with the request's Range header, from the folder.
  server::Response Serve(const std::string& file, const server::Request& request) const;

 private:
  std::shared_ptr<AssetFaults> faults_;
  std::string folder_;
};

// The default folder of the bundles: "assets" beside the server's bin folder.
std::string DefaultAssetFolder();

}  // namespace assetsrv

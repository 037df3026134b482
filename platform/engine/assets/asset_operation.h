#pragma once
// What an asset operation hands back: a handle that routines can wait for, with
// its status, progress, download figures, the failure that ended it and, for
// loads, the asset. Handles complete on the main loop, from the asset system's tick.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/assets/catalog.h"
#include "platform/engine/async_operation.h"

namespace engine::assets {

enum class OperationStatus { None = 0, Succeeded = 1, Failed = 2 };
std::string_view StatusName(OperationStatus status);

// Why an operation failed. An unknown address or label is its own kind, so that a
// caller can tell "no such asset" from a broken download.
enum class ErrorKind { None, InvalidKey, Network, Hash, Format, Released };

struct OperationException {
  ErrorKind kind = ErrorKind::None;
  std::string message;
};

struct DownloadStatus {
  std::int64_t TotalBytes = 0;
  std::int64_t DownloadedBytes = 0;
  bool IsDone = false;
  float Percent() const {
    return TotalBytes > 0 ? static_cast<float>(static_cast<double>(DownloadedBytes) / static_cast<double>(TotalBytes))
                          : (IsDone ? 1.0f : 0.0f);
  }
};

// A sprite: the file the renderer draws (an image component's sprite name).
struct Sprite {
  std::string name;
  std::string file;
};

// Named sprites of one atlas.
struct SpriteAtlas {
  std::string address;
  std::map<std::string, Sprite> sprites;
  const Sprite* GetSprite(const std::string& name) const {
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : &it->second;
  }
};

// A template or a settings record: its text.
struct TextAsset {
  std::string address;
  std::string text;
};

// Where an address lives, as the catalogue says.
struct ResourceLocation {
  std::string PrimaryKey;
  std::string InternalId;  // the member of the bundle
  std::string ProviderId;  // the kind of loader
  AssetType ResourceType = AssetType::Sprite;
  std::vector<std::string> Dependencies;  // bundle ids, dependencies first
  std::string DependencyHashCode;         // the SHA-256 of the asset's own bundle
  std::string Data;                       // the bundle id
  bool HasDependencies() const { return !Dependencies.empty(); }
};

class Operation : public engine::AsyncOperation {
 public:
  OperationStatus Status() const { return status_; }
  bool IsValid() const { return valid_; }
  float PercentComplete() const { return IsDone() ? 1.0f : Progress(); }
  DownloadStatus GetDownloadStatus() const {
    DownloadStatus s = download_;
    s.IsDone = IsDone();
    return s;
  }
  const OperationException& Exception() const { return exception_; }
  const std::string& DebugName() const { return name_; }

  // For the asset system.
  void SetName(std::string name) { name_ = std::move(name); }
  void SetDownload(std::int64_t downloaded, std::int64_t total) {
    download_.DownloadedBytes = downloaded;
    download_.TotalBytes = total;
    SetProgress(download_.Percent());
  }
  void Finish(OperationStatus status, OperationException failure = {}) {
    status_ = status;
    exception_ = std::move(failure);
    Complete();
  }
  void Invalidate() { valid_ = false; }

 private:
  OperationStatus status_ = OperationStatus::None;
  bool valid_ = true;
  DownloadStatus download_;
  OperationException exception_;
  std::string name_;
};

// An operation that ends with a value (an asset, a size, a list).
template <class T>
class ResultOperation : public Operation {
 public:
  const std::optional<T>& Result() const { return result_; }
  void SetResult(T value) { result_ = std::move(value); }

 private:
  std::optional<T> result_;
};

template <class T>
using Handle = std::shared_ptr<ResultOperation<T>>;
using SizeHandle = Handle<std::int64_t>;
using DownloadHandle = std::shared_ptr<Operation>;
using LocationsHandle = Handle<std::vector<ResourceLocation>>;

}  // namespace engine::assets

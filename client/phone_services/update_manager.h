#pragma once
// Downloads one file of a partial update into the app's persistent data folder. The
// body goes to a temporary file that replaces the target only when it arrived whole;
// the caller is told whether the download completed. A target outside the data
// folder is refused.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/services/client_context.h"
#include "platform/http/http_client.h"
#include "platform/http/json_node.h"
#include "platform/phone/config.h"

class UpdateManager {
 public:
  using Finished = std::function<void(bool completed)>;

  // False from the first step of a download until it has ended; shared by all downloads.
  struct State {
    bool IsDone = false;
  };
  static inline bool& IsDone = ClientContext::Part<State>().IsDone;

  static void SetHttpClient(std::shared_ptr<http::HttpClient> client);
  // The data folder downloads go into (the engine's persistent data folder unless set).
  static void SetPersistentDataPath(std::filesystem::path folder);
  // "update.test_url": the file Test() downloads.
  static void Configure(const phone::Config& config);

  // False (and `onFinish(false)`) when the target is refused; the download runs on the main loop.
  static bool PartialUpdate(const std::string& url, std::string savePath, Finished onFinish = {});
  // {"data": {"url": ..., "savePath": ...}}; false for a message without both texts.
  static bool PartialUpdate(const http::JSONNode& data);
  static void Test();

  // The file a save path names, or nothing when it would lie outside the data folder.
  static std::optional<std::filesystem::path> TargetOf(std::string savePath);
};

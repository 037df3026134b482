/*
 * Starts downloads into the data folder and reports their end from a coroutine on the main loop.
 * PartialUpdate checks the target, gives the client two callbacks that write into a shared
 * Transfer, and starts Wait, which polls the client once a frame until that Transfer has ended.
 * Client, folder and test address are static state, so they are set once for all downloads, while
 * onFinish carries the result of a single one.
 */
#include "client/phone_services/update_manager.h"

#include <memory>
#include <utility>

#include "platform/engine/data_paths.h"
#include "platform/engine/runtime.h"
#include "platform/http/default_client.h"
#include "platform/log/log.h"
#include "platform/phone/log_text.h"

namespace {

struct State {
  std::shared_ptr<http::HttpClient> client;
  std::optional<std::filesystem::path> folder;
  std::string testUrl;
};

State& Shared() {
  static State state;
  return state;
}

// Runs the downloads' wait routines on the main loop, across scene loads.
class UpdateManagerHost : public engine::Component {};

// The host is created on first use, and created anew if the Ref no longer finds it.
UpdateManagerHost& Host() {
  static engine::Ref<UpdateManagerHost> host;
  if (!host) {
    engine::Runtime& runtime = engine::Runtime::Get();
    engine::GameObject* object = runtime.CreateObject("UpdateManager");
    runtime.DontDestroyOnLoad(object);
    host = object->AddComponent<UpdateManagerHost>();
  }
  return *host;
}

// Written by the client's callbacks and read by Wait. Each side holds a shared pointer, so the
// struct lives as long as either needs it.
struct Transfer {
  bool ended = false;
  bool completed = false;
  std::string error;
  std::uint64_t received = 0, total = 0;
};

engine::Routine Wait(std::shared_ptr<http::HttpClient> client, std::shared_ptr<Transfer> transfer,
                     UpdateManager::Finished onFinish) {
  UpdateManager::IsDone = false;
  while (true) {
    // Polling comes before the check, so a transfer that has ended by now leaves the loop without
    // waiting another frame.
    client->Poll();
    if (transfer->ended) break;
    dflog::Debug(std::string("isDone: False"));
    // total is 0 until a progress callback sets it, hence the guard against dividing by zero. 512
    // of 2048 bytes is logged as 0.250000.
    const double progress = transfer->total ? static_cast<double>(transfer->received) / transfer->total : 0.0;
    dflog::Debug("progress: " + std::to_string(progress));
    co_await engine::NextFrame();
  }
  if (transfer->completed) dflog::Info("download done!");
  else dflog::Warning("download failed! " + phone::ForLog(transfer->error));
  // This frame passes even when the transfer ended at once, so a started download never calls
  // onFinish from inside PartialUpdate.
  co_await engine::NextFrame();
  UpdateManager::IsDone = true;
  if (onFinish) onFinish(transfer->completed);
}

}  // namespace

void UpdateManager::SetHttpClient(std::shared_ptr<http::HttpClient> client) { Shared().client = std::move(client); }

void UpdateManager::SetPersistentDataPath(std::filesystem::path folder) { Shared().folder = std::move(folder); }

void UpdateManager::Configure(const phone::Config& config) { Shared().testUrl = config.GetOr("update.test_url", ""); }

std::optional<std::filesystem::path> UpdateManager::TargetOf(std::string savePath) {
  const std::filesystem::path folder = Shared().folder ? *Shared().folder : engine::PersistentDataPath();
  return engine::PathInside(folder, savePath);
}

bool UpdateManager::PartialUpdate(const std::string& url, std::string savePath, Finished onFinish) {
  const auto target = TargetOf(savePath);
  if (!target) {
    dflog::Warning("download refused: the save path leaves the data folder: " + phone::ForLog(savePath));
    // A refusal, in contrast, calls onFinish before returning. Callers must be ready for the
    // callback at either moment.
    if (onFinish) onFinish(false);
    return false;
  }
  auto& client = Shared().client;
  // client is a reference, so the default client is stored in the shared state and later downloads
  // use it again.
  if (!client) client = http::MakeDefaultClient();
  std::error_code ec;
  std::filesystem::create_directories(target->parent_path(), ec);

  auto transfer = std::make_shared<Transfer>();
  http::DownloadRequest request;
  request.url = url;
  request.targetPath = target->string();
  client->Download(
      std::move(request),
      [transfer](std::uint64_t received, std::uint64_t total) {
        transfer->received = received;
        transfer->total = total;
      },
      [transfer](const http::Response& response) {
        transfer->ended = true;
        // Finishing isn't enough, since a 404 page can arrive whole too; the status must also lie
        // in 200 to 299. If the response has no error text, the log gets "status 404" instead.
        transfer->completed = response.Finished() && response.status >= 200 && response.status < 300;
        if (!transfer->completed)
          transfer->error = response.error.empty() ? "status " + std::to_string(response.status) : response.error;
      });
  dflog::Info("download begin! savepath : " + target->string());
  Host().StartRoutine(Wait(client, transfer, std::move(onFinish)));
  return true;
}

bool UpdateManager::PartialUpdate(const http::JSONNode& data) {
  const http::JSONNode inner = data["data"];
  if (!inner["url"].IsString() || !inner["savePath"].IsString()) {
    dflog::Warning("download message without \"data\".\"url\" and \"data\".\"savePath\" texts: ignored");
    return false;
  }
  // No callback is passed on, so the outcome shows only in the log and in IsDone.
  return PartialUpdate(inner["url"].Value(), inner["savePath"].Value());
}

void UpdateManager::Test() {
  const std::string path = "Resources/5MB.zip";
  const std::filesystem::path folder = Shared().folder ? *Shared().folder : engine::PersistentDataPath();
  // Both paths are only logged. PartialUpdate gets the relative path and works out the target
  // itself through TargetOf.
  dflog::Info("player path = " + (folder / path).string());
  dflog::Info("editor path = " + (std::filesystem::path("content") / path).string());
  if (Shared().testUrl.empty()) {
    dflog::Warning("no test download is configured (update.test_url)");
    return;
  }
  PartialUpdate(Shared().testUrl, path);
}

/*
 * Supplies the operations that asset loads are chained on: one that has already ended, one that
 * ends with a whole list, and the load of one asset for each kind. With no asset system, a load
 * still hands back an operation, already failed, so callers can attach OnCompleted as usual.
 */
#include "client/assets/asset_tasks.h"

namespace {

template <class M>
engine::assets::Handle<M> Missing(const std::string& address) {
  auto op = std::make_shared<engine::assets::ResultOperation<M>>();
  op->SetName("LoadAsset " + address);
  op->Finish(engine::assets::OperationStatus::Failed, {engine::assets::ErrorKind::InvalidKey, "no asset system"});
  return op;
}

}  // namespace

Task DoneTask() {
  auto t = std::make_shared<engine::AsyncOperation>();
  t->Complete();
  return t;
}

Task WhenAll(const std::vector<Task>& tasks, const Task& stop) {
  auto all = std::make_shared<engine::AsyncOperation>();
  // Counts down from the full list size, set before any callback is attached, so tasks that have
  // already ended cannot bring it to zero early; a null task counts as ended.
  auto left = std::make_shared<std::size_t>(tasks.size());
  if (stop) stop->OnCompleted([all] { all->Complete(); });
  if (tasks.empty()) all->Complete();
  for (const Task& t : tasks) {
    if (!t) {
      if (--*left == 0) all->Complete();
      continue;
    }
    t->OnCompleted([all, left] {
      if (--*left == 0) all->Complete();
    });
  }
  return all;
}

template <>
engine::assets::Handle<engine::assets::Sprite> LoadAddress<engine::assets::Sprite>(const std::string& address) {
  if (auto* s = engine::assets::AssetSystem::Current()) return s->LoadSpriteAsync(address);
  return Missing<engine::assets::Sprite>(address);
}

template <>
engine::assets::Handle<engine::assets::TextAsset> LoadAddress<engine::assets::TextAsset>(const std::string& address) {
  if (auto* s = engine::assets::AssetSystem::Current()) return s->LoadTextAsync(address);
  return Missing<engine::assets::TextAsset>(address);
}

#pragma once
// Tasks of the asset holders: loads that end later on the main loop, a task that
// ends when all of a list have ended (or when a stop is signalled), and the
// platform load of one asset by address for each asset kind.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/assets/asset_system.h"
#include "platform/engine/async_operation.h"

using Task = std::shared_ptr<engine::AsyncOperation>;

// Ends when every task of `tasks` has ended, or `stop` has (when given).
Task WhenAll(const std::vector<Task>& tasks, const Task& stop = nullptr);
// A task that has already ended.
Task DoneTask();

// The platform's load of one asset of kind M at an address. A missing asset (or
// no asset system at all) ends Failed with no result.
template <class M>
engine::assets::Handle<M> LoadAddress(const std::string& address);

template <>
engine::assets::Handle<engine::assets::Sprite> LoadAddress<engine::assets::Sprite>(const std::string& address);
template <>
engine::assets::Handle<engine::assets::TextAsset> LoadAddress<engine::assets::TextAsset>(const std::string& address);

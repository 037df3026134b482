/*
 * Turns the text of a downloaded template into objects under a holder's node and takes them away
 * again. SpawnTemplate parses and checks the whole layout before anything is built, and both
 * Asset_Completed methods call it and record the result, one by node, the other by group. Each
 * removes the recorded instance first, so a refused template leaves that place empty.
 */
#include "client/assets/object_holders.h"

#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"

namespace Senvara::Asset {

namespace {

using engine::ui::Json;

// Only world sprites: a template is downloaded, and a control, a script hook or a
// service call in it would act for the player without the client's say.
bool OnlyWorldSprites(const Json& node, std::string* why) {
  // The comma stores the reason and then returns false, so each refusal leaves text in `why`. A
  // root whose child holds a Button ends with: component "Button" is not a world sprite.
  if (!node.is_object()) return *why = "a node is not an object", false;
  if (const auto c = node.find("components"); c != node.end()) {
    if (!c->is_array()) return *why = "components is not a list", false;
    for (const Json& component : *c) {
      // An entry that is no object, or has no type, gets the empty type and is refused below.
      const std::string type = component.is_object() ? component.value("type", "") : "";
      if (type != "SpriteRenderer") return *why = "component \"" + type + "\" is not a world sprite", false;
    }
  }
  if (const auto children = node.find("children"); children != node.end()) {
    if (!children->is_array()) return *why = "children is not a list", false;
    for (const Json& child : *children)
      if (!OnlyWorldSprites(child, why)) return false;
  }
  return true;
}

}  // namespace

engine::GameObject* SpawnTemplate(const TextAsset& objectTemplate, engine::GameObject& node) {
  const Json layout = Json::parse(objectTemplate.text, nullptr, false);
  std::string why;
  if (layout.is_discarded()) why = "not JSON";
  else OnlyWorldSprites(layout, &why);
  // The reason decides, not the check's return value: an empty `why` means accepted.
  if (!why.empty()) {
    dflog::Error("object template " + objectTemplate.address + " refused: " + why);
    return nullptr;
  }
  return engine::ui::BuildLayout(layout, &node, node.GetRuntime(), "template " + objectTemplate.address);
}

void Unspawn(const NodeRef& instance) {
  engine::GameObject* o = instance.Get();
  // An empty reference or an instance already on its way out is left alone, so a repeated call
  // does nothing.
  if (!o || o->IsDestroyed()) return;
  o->SetActive(false);
  o->GetRuntime().Destroy(o);
}

void GameObjectAssetController::Asset_Completed(const NodeRef& holder, const TextAsset& obj, const std::string&) {
  engine::GameObject* node = holder.Get();
  if (!node) return;
  if (auto it = dictSpawned.find(node); it != dictSpawned.end()) Unspawn(it->second);
  dictSpawned[node] = SpawnTemplate(obj, *node);
}

void GameobjectAssetHolder::Asset_Completed(const NodeRef& holder, const TextAsset& obj, const std::string& group,
                                            const std::string&) {
  engine::GameObject* node = holder.Get();
  if (!node) return;
  if (auto it = cache.find(group); it != cache.end()) Unspawn(it->second);
  cache[group] = SpawnTemplate(obj, *node);
}

void GameobjectAssetHolder::RefreshToCurrentLable() {
  // OnRefreshed compares against this copy, so it must be taken before the base refresh can start
  // loads and kept until that returns.
  beforeRefresh_ = cache;
  AssetHolderItem::RefreshToCurrentLable();
  beforeRefresh_.clear();
}

void GameobjectAssetHolder::OnRefreshed(const std::string& group) {
  // The instance of before the refresh goes; one the refresh's own load already
  // recorded (it landed at once) stays.
  const auto before = beforeRefresh_.find(group);
  const auto now = cache.find(group);
  if (before != beforeRefresh_.end() && now != cache.end() && now->second == before->second) {
    Unspawn(now->second);
    cache.erase(now);
  }
  dflog::Error("the asset is refreshed to: " + Senvara::Projects::LumoraVessaAssetHolderManager::CurrentAssetLabel);
}

void GameobjectAssetHolder::OnDestroy() {
  // The instances sit under the holder nodes, which need not be below this component's own object,
  // so its destruction alone may not remove them.
  for (auto& [group, instance] : cache) Unspawn(instance);
  cache.clear();
  AssetHolderItem::OnDestroy();
}

}  // namespace Senvara::Asset

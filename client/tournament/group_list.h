#pragma once
// The lists of the tournament screens: a list makes its rows from a row template
// as often as its entries need, hands each row one entry and shows exactly as many
// rows as there are entries. Rows are kept and reused by later fills (a shorter fill
// only hides the surplus); Drop() destroys them (the list's screen was hidden) while
// Count() keeps reporting the last fill until the next one.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

// A row of a list: keeps the entry it was last given and draws it.
template <class T>
class GroupListRow : public engine::Component {
 public:
  const T& ListItem() const { return item_; }
  void InitializeItem(T item) {
    item_ = std::move(item);
    OnInitializeItem(item_);
  }
  void RefreshItem() { OnRefreshItem(item_); }

 protected:
  virtual void OnInitializeItem(const T& item) = 0;
  virtual void OnRefreshItem(const T& item) { OnInitializeItem(item); }

 private:
  T item_{};
};

template <class T, class Row>
class GroupList {
 public:
  // Makes one new row object under `parent` (a row template of the layouts); null when it cannot.
  using Maker = std::function<engine::GameObject*(engine::GameObject* parent)>;

  GroupList() = default;
  GroupList(engine::Ref<engine::GameObject> container, Maker maker) : container_(std::move(container)), maker_(std::move(maker)) {}
  void Attach(engine::Ref<engine::GameObject> container, Maker maker) {
    container_ = std::move(container);
    maker_ = std::move(maker);
  }

  int Count() const { return end_ + 1; }
  int Created() const { return static_cast<int>(rows_.size()); }
  // The row of entry `index` of the last fill; out of range also after Drop() (no rows then).
  Row& At(int index) const {
    if (index < 0 || index > end_ || index >= Created() || !rows_[static_cast<std::size_t>(index)])
      throw std::out_of_range("list row " + std::to_string(index) + " of " + std::to_string(Count()));
    return *rows_[static_cast<std::size_t>(index)].Get();
  }

  void Fill(const std::vector<T>& items) { Fill(items, 0, static_cast<int>(items.size())); }
  // Binds entries start..end-1 (end is an end position, clamped to the entries); rows
  // before `start` keep what they held; rows from `end` on are hidden.
  void Fill(const std::vector<T>& items, int start, int end) {
    end = std::clamp(end, 0, static_cast<int>(items.size()));
    start = std::clamp(start, 0, end);
    while (Created() < end) {
      engine::GameObject* o = maker_ && container_ ? maker_(container_.Get()) : nullptr;
      Row* row = o ? o->GetComponent<Row>() : nullptr;
      if (!row) break;  // no template: as many rows as could be made
      o->SetActive(false);
      rows_.emplace_back(row);
    }
    end = std::min(end, Created());
    for (int i = start; i < end; ++i) {
      Row* row = rows_[static_cast<std::size_t>(i)].Get();
      if (!row) continue;
      row->InitializeItem(items[static_cast<std::size_t>(i)]);  // bound before it shows
      row->Owner().SetActive(true);
    }
    for (int i = end; i < Created(); ++i)
      if (Row* row = rows_[static_cast<std::size_t>(i)].Get()) row->Owner().SetActive(false);
    end_ = end - 1;
  }

  // Every made row redraws its entry, hidden ones too.
  void Refresh() {
    for (const engine::Ref<Row>& row : rows_)
      if (row) row->RefreshItem();
  }
  // Hides every row; they stay for the next fill.
  void Clean() {
    for (const engine::Ref<Row>& row : rows_)
      if (row) row->Owner().SetActive(false);
  }
  // Destroys the rows (the next fill makes them anew); Count() keeps the last fill.
  void Drop(const std::function<void(engine::GameObject*)>& destroy) {
    for (const engine::Ref<Row>& row : rows_)
      if (row) destroy(&row->Owner());
    rows_.clear();
  }

 private:
  engine::Ref<engine::GameObject> container_;
  Maker maker_;
  std::vector<engine::Ref<Row>> rows_;
  int end_ = -1;
};

#pragma once
// A label that shows the prize pool of a league game, fetched from the game server
// once per Show or again at a fixed rate. The amount, the target game and the
// in-game flags are shared by every instance: a later Show on any instance retargets
// all of them.

#include <memory>
#include <string>

#include "client/services/prize_pool_source.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/text_target.h"

class VKR_PrizePoolUpdater : public engine::Component {
 public:
  // Set in the scene.
  float m_RefreshRate = 0;  // 0 or less: once per Show
  engine::TextTarget* m_DisplayText = nullptr;
  bool m_IsInGame = false;

  static void SetSource(std::shared_ptr<PrizePoolSource> source);

  void Show(const std::string& gameID);
  void NoData();
  void Hide();
  void UpdateText();

  static int Amount() { return shared().amount; }
  static void SetAmount(int amount) { shared().amount = amount; }
  static int UpdateCount() { return shared().count; }
  static const std::string& GameTargetID() { return shared().gameTargetID; }
  // Back to the start of the process (tests).
  static void ResetShared();

 private:
  struct Shared {
    int amount = -10;
    bool isLeague = false;
    bool isInGame = false;
    std::string gameTargetID;
    int count = 0;
  };
  static Shared& shared();

  engine::Routine FetchRoutine();
  void Refresh();

  engine::RoutineId routine_ = 0;
};

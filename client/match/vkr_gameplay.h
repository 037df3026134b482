#pragma once
// Session flags of the match client: multiplayer, master, pause.

#include <string>

class VKR_Gameplay {
 public:
  static inline std::string Version = "0.0.0";
  static inline bool isMp = false;
  static inline bool m_IsMaster = true;
  static inline bool IsVR = false;
  static inline bool FromPWFLeagueLobby = false;

  // True for a bet, play-with-friends or league match, or when isMp is set.
  static bool IsMultiplayer();
  static void SetIsMultiplayer(bool value) { isMp = value; }
  static bool IsMaster() { return !IsMultiplayer() || m_IsMaster; }
  static void SetIsMaster(bool value) {
    if (IsMultiplayer()) m_IsMaster = value;
  }
  // The time-scale pause; a multiplayer match is never paused.
  static bool IsPaused();
  static void SetIsPaused(bool paused);
};

#pragma once
// The session flags of the match client: multiplayer or local, master of the room,
// paused, and whether the menus were entered from the league lobby.

#include <string>

class VKR_Gameplay {
 public:
  static inline std::string Version = "0.0.0";
  static inline bool isMp = false;
  static inline bool m_IsMaster = true;
  static inline bool IsVR = false;
  // Set by the league lobby when it starts; read and cleared by the main menu.
  static inline bool FromPWFLeagueLobby = false;

  // A one-on-one, play-with-friends or league match in hand, or isMp set.
  static bool IsMultiplayer();
  static void SetIsMultiplayer(bool value) { isMp = value; }
  // Always master in a local match.
  static bool IsMaster();
  // Has effect only in multiplayer.
  static void SetIsMaster(bool value);
  static bool IsPaused();
  // A multiplayer match is never paused: there the switch always resumes.
  static void SetIsPaused(bool value);
  // Build index and name of the active scene.
  static int CurrentLevel();
  static std::string CurrentLevelName();
};

#pragma once
// The session flags of the match client: multiplayer or local, master of the room,
// paused, and whether the menus were entered from the league lobby.

#include <string>

#include "client/services/client_context.h"

class VKR_Gameplay {
 public:
  struct State {
    std::string Version = "0.0.0";
    bool isMp = false;
    bool m_IsMaster = true;
    bool IsVR = false;
    bool FromPWFLeagueLobby = false;
  };
  static inline std::string& Version = ClientContext::Part<State>().Version;
  static inline bool& isMp = ClientContext::Part<State>().isMp;
  static inline bool& m_IsMaster = ClientContext::Part<State>().m_IsMaster;
  static inline bool& IsVR = ClientContext::Part<State>().IsVR;
  // Set by the league lobby when it starts; read and cleared by the main menu.
  static inline bool& FromPWFLeagueLobby = ClientContext::Part<State>().FromPWFLeagueLobby;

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

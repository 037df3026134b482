/*
 * Passes both flags to the camera's static setting, which does not belong to this component, so
 * destroying it must reset them to false.
 */
#include "client/match_play/flip_and_mirror.h"

#include "client/match_play/match_camera.h"
#include "platform/log/log.h"

void FlipAndMirror::FlipAndMirrorMainCamera(bool flip, bool mirror) {
  match_play::MatchCamera::SetFlipAndMirror(flip, mirror);
  if (mirror && !flip) dflog::Info("here I am: the match camera mirrored (-1, 1, 1)");
}

void FlipAndMirror::OnDestroy() { match_play::MatchCamera::SetFlipAndMirror(false, false); }

/*
 * Unpacks each confirmed slot into its logged form; the flags decide presence and command.
 */
#include "simulation/room_steps/room_step.h"

namespace replay {

LoggedStep FromConfirmedStep(const rooms::proto::ConfirmedStep& confirmed) {
  LoggedStep step;
  for (size_t k = 0; k < step.size(); ++k) {
    const sim::Input in = sim::Input::FromPacked(confirmed[k].Input);
    step[k].Angle = in.DiscLaunch.Angle;
    step[k].Power = in.DiscLaunch.Power;
    step[k].Present = (confirmed[k].Flags & sim::kInputPlayerNotPresent) == 0;
    // Without the command flag the payload is ignored and Command keeps its default.
    if (confirmed[k].Flags & sim::kInputCommand) step[k].Command = confirmed[k].Payload;
  }
  return step;
}

}  // namespace replay

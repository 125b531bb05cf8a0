#pragma once
// Copies of outputs under way at once: each is asked of the compositor as soon as it is
// started, and all of them are driven to the end by one dispatch loop, each picture
// handed over as it arrives (while the compositor still writes the others).
#include <functional>
#include <memory>
#include <vector>

#include "gfx/Types.h"
#include "platform/wayland/ShmPicture.h"
#include "platform/wayland/WaylandConnection.h"

namespace wayland {

// Called once with the copied rectangle, in the buffer's pixels (the rectangle times the
// output's scale), rows top first as the screen shows them. Valid only during the call.
using TPictureArrived = std::function<void(const TShmPicture&)>;

class TOutputCopy {
 public:
  virtual ~TOutputCopy() = default;
  // Takes every step the compositor's events so far allow (sends the next request, hands
  // the picture over); true once the picture has been handed over. A copy the compositor
  // refuses raises EScreenReadError (ScreenReadFailedText).
  virtual bool Advance() = 0;
};

// Asks for the rectangle (the output's own logical coordinates, inside the output) without
// the pointer, through connection.CopyProtocol(); the copy's buffer is the connection's
// capture pool `slot`, which no other copy under way may use. A connection offering no
// copy protocol raises EScreenReadError (ScreenReadFailedText).
std::unique_ptr<TOutputCopy> StartOutputCopy(WaylandConnection& connection, const TOutput& output,
                                             const gfx::TRect& region, std::size_t slot, TPictureArrived arrived);

// Dispatches the connection's events until every copy has handed its picture over. The
// first failure raises (the others are abandoned with their objects); a broken connection
// raises EWaylandError.
void FinishCopies(WaylandConnection& connection, const std::vector<std::unique_ptr<TOutputCopy>>& copies);

}  // namespace wayland

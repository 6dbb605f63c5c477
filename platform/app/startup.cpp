// The display check belongs to the back end (host::RequireDisplay).
#include "platform/app/startup.h"

#include "platform/host/host.h"

namespace platform {

bool RequireDisplay() { return host::RequireDisplay(); }

}  // namespace platform

// Inside the library a position is a file offset of 64 bits; the exports hand positions between
// calls as the host's int.
#ifndef RPTLINK_FRAME_HOST_POSITIONS_H
#define RPTLINK_FRAME_HOST_POSITIONS_H

#include <limits>
#include <optional>

#include "platform.h"

namespace rptlink {

// The offset as the host's int; none when it lies beyond that range (in a report of 2 GiB or
// more), where it would wrap to a negative number. The export then fails as it does when it
// cannot reach its start position.
inline std::optional<int> host_position(file_offset offset)
{
    if (offset < 0 || offset > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(offset);
}

// Stores the offset into the host's position; false, leaving it unchanged, when it does not fit.
inline bool hand_back_position(file_offset offset, int &host)
{
    const std::optional<int> position = host_position(offset);
    if (!position)
        return false;
    host = *position;
    return true;
}

}  // namespace rptlink

#endif

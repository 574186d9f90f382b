#pragma once

namespace tessarel
{
/** Deletes the floating panels, whose contents may point at a processor that is going. Message thread. Defined in ui/. */
void closeFloatingPanels();
} // namespace tessarel

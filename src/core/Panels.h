#pragma once

namespace tessarel
{
class InternalPlugin;

/** Deletes the floating panels, whose contents may point at a processor that is going. Message thread. Defined in ui/. */
void closeFloatingPanels();

/** Deletes those that were opened for one processor. */
void closeFloatingPanelsOf (const InternalPlugin&);
} // namespace tessarel

#pragma once

namespace tessarel
{
class InternalPlugin;

/** Deletes the floating panels that were opened for a processor, whose contents may point at it. Message thread. Defined in ui/. */
void closeFloatingPanelsOf (const InternalPlugin&);
} // namespace tessarel

#pragma once

#include <BinaryData.h>

namespace tessarel
{

/** The files of `assets/` and the fonts, embedded at build time: `CommonBinaryData::knob_svg` with
    `knob_svgSize`, or by name through `getNamedResource`.
*/
namespace CommonBinaryData = ::BinaryData;

} // namespace tessarel

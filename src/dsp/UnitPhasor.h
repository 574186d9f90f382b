#pragma once

#include <cmath>
#include <complex>

namespace tessarel
{
/** std::polar (1.0f, radians), with the sine and the cosine from one call where the C library has one. glibc's gives the same
    values as its sinf and cosf. Safe on any thread.
*/
inline std::complex<float> unitPhasor (float radians) noexcept
{
#if defined(__GLIBC__)
    float sine, cosine;
    sincosf (radians, &sine, &cosine);
    return { cosine, sine };
#else
    return std::polar (1.0f, radians);
#endif
}
} // namespace tessarel

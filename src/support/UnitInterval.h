#pragma once

#include <algorithm>

namespace tessarel
{
/** Limits a proportion, a position or a share to 0..1. A NaN gives 0, so that it never reaches a path or a stored node. Any thread. */
constexpr float limitToUnit (float value) noexcept
{
    return value > 0 ? std::min (value, 1.0f) : 0.0f;
}
} // namespace tessarel

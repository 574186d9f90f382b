#include "product/ControlPoint.h"

namespace tessarel
{
ControlPoint ControlPoint::initial (int pointIndex)
{
    return { .enabled = pointIndex < 4,
             .plugIndex = pointIndex / 2,
             .paramIndex = pointIndex % 2,
             .start = { 0, pointIndex % 4 < 2 ? 1.0f : 0.0f } };
}

float ControlPoint::valueAt (juce::Point<float> position) const noexcept
{
    const auto line = end - start, offset = position - start;
    const auto length = line.getDistanceFromOrigin();
    auto value = 0.0f;

    if (length > 0)
    {
        const auto distance = radial ? offset.getDistanceFromOrigin() : offset.getDotProduct (line) / length;
        value = std::clamp (1 - distance / length, 0.0f, 1.0f);
    }

    return invert ? 1 - value : value;
}

void ControlPoint::save (juce::ValueTree node) const
{
    node.setProperty ("start_x", start.x, nullptr);
    node.setProperty ("start_y", start.y, nullptr);
    node.setProperty ("end_x", end.x, nullptr);
    node.setProperty ("end_y", end.y, nullptr);
    node.setProperty ("plugIndex", plugIndex, nullptr);
    node.setProperty ("paramIndex", paramIndex, nullptr);
    node.setProperty ("paramName", paramName, nullptr);
    node.setProperty ("radial", radial, nullptr);
    node.setProperty ("enabled", enabled, nullptr);
    node.setProperty ("invert", invert, nullptr);
}

void ControlPoint::load (const juce::ValueTree& node)
{
    const auto coordinate = [&] (const char* key, float current)
    {
        const double stored = node.getProperty (key, current);
        return std::isnan (stored) ? current : (float) std::clamp (stored, 0.0, 1.0);
    };

    start = { coordinate ("start_x", start.x), coordinate ("start_y", start.y) };
    end = { coordinate ("end_x", end.x), coordinate ("end_y", end.y) };
    plugIndex = node.getProperty ("plugIndex", plugIndex);
    paramIndex = node.getProperty ("paramIndex", paramIndex);
    paramName = node["paramName"];
    radial = node.getProperty ("radial", radial);
    enabled = node.getProperty ("enabled", enabled);
    invert = node.getProperty ("invert", invert);
}
} // namespace tessarel

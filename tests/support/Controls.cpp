#include "tests/support/Controls.h"

#include "ui/FW_Button.h"
#include "ui/FW_Slider.h"

#include <cxxabi.h>

namespace tessarel::test
{
juce::String typeName (const juce::Component& component)
{
    int status = 0;
    const std::unique_ptr<char, decltype (&std::free)> name (abi::__cxa_demangle (typeid (component).name(), nullptr, nullptr, &status),
                                                             &std::free);
    return juce::String (status == 0 ? name.get() : typeid (component).name()).replace ("tessarel::", "");
}

bool isButton (const juce::Component& component)
{
    return dynamic_cast<const juce::Button*> (&component) != nullptr || dynamic_cast<const FW_Button*> (&component) != nullptr;
}

bool isControl (const juce::Component& component)
{
    return isButton (component) || dynamic_cast<const FW_Slider*> (&component) != nullptr
           || dynamic_cast<const juce::Slider*> (&component) != nullptr || dynamic_cast<const juce::ComboBox*> (&component) != nullptr;
}
} // namespace tessarel::test

#include "plugin/HostRunLoopHold.h"
#include "product/TessarelProcessor.h"

namespace tessarel
{
namespace
{
/** A host on Linux makes and deletes plug-ins on a thread that is not JUCE's message thread. As the first base, this
    keeps that thread locked from before the first member is made, and until after the last has gone.
*/
struct MessageThreadGuard
{
    std::optional<juce::MessageManagerLock> messageLock { std::in_place };
};

struct HostedProduct final : private MessageThreadGuard,
                             public TessarelProcessor,
                             private juce::VST3ClientExtensions
{
    HostedProduct() { messageLock.reset(); }
    ~HostedProduct() override { messageLock.emplace(); }

    juce::VST3ClientExtensions* getVST3ClientExtensions() override { return this; }
    void setIHostApplication (Steinberg::FUnknown* host) override { holdRunLoopOf (host); }
};
} // namespace
} // namespace tessarel

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new tessarel::HostedProduct();
}

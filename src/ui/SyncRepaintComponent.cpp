#include "ui/SyncRepaintComponent.h"

#include "core/MySharedData.h"

namespace tessarel
{
namespace
{
void repaintIfEnabled (juce::Component& component)
{
    if (component.isEnabled())
        component.repaint();
}
} // namespace

SyncRepaintComponent::SyncRepaintComponent()
    : clock (*this, framesPerSecond,
             [this]
             {
                 if (! isEnabled() || ! hasNewFrame())
                     return false;

                 repaint();
                 return true;
             })
{}

SyncRepaintComponent::~SyncRepaintComponent() = default;

void SyncRepaintComponent::setEdgeFadeEnabled (bool shouldFade)
{
    if (shouldFade)
        setOpaque (false);

    setComponentEffect (shouldFade ? &edgeFade : nullptr);
}

SyncRepaintProxy::SyncRepaintProxy (juce::Component* target)
    : clock (*target, SyncRepaintComponent::framesPerSecond,
             [this, target]
             {
                 if (! switches->noGraphPainting)
                     repaintIfEnabled (*target);
             })
{}

SyncRepaintProxy::~SyncRepaintProxy() = default;
} // namespace tessarel

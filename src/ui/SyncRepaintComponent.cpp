#include "ui/SyncRepaintComponent.h"

#include "core/MySharedData.h"

namespace tessarel
{
SyncRepaintComponent::SyncRepaintComponent()
    : clock (*this, framesPerSecond,
             [this]
             {
                 if (! isEnabled() || ! hasNewFrame())
                     return false;

                 repaintNewFrame();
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

SyncRepaintProxy::SyncRepaintProxy (juce::Component* target, std::function<bool()> hasNewFrame)
    : clock (*target, SyncRepaintComponent::framesPerSecond,
             [this, target, hasNewFrame = std::move (hasNewFrame)]
             {
                 if (switches->noGraphPainting || ! target->isEnabled() || ! hasNewFrame())
                     return false;

                 target->repaint();
                 return true;
             })
{
    clock.restWhileNothingMoves();
}

SyncRepaintProxy::~SyncRepaintProxy() = default;
} // namespace tessarel

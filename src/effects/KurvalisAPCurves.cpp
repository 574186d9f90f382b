#include "effects/KurvalisAP.h"

// The two drawn curves, and the scene that stores them.

namespace tessarel
{
namespace
{
const juce::Identifier activeKey ("active"), curveXKey ("curve_x"), curveYKey ("curve_y"), curveTypeKey ("curveType");
const juce::Identifier midCompByKey ("midCompBy"), sideCompByKey ("sideCompBy"), useMidSideKey ("useMidSideMode"), bandOnlyKey ("bandOnly");
const juce::Identifier bankBProperty ("bankB"), morphEnabledProperty ("morphEnabled");

constexpr std::array bankLetters { "", "B" };

juce::Identifier getCountKey (int bank)
{
    return juce::String ("numCntlPoints") + bankLetters[size_t (bank)];
}

juce::Identifier getNodeType (int bank, int index)
{
    return juce::String ("cntl") + bankLetters[size_t (bank)] + juce::String (index);
}

ParamSpec describeLevel (const char* name, float initialDb)
{
    return { .name = name, .range = { KurvalisAP::floorDb, 0 }, .units = "dB", .initial = initialDb };
}

void loadProportion (float& proportion, const juce::ValueTree& node, const juce::Identifier& key)
{
    if (const double stored = node.getProperty (key, proportion); ! std::isnan (stored))
        proportion = float (std::clamp (stored, 0.0, 1.0));
}
} // namespace

KurvalisAP::ControlNode::ControlNode (float inputDb, float outputDb)
    : in_dB (describeLevel ("in_dB", inputDb)), out_dB (describeLevel ("out_dB", outputDb))
{}

void KurvalisAP::ControlNode::saveScene (juce::ValueTree node) const
{
    in_dB.saveScene (node);
    out_dB.saveScene (node);
    node.setProperty (activeKey, active, nullptr);
    node.setProperty (curveXKey, curve_x, nullptr);
    node.setProperty (curveYKey, curve_y, nullptr);
    node.setProperty (curveTypeKey, curveType, nullptr);
}

void KurvalisAP::ControlNode::loadScene (const juce::ValueTree& node)
{
    in_dB.loadScene (node);
    out_dB.loadScene (node);
    active = node.getProperty (activeKey, active);
    loadProportion (curve_x, node, curveXKey);
    loadProportion (curve_y, node, curveYKey);
    curveType = node.getProperty (curveTypeKey, curveType);
}

//==============================================================================
void KurvalisAP::sortControlNodes()
{
    for (auto& nodes : nodeBanks)
    {
        const juce::ScopedLock lock (nodes.getLock());
        std::ranges::stable_sort (nodes, {}, [] (const ControlNode* node) { return node->in_dB.getParamValue(); });
    }
}

float KurvalisAP::getValueAt (float x, int bank) const
{
    const auto& nodes = nodeBanks.at (size_t (bank));
    const juce::ScopedLock lock (nodes.getLock());

    if (nodes.isEmpty())
        return x;

    if (x <= nodes.getFirst()->in_dB.getValue())
        return nodes.getFirst()->out_dB.getValue();

    const auto next = std::ranges::find_if (nodes, [x] (const ControlNode* node) { return node->in_dB.getValue() > x; });

    if (next == nodes.end())
        return nodes.getLast()->out_dB.getValue();

    const auto &from = **std::prev (next), &to = **next;
    const auto t = (x - from.in_dB.getValue()) / (to.in_dB.getValue() - from.in_dB.getValue());

    switch (from.curveType)
    {
        case ControlNode::straight: return juce::jmap (t, from.out_dB.getValue(), to.out_dB.getValue());
        case ControlNode::bent: return juce::jmap (2 * from.curve_y * t * (1 - t) + t * t, from.out_dB.getValue(), to.out_dB.getValue());
        default: return 1;
    }
}

void KurvalisAP::setGainResponse (int bank, int index, float outputDb) noexcept
{
    if (juce::isPositiveAndBelow (bank, numBanks) && juce::isPositiveAndBelow (index, responseResolution) && std::isfinite (outputDb))
        gainResponse[size_t (bank)][size_t (index)] = -outputDb;
}

float KurvalisAP::getGainResponse (int bank, int index) const noexcept
{
    if (! juce::isPositiveAndBelow (bank, numBanks) || ! juce::isPositiveAndBelow (index, responseResolution))
        return 0;

    return gainResponse[size_t (bank)][size_t (index)];
}

void KurvalisAP::rebuildGainResponses()
{
    for (int bank = 0; bank < numBanks; ++bank)
        for (int i = 0; i < responseResolution; ++i)
            setGainResponse (bank, i, floorDb * (1 - getValueAt (float (i) / (responseResolution - 1), bank)));
}

void KurvalisAP::setMorphEnabled (bool shouldMorph)
{
    setPresetProperty (morphEnabledProperty, shouldMorph);
    param (morph).setEnabled (shouldMorph);
}

void KurvalisAP::setBankB (bool shouldUseB)
{
    setPresetProperty (bankBProperty, shouldUseB);
    bankB = shouldUseB;
}

//==============================================================================
void KurvalisAP::saveScene (juce::ValueTree scene)
{
    scene.setProperty (midCompByKey, midCompBy.load(), nullptr);
    scene.setProperty (sideCompByKey, sideCompBy.load(), nullptr);
    scene.setProperty (useMidSideKey, useMidSideMode.load(), nullptr);
    scene.setProperty (bandOnlyKey, bandOnly.load(), nullptr);

    for (int bank = 0; bank < numBanks; ++bank)
    {
        const auto& nodes = nodeBanks[size_t (bank)];
        const juce::ScopedLock lock (nodes.getLock());
        scene.setProperty (getCountKey (bank), nodes.size(), nullptr);

        for (int i = 0; i < nodes.size(); ++i)
            nodes[i]->saveScene (scene.getOrCreateChildWithName (getNodeType (bank, i), nullptr));
    }

    limiter.saveScene (scene);
}

void KurvalisAP::loadScene (juce::ValueTree scene)
{
    isRestoringParams = false;
    midCompBy = int (scene[midCompByKey]);
    sideCompBy = int (scene[sideCompByKey]);
    useMidSideMode = bool (scene[useMidSideKey]);
    bandOnly = bool (scene[bandOnlyKey]);
    bankB = bool (getPresetProperty (bankBProperty, false));

    // Loading "Morph" has switched it on.
    if (const auto shouldMorph = getPresetProperty (morphEnabledProperty); ! shouldMorph.isVoid())
        param (morph).setEnabled (shouldMorph);

    for (int bank = 0; bank < numBanks; ++bank)
        loadBank (bank, scene);

    rebuildGainResponses();
    limiter.loadScene (scene);
}

void KurvalisAP::loadBank (int bank, const juce::ValueTree& scene)
{
    // The table could not tell more nodes apart.
    const auto count = std::min (int (scene.getProperty (getCountKey (bank), -1)), responseResolution);

    if (count < 0)
        return;

    auto& nodes = nodeBanks[size_t (bank)];
    const juce::ScopedLock lock (nodes.getLock());
    nodes.clear();

    for (int i = 0; i < count; ++i)
        nodes.add (std::make_unique<ControlNode>())->loadScene (scene.getChildWithName (getNodeType (bank, i)));
}
} // namespace tessarel

#pragma once

#include "editors/LevelTrail.h"
#include "ui/CachedLayer.h"
#include "ui/FrameFigures.h"
#include "ui/ParamGesture.h"
#include "ui/SyncRepaintComponent.h"

namespace tessarel
{
class CompressorProcessor;

/** A compressor's static curve, input across and output up, under a fading trail of the live levels.

    It is also a pad: across for the ratio, up for the threshold. It is the only reader of the compressor's level queues, and the
    compressor outlives it. Message thread.
*/
class TransferCurve final : public SyncRepaintComponent
{
public:
    explicit TransferCurve (CompressorProcessor*);

    /** Both axes give more room to loud levels: 0 is 0 dB and 1 is -60 dB. */
    static float get_prop_for_db (float levelDb);
    static float get_dB_for_prop (float proportion);

    float get_X_for_db (float levelDb) const { return float (getWidth()) * (1 - get_prop_for_db (levelDb)); }
    float get_Y_for_db (float levelDb) const { return float (getHeight()) * get_prop_for_db (levelDb); }
    float get_dB_for_X (float x) const { return get_dB_for_prop (1 - x / float (getWidth())); }
    float get_dB_for_Y (float y) const { return get_dB_for_prop (y / float (getHeight())); }

    /** Rebuilds the static curve from the compressor's settings; every paint begins with it. */
    void refreshCurve();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    struct LevelPair
    {
        float inDb, outDb;
    };

    struct Gains
    {
        float in, out;
    };

    static constexpr size_t maxUnpainted = 512;

    bool hasNewFrame() override;
    float getThresholdY() const;
    void paintGround (juce::Graphics&);
    void paintTrail();
    bool readLevels();
    void paintNewLevels (juce::Graphics&);
    void paintMarker (juce::Graphics&, LevelPair) const;

    CompressorProcessor& processor;
    juce::Path curvePath;

    // The ground and its shading below the diagonal, which change only with the size and the colours.
    CachedLayer ground;
    juce::Colour groundColour, shadeColour;

    LevelTrail trail;
    LevelHistogram inHistogram, outHistogram;
    std::optional<LevelPair> latest;
    std::vector<Gains> unpainted; ///< Read, for the next paint to draw.
    Gains lastRead {};

    // What the last frame drew. Once the trail has faded to a picture that the next frame leaves as it is, only new levels move it.
    FrameFigures figures;
    bool isTrailSettled = false;

    std::optional<ParamGesture> thresholdGesture, ratioGesture;
};
} // namespace tessarel

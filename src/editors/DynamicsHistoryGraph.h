#pragma once

#include "core/InternalPlugin.h"
#include "effects/Dynamics.h"
#include "ui/FrameFigures.h"
#include "ui/Shine.h"
#include "ui/SyncRepaintComponent.h"

namespace tessarel
{
/** The recent past of a dynamics effect, scrolling to the left at one column for each value: the gain above a movable divider, the
    input and output levels below it. It stands still while the transport does, and while it is pressed.

    It is the only reader of the effect's history queues, and the effect outlives it. Message thread.
*/
class DynamicsHistoryGraph : public SyncRepaintComponent
{
public:
    static constexpr float floorDb = dynamicsFloorDb;

    /** The depths, in dB, of the level scale's lines. Curves drawn over the scale use them too. */
    static constexpr std::array<float, 11> gridLinesDb { 0, 1, 3, 6, 9, 12, 18, 24, 36, 48, 60 };

    /** Bright for 0, 1 and 3 dB and the doublings of 3. */
    static float getGridAlpha (float depthDb);

    /** Dragged right or up, it raises the effect's history rate. */
    class ZoomButton final : public juce::Component
    {
    public:
        ZoomButton (DynamicsHistory& zoomed, float step) : history (zoomed), ratePerPixel (step) {}

        void mouseDown (const juce::MouseEvent&) override { dragStartRate = history.historyRate; }
        void mouseDrag (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

    private:
        DynamicsHistory& history;
        const float ratePerPixel;
        float dragStartRate = 0;
    };

    ~DynamicsHistoryGraph() override;

    /** Has the whole picture drawn anew with the next paint. */
    void triggerRefresh() noexcept { needsRefresh = true; }

    /** Draws what has arrived since the last call. paint() begins with it. */
    void refreshGraph();

    float get_Y_for_dB (float levelDb) const;
    float get_dB_for_Y (int y) const;
    virtual float get_Y_for_GR (float gainDb) const = 0;

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override { triggerRefresh(); }
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override { draggingSeparator = false; }

    /** The gain area's share of the height. Dragging the divider runs the parent's resized(). */
    float separatorFraction;

protected:
    struct Options
    {
        float defaultSeparatorFraction, zoomRatePerPixel, bottomMargin;
        float gainScaleTop; ///< px. The scale ends 16 px above the divider.
        int minBatch;
    };

    /** px: the top of a gain scale whose resting trace would otherwise run behind the zoom and "i" buttons. */
    static constexpr float belowButtons = 28;

    /** A gradient from top to bottom, whose three inner colours lie close together around the pivot. */
    using Stops = std::array<juce::Colour, 5>;

    struct TraceColours
    {
        float pivot;
        Stops inputLine, outputFill;
        juce::Colour outputLine;
        float outputLineLowBrightness;
    };

    static constexpr std::array<float, 7> labelsDb { 1, 3, 6, 12, 24, 48, 60 };
    static constexpr float grabDistance = 10, labelSpacing = 10;

    DynamicsHistoryGraph (InternalPlugin&, DynamicsHistory&, Options);

    virtual TraceColours getTraceColours (juce::Colour input, juce::Colour output) const = 0;

    /** Adds colours to a transparent gradient that runs down the level area. */
    virtual void shadeLevelArea (juce::ColourGradient&) const = 0;

    virtual bool followsPointer() const { return true; }
    virtual void paintUnderScales (juce::Graphics&) const {}
    virtual void paintGainScale (juce::Graphics&) const = 0;

    float getSeparatorY() const { return separatorFraction * float (getHeight()); }

    /** 0 is the top of the gain scale and 1 its bottom. */
    float getGainAreaY (float proportion) const;

    void paintGridLine (juce::Graphics&, float y, float alpha) const;
    static void paintLabel (juce::Graphics&, const juce::String&, float top);

private:
    struct Trace
    {
        std::vector<float> ringDb;
        float lastY = 100;
    };

    bool hasNewFrame() override;
    bool isFrozen() const;
    bool showsReadOut() const;
    bool isOnGrip (const juce::MouseEvent&) const;
    juce::Range<float> getLevelArea() const;
    void resetRings (int length);
    int readQueues();
    size_t ringIndex (int offsetFromNext) const;
    juce::Path extendTrace (Trace&, int columns);
    float getTraceY (const Trace&, float valueDb) const;
    void drawColumns (int columns);
    void paintGround (juce::Graphics&);
    void paintInfo (juce::Graphics&) const;
    void paintReadOut (juce::Graphics&) const;
    void paintDivider (juce::Graphics&) const;
    void paintLevelScale (juce::Graphics&) const;

    InternalPlugin& effect;
    DynamicsHistory& history;
    const Options options;

    juce::Image historyImage { juce::Image::ARGB, 400, 400, true };
    CachedLayer ground; // The fill and the level area's shading.
    juce::Colour groundColour;
    juce::ColourGradient groundShading;
    CachedShine shine;
    FrameFigures figures;
    Trace inputHistory, outputHistory, gainHistory;
    int numPoints = 0, writePosition = 0;
    bool needsRefresh = true, draggingSeparator = false;

    ZoomButton zoomButton;
    juce::TextButton infoButton { "i", "info" };
};
} // namespace tessarel

#pragma once

#include "params/MidiParam.h"
#include "ui/FrameFigures.h"
#include "ui/Shine.h"
#include "ui/SyncRepaintComponent.h"

namespace tessarel
{
class InternalPlugin;

/** The base of the graph displays. A subclass draws off screen in refreshGraph(), and a canvas shows the picture in step with the
    display. With two parameters linked the graph is also a pad for them. Message thread.
*/
class XY_Graph : public ColorShiftingComponent
{
public:
    /** An index of -1 links neither axis. The graph goes grey while the processor, which may be null, is switched off. */
    explicit XY_Graph (InternalPlugin* processor = nullptr, int xIndex = -1, int yIndex = -1);
    ~XY_Graph() override;

    void linkXY (InternalPlugin* processor, int xIndex, int yIndex);
    void linkXY (MidiParam* x, MidiParam* y);

    /** Draws the next picture: into getBackImage() followed by flipImages(), or always into getFrontImage(). */
    virtual void refreshGraph() = 0;

    virtual bool isGraphEnabled();

    /** Asked at each frame while the graph is enabled: whether refreshGraph() or paintInfo() would now draw anything that they did
        not at the last paint. A graph that cannot tell says yes, and is drawn again at every frame.
    */
    virtual bool hasNewPicture() { return true; }

    /** Drawn over the picture, at full resolution, while `showInfo` is set. */
    virtual void paintInfo (juce::Graphics&) {}

    /** The opaque colour that the graph fills itself with beneath the picture, if it paints a plain one. Where the picture is
        shown pixel for pixel, the canvas can then lay its layers together off screen and copy them out as one.
    */
    virtual std::optional<juce::Colour> getGroundColour() const { return {}; }

    virtual float getXforF (float /*frequencyHz*/) { return 0.0f; }
    virtual float getYforGain (float /*gainDb*/) { return 0.0f; }

    /** From a pixel to a parameter's position, 0..1. The top is 1. */
    virtual float pixelXToParam (float x);
    virtual float pixelYToParam (float y);

    /** Marks the linked point and, joined to it, where modulation has taken it. The marks stop short of the canvas's faded edges, so
        that they show whole at the ends of their ranges; a press still reaches the ends at the graph's own edges.
    */
    void paint_XY_Indicators (juce::Graphics&);

    /** Inside the soft fade of the canvas's edges. */
    juce::Rectangle<float> getClearArea() const;

    /** A labelled grid, placed by getXforF() and getYforGain(). */
    void drawFrequencyGrid (juce::Graphics&, int highestDb = 24);

    /** Where to draw a round handle of that radius whose values put it at `centre`: inside the part of the canvas that does not
        fade, and moved the least way out from under the graph's controls, such as the "i" in its corner or its menus, and off the
        labels of its scale, where it would be hidden at the ends of its ranges.
    */
    juce::Point<float> placeHandle (juce::Point<float> centre, float radius) const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void enablementChanged() override;

    /** A press sets it to 1, inside a gesture that the release ends. Setting it back is the subclass's business. */
    juce::WeakReference<MidiParam> triggerParam;

    bool showIndicators = true;
    bool showInfo = true;
    /** A panel that floats over the graph from outside it, such as a sibling's control strip. While it shows, the grid leaves out
        the labels that it covers, which would show through it and mix with its captions; their lines stay.
    */
    juce::Component::SafePointer<juce::Component> labelCover;

protected:
    /** Shows the picture over the whole graph. */
    class GraphCanvas final : public SyncRepaintComponent
    {
    public:
        explicit GraphCanvas (XY_Graph&);
        void paint (juce::Graphics&) override;

        /** Softens the edges, as it does unless told otherwise. */
        void setFadesEdges (bool);

    private:
        bool hasNewFrame() override;
        bool isShownPixelForPixel (juce::Graphics&) const;
        void paintLayers (juce::Graphics&);
        void paintFaded (juce::Graphics&);
        void composeLayers();

        XY_Graph& graph;
        CachedShine shine;
        bool fadesEdges = true;
        EdgeFadeFilter edgeFade;
        juce::Image composed; ///< The layers, laid together off screen at the screen's resolution: in ARGB, which has the faster blends.
    };

    juce::Image& getFrontImage() noexcept { return images[frontImage]; }
    juce::Image& getBackImage() noexcept { return images[1 - frontImage]; }
    void flipImages() noexcept { frontImage = 1 - frontImage; }

    /** Refreshes the picture, or greys it while the graph is not enabled, and draws it with the indicators. */
    void paintPicture (juce::Graphics&);

    /** Lays paintInfo() over the picture while `showInfo` is set. */
    void paintInfoLayer (juce::Graphics&);

    /** Refreshes the picture, or greys it while the graph is not enabled. Returns whether it is live. */
    bool refreshPicture();

    /** Whether the picture was greyed since it was last drawn: a graph that keeps a picture while nothing it is drawn from moves
        must draw it afresh once it is live again.
    */
    bool isPictureGrey() const noexcept { return isGrey; }

    /** What the mouse does to the linked parameters, without the changes of cursor. */
    void beginDrag (juce::Point<int>);
    void dragTo (juce::Point<int>);
    void endDrag();

    juce::SharedResourcePointer<MySharedData> sharedData;
    juce::WeakReference<InternalPlugin> processor;
    juce::WeakReference<MidiParam> xParam, yParam;

    std::array<juce::Image, 2> images; ///< The size of the graph, up to 1280 x 720.
    size_t frontImage = 0;

    GraphCanvas canvas { *this };
    juce::TextButton infoButton { "i" }; ///< Toggles `showInfo`. Hidden unless a subclass shows it.

    /** Children that fade in while the pointer is over the graph and out once it leaves, such as its menus. Handles keep clear of
        them while they are hidden too, or the menus would come over a handle as a user drags it.
    */
    std::vector<const juce::Component*> menusShownOnHover;

private:
    bool hasPoint() const noexcept { return xParam != nullptr && yParam != nullptr; }

    /** Whether the canvas would show anything new: the picture, or what is laid over it. */
    bool hasNewFrame();

    FrameFigures overlay; ///< What the canvas lays over the picture.

    /** Around the letters of each label that drawFrequencyGrid() drew at the last frame, or none while the grid is not drawn. The
        handles of a frame are placed before its grid is drawn.
    */
    std::vector<juce::Rectangle<float>> scaleLabels;

    /** Where the grid's labels put their ink, mark by mark as at the last frame, and how wide each is: laying text out costs more
        than drawing it, and the marks move only while a scale settles.
    */
    struct LaidLabel
    {
        juce::String text;
        juce::Rectangle<float> box;
        int side = 0;
        juce::Rectangle<float> ink;
    };

    juce::Rectangle<float> findInk (size_t mark, const juce::Font&, const juce::String&, juce::Rectangle<float> box, juce::Justification);
    float getLabelWidth (const juce::Font&, const juce::String&);

    std::vector<LaidLabel> laidLabels;
    std::map<juce::String, float> labelWidths;
    std::optional<juce::Font> laidFont;

    bool hasDrawn = false, isGrey = false, isDragging = false;
    juce::int64 lastFrameTimeMs = 0;
    float framesPerSecond = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XY_Graph)
};
} // namespace tessarel

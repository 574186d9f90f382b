#pragma once

#include "ui/Shine.h"
#include "ui/SyncRepaintComponent.h"

namespace tessarel
{
class FFT_History;
struct FFT_Frame;

/** The last measure of an analyser's history: a column for each frame, with frequency rising on a mel axis. Hue shows the height and
    brightness the value. Message thread; the history must outlive it.
*/
class Spectrogram final : public SyncRepaintComponent
{
public:
    enum ViewMode
    {
        fftMagnitude = 1,
        fftPhase,
        fftChange,
        melFFT,
        melChange,
        mfcc,
        mfccChange
    };

    explicit Spectrogram (FFT_History*);

    /** What the selected mode shows at a proportion of the height, 0 being the bottom. */
    float getSpectralDataForY (const FFT_Frame&, float y) const;

    /** The frequency grid. */
    void paintInfo (juce::Graphics&);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::ComboBox viewModeBox; ///< Hidden. Its ids are ViewModes.

private:
    void drawFrame (int index, const FFT_Frame&);
    void paintBevel (juce::Graphics&);

    FFT_History& history;
    juce::Image image;
    int lastDrawnIndex = 0; ///< The next frame to draw.

    CachedShine shine;
};
} // namespace tessarel

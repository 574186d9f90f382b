#pragma once

#include "dsp/SpectralTransform.h"

namespace tessarel
{

/** One frequency of a frame. Phases are in radians, and changes are from the frame before. */
struct FFT_Bin
{
    float magnitude = 0, phase = 0, magnitudeChange = 0, phaseChange = 0;
    float phaseDeviation = 0; // how far, in half turns, the phase fell short of a steady tone's at this bin
};

/** One analysed window of audio, filled by FFT_History. The arrays are empty until then. */
struct FFT_Frame
{
    static constexpr size_t numMelBands = 128;

    /** The size of the transform that calculateMFCC() needs. */
    static constexpr int cepstrumSize = 2 * numMelBands;

    /** Sizes the arrays for a window of this many samples, zeroing them if that is a change. */
    void set_FFT_Res (size_t numSamples);

    /** The steps of an analysis, in order, once timeData is filled. */
    void calculateSpectrum (SpectralTransform&);
    void calculateChangeFrom (const FFT_Frame& previous, int hopSamples);
    void calculateMelSpectrum (float sampleRate);
    void calculateMelChange (const FFT_Frame& previous);
    void calculateMFCC (SpectralTransform& cepstrumTransform);

    bool isClear = true;
    float startProportion = 0, lengthProportion = 0; // of the measure

    std::vector<float> timeData;
    std::vector<std::complex<float>> spectrum;
    std::vector<FFT_Bin> bins; // one per sample, of which the lower half is computed

    std::vector<float> melSpectrum, melChange, melPhases; // levels are log10
    std::vector<float> mfcc;                              // half as many as bands; the first stays 0
};

} // namespace tessarel

#include "core/EffectTable.h"
#include "effects/AudioVisualAP.h"
#include "effects/BitCrusherProcessor.h"
#include "effects/ChorusProcessor.h"
#include "effects/CompressorProcessor.h"
#include "effects/DelayProcessor.h"
#include "effects/EnvFollowerProcessor.h"
#include "effects/EvennaEQAP.h"
#include "effects/FlangerProcessor.h"
#include "effects/FlowFilterProcessor.h"
#include "effects/GaterProcessor.h"
#include "effects/GlitchProcessor.h"
#include "effects/GraphicEQProcessor.h"
#include "effects/KurvalisAP.h"
#include "effects/MBandCompressorProcessor.h"
#include "effects/MultiBandEQProcessor.h"
#include "effects/OverdriveProcessor.h"
#include "effects/ReverbProcessor.h"
#include "effects/RingModProcessor.h"
#include "effects/SpelunkaProcessor.h"
#include "effects/StereoizerProcessor.h"
#include "effects/StutterProcessor.h"
#include "effects/TremoloProcessor.h"
#include "effects/VibratoProcessor.h"
#include "effects/Vocoder.h"
#include "effects/ZestoraProcessor.h"

namespace tessarel
{
namespace
{
template <typename Effect>
std::unique_ptr<InternalPlugin> make()
{
    return std::make_unique<Effect>();
}
} // namespace

std::span<const EffectType> getEffectTable()
{
    // clang-format off
    static const std::vector<EffectType> table {
        { 5, "Multi Band EQ", true, make<MultiBandEQProcessor> },
        { 40, "Compressor", true, make<CompressorProcessor> },
        { 10, "Reverb", true, make<ReverbProcessor> },
        { 8, "Flanger", true, make<FlangerProcessor> },
        { 37, "Tremolo", true, make<TremoloProcessor> },
        { 38, "Vibrato", true, make<VibratoProcessor> },
        { 39, "Spelunka", true, make<SpelunkaProcessor> },
        { 15, "Chorus", true, make<ChorusProcessor> },
        { 4, "Delay", true, make<DelayProcessor> },
        { 35, "RingMod", true, make<RingModProcessor> },
        { 42, "Graphic Equalizer", true, make<GraphicEQProcessor> },
        { 6, "Evenna EQ", true, make<EvennaEQAP> },
        { 54, "Stereoizer", true, make<StereoizerProcessor> },
        { 2, "FlowFilter", true, make<FlowFilterProcessor> },
        { 11, "Glitch Machine", true, make<GlitchProcessor> },
        { 17, "BitCrusher", true, make<BitCrusherProcessor> },
        { 18, "Overdrive 5", true, make<OverdriveProcessor> },
        { 41, "Zestora", true, make<ZestoraProcessor> },
        { 52, "Stutter", true, make<StutterProcessor> },

        { 1, "Envelope Follower", false, make<EnvFollowerProcessor> },
        { 3, "Multiband Compressor", false, make<MBandCompressorProcessor> },
        { 12, "FFT Processor", false, make<FFTProcessor> },
        { 19, "Kurvalis", false, make<KurvalisAP> },
        { 21, "AudioVisual", false, make<AudioVisualAP> },
        { 31, "Vocoder", false, make<Vocoder> },
        { 32, "Chance Gate", false, make<GaterProcessor> },
    };
    // clang-format on

    return table;
}
} // namespace tessarel

#pragma once

#include "editors/EffectView.h"

namespace tessarel
{
class Vocoder;

/** The vocoder's view: three knobs, which stay where they are at any size. */
class VocoderUI final : public EffectView
{
public:
    explicit VocoderUI (Vocoder*);
};
} // namespace tessarel

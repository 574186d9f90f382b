#pragma once

#include "params/MidiParam.h"

#include <set>
#include <span>

namespace tessarel
{
/** An ordered array of parameters: a mix-in of processors, modulators, the chain and its slots.

    Parameters are only ever appended, by one thread at a time, and the audio thread may read the array meanwhile.
*/
class ObjectWithParamArray
{
public:
    /** What getMidiParam() does past the end. */
    enum class Growth
    {
        fixed,   ///< Gives null.
        onDemand ///< Appends parameters up to that index.
    };

    struct ParamGroup
    {
        int first, last;
        juce::String name;
    };

    explicit ObjectWithParamArray (Growth = Growth::fixed);
    virtual ~ObjectWithParamArray();

    //==============================================================================
    /** Appends a parameter. If its identifier is taken, it gets a number after it, so that both can be saved. */
    MidiParam& addParam (const ParamSpec&);
    MidiParam& addParam (std::unique_ptr<MidiParam>);

    /** Appends a link to `target`. Empty names stand for the target's identifier and display name. */
    MidiParam& addLink (MidiParam& target, const juce::String& name = {}, const juce::String& displayName = {});

    void addParamGroup (int first, int last, const juce::String& name);
    const std::vector<ParamGroup>& getParamGroups() const noexcept { return groups; }

    //==============================================================================
    /** The parameters there are now. The span stays good when more are appended. Inline, since every value() asks for it. */
    std::span<MidiParam* const> getParams() const noexcept
    {
        const auto size = (size_t) numParams.load(); // First, so that the table is at least as new.
        return { table.load(), size };
    }

    /** The index must exist. */
    MidiParam& param (int index) const noexcept { return *getParams()[(size_t) index]; }

    /** The real value, with modulation. The index must exist. */
    float value (int index) const noexcept { return param (index).getParamValue(); }
    bool isOn (int index) const noexcept { return value (index) >= 0.5f; }

    virtual int getNumParams() const noexcept { return numParams; }
    MidiParam* getMidiParam (int index);

    /** The index of `target` itself, else of the first parameter that shares its value, else -1. */
    int indexOfParam (const MidiParam& target) const noexcept;

    virtual ParameterValueObject::Ptr getParamAsValue (int index);
    virtual MidiParam* getControlParameter (int index);
    virtual juce::String getControlParameterName (int index);

    /** The heading of these parameters in a menu of link targets; none when empty. A processor gives its name. */
    virtual juce::String getParamSectionName() const;

    //==============================================================================
    /** Links these parameters, in order, to the other's, leaving out its "Enabled". Appends any that are missing, and unlinks the rest. */
    void linkToOtherParamArray (ObjectWithParamArray* other);

    /** Audio thread. Runs every parameter's MIDI learn. */
    void processLearntMidi (const juce::MidiBuffer&);

    /** Offers a key to every parameter, and returns whether any took it. */
    bool handleLearntKey (const juce::KeyPress&, bool isDown);

    /** Saves the scenes of the parameters of kind `state` and, with `includeSession`, of kind `session`. */
    void saveParams (juce::ValueTree node, bool includeSession = true) const;
    void loadParams (const juce::ValueTree& node);

    /** See MidiParam::saveSettings(). */
    void saveSettings (juce::ValueTree node, bool withValues = true) const;
    void loadSettings (const juce::ValueTree& node, bool withValues = true);

    /** Calls MidiParam::retire() on each. Whoever deletes an object that listens to its parameters while audio runs calls this first. */
    void retireParams();

protected:
    /** Hands the parameters not yet registered to `processor`, which owns them from then on and must be this same object. */
    void registerParamsWith (juce::AudioProcessor& processor, MidiParam::Listener* listener);

    /** Says that these parameters, and any added later, are the primary processor's: see MidiParam::getMasterParameter(). */
    void setParamsPrimary (bool);

private:
    MidiParam* findParam (int index) const noexcept;
    void growTo (int size);
    void makeIdentifierUnique (MidiParam&);

    const Growth growth;
    bool paramsArePrimary = false;
    std::vector<std::unique_ptr<MidiParam>> unregistered;
    std::set<juce::String> identifiers;
    std::vector<ParamGroup> groups;

    /** The last table is the live one. Outgrown ones are kept, since the audio thread may still be reading them. */
    std::vector<std::vector<MidiParam*>> tables;
    std::atomic<MidiParam* const*> table { nullptr };
    std::atomic<int> numParams { 0 };

    JUCE_DECLARE_NON_COPYABLE (ObjectWithParamArray)
};
} // namespace tessarel

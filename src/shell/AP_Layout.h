#pragma once

#include "core/InternalPlugin.h"
#include "shell/NotificationScreen.h"
#include "shell/PresetQuickLaunch.h"
#include "ui/FW_Button.h"
#include "ui/ParamMenu.h"
#include "ui/PresetsComboBox.h"

namespace tessarel
{
class AudioLevelIndicator;

/** The content of every editor window: a strip of controls, the processor's own view below it, and on request the favourite
    presets above the view and the modulation rack below it. It takes its size from those. Message thread.
*/
class AP_Layout final : public ColorShiftingComponent,
                        public ModLinkHost
{
public:
    static constexpr int margin = 4;

    /** Takes ownership of the view. */
    AP_Layout (juce::Component* view, InternalPlugin&);
    ~AP_Layout() override;

    InternalPlugin& processor;
    const std::unique_ptr<juce::Component> view;
    const juce::Rectangle<int> designSize;

    /** Shown in the strip after the rack's button, each at its own width. Add them as children too, and call resized(). */
    juce::Array<juce::Component*> extraItems;

    /** The colour that the window opened with, or that the user has picked in it since. */
    std::optional<juce::Colour> chosenSeed;

    void showAudioLevels (bool input, bool output);
    void showRecMods (bool shouldShow) { rackButton.setVisible (shouldShow); }
    void setModBarVisible (bool);
    void showAutomation (MidiParam*, int /*index*/) { setModBarVisible (true); }

    void launchAudioSettings();
    void launchAccountUI();

    /** A view with the property "miniview" can fill the window alone. */
    bool offersCompactView() const { return view->getProperties()["miniview"]; }
    void setCompact (bool);

    std::unique_ptr<juce::Component> createModLinkViewer (MidiParam&) override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;

private:
    enum class Mode
    {
        normal,
        off,
        live
    };

    void addSwitches();
    void addPresetControls();
    void addIconButton (juce::DrawableButton&, const juce::Drawable& icon, const juce::String& tooltip, int connectedEdges,
                        std::function<void()> action);
    void addMeter (std::unique_ptr<AudioLevelIndicator>&, AudioNode&, const juce::String& name);
    void layOutStrip (int width);

    Mode getMode() const;
    bool followState(); ///< Returns whether it asked for a paint.
    void paintModeMark (juce::Graphics&);
    void paintLighting (juce::Graphics&);
    juce::Image renderLighting (float scale) const;

    bool offersAudioSettings() const;
    juce::PopupMenu createMenu() const;
    void performMenuItem (int id);
    void showColourEditor();

    FW_Button enabledButton { &processor.enabledParam }, liveButton { &processor.liveParam };
    std::unique_ptr<AudioLevelIndicator> inputMeter, outputMeter;

    juce::DrawableButton rackButton { "Automation Tools", juce::DrawableButton::ImageFitted };
    std::unique_ptr<juce::Component> rack;

    juce::DrawableButton favouritesButton { "favorites", juce::DrawableButton::ImageFitted };
    PresetQuickLaunch favourites { processor };

    PresetsComboBox presetSelector { &processor };
    juce::TextButton previousButton { "<" }, nextButton { ">" }, debugButton { "DEBUG" };
    juce::DrawableButton browseButton { "browse presets", juce::DrawableButton::ImageFitted },
        saveButton { "save program", juce::DrawableButton::ImageFitted }, refreshButton { "Refresh", juce::DrawableButton::ImageFitted },
        menuButton { "menu", juce::DrawableButton::ImageFitted };

    NotificationScreen notices { &processor };
    std::unique_ptr<juce::Component> colourEditor;
    juce::SharedResourcePointer<juce::TooltipWindow> tooltips; ///< One for all windows: each would show every tip.

    juce::Array<juce::KeyPress> heldKeys;
    bool isCompact = false, isShownOn = true;
    Mode shownMode = Mode::normal;

    juce::Image lighting;                   ///< Invalid when it has to be drawn again.
    std::pair<juce::Colour, float> litLook; ///< The background and the pixel scale that it was drawn for.
    juce::Point<int> litPosition;
    FrameClock clock { *this, 10.0, [this] { return followState(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AP_Layout)
};
} // namespace tessarel

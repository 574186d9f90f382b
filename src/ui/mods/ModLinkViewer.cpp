#include "ui/mods/ModLinkViewer.h"

#include "core/InternalPlugin.h"
#include "style/StyleSheet.h"
#include "ui/Screen.h"
#include "ui/mods/ModLinking.h"

namespace tessarel
{
namespace
{
constexpr int tickMs = 100, ticksBeforeFading = 32, fadeMs = 333, closeAfterFadeStartsMs = 350;

std::unique_ptr<juce::Component> createIconOf (const AutoMod& mod)
{
    juce::DrawablePath image;
    image.setPath (mod.getIcon());
    image.setFill (mod.colour.withAlpha (0.1f));
    image.setStrokeFill (mod.colour);
    image.setStrokeThickness (1);

    auto icon = std::make_unique<juce::DrawableButton> ("icon", juce::DrawableButton::ImageFitted);
    icon->setImages (&image);
    icon->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    return icon;
}

bool isMenuOpen()
{
    return juce::Component::getCurrentlyModalComponent() != nullptr;
}
} // namespace

ModSlider::ModSlider (AutoMod::Ptr source, ModLink::Ptr shown)
    : Slider (LinearVertical, NoTextBox), SyncRepaintProxy (this,
                                                            [this]
                                                            {
                                                                // The bars follow the output; the slider repaints its own value.
                                                                return figures.begin().add (mod->getOutput()).add (mod->colour).changed();
                                                            }),
      mod (std::move (source)), link (shown), target (shown->getTarget())
{
    setRange (-100, 100);
    setNumDecimalPlacesToDisplay (0);
    setTextValueSuffix (" %");
    setDoubleClickReturnValue (true, 0);
    setValue (100 * shown->getAmount(), juce::dontSendNotification);
}

void ModSlider::valueChanged()
{
    if (target == nullptr)
        return;

    auto edited = link.lock();

    if (std::ranges::count (mod->getLinks(), edited) == 0)
        edited = mod->findLink (*target);

    if (edited == nullptr)
        edited = mod->addModLink (*target, 0);

    edited->setAmount ((float) getValue() / 100);
    link = edited;
}

void ModSlider::paint (juce::Graphics& g)
{
    const auto middle = (float) getHeight() / 2, tip = middle * (1 - mod->getOutput());

    if (std::abs (tip - middle) >= 0.5f)
    {
        g.setGradientFill (juce::ColourGradient::vertical (mod->colour.withAlpha (0.1f), middle, mod->colour.withAlpha (0.66f), tip));

        for (const auto x : { 3.0f, (float) getWidth() - 3 })
            g.drawLine (x, middle, x, tip, 4);
    }

    Slider::paint (g);
}

//==============================================================================
ModLinkViewer::ModLinkViewer (InternalPlugin* owner, MidiParam* target) : ModLinkViewer (owner, target, nullptr) {}

ModLinkViewer::ModLinkViewer (InternalPlugin* owner, AutoMod::Ptr source) : ModLinkViewer (owner, nullptr, std::move (source)) {}

ModLinkViewer::ModLinkViewer (InternalPlugin* owner, MidiParam* target, AutoMod::Ptr source)
    : processor (owner), param (target), mod (std::move (source))
{
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    header.setFont (listsModulators() ? uiFont (11).italicised() : uiFont (11).boldened());
    header.setJustificationType (juce::Justification::centred);
    header.setColour (juce::Label::textColourId, juce::Colours::white);
    header.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (header);

    addButton.setImages (&StyleSheet::getDefault().plusIcon);
    addButton.setTooltip ("Add\nAdd another mod to this chain");
    addButton.setColour (juce::TextButton::buttonColourId, juce::Colours::grey);
    addButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::grey);
    addButton.onClick = [this] { showAddMenu(); };
    addAndMakeVisible (addButton);

    refreshUI();
    startTimer (tickMs);
}

ModLinkViewer::~ModLinkViewer() = default;

ModulatorSet::List ModLinkViewer::getCandidates() const
{
    auto all = processor->modulators.getMods();
    std::ranges::copy (processor->modulators.getMetaMods(), std::back_inserter (all));
    std::erase_if (all, [] (const auto& candidate) { return candidate->kind == AutoMod::emptyMod; });
    return all;
}

void ModLinkViewer::addRow (AutoMod::Ptr source, ModLink::Ptr link, std::unique_ptr<juce::Component> companion)
{
    addAndMakeVisible (depths.add (new ModSlider (std::move (source), std::move (link))));
    addAndMakeVisible (companions.add (std::move (companion)));
}

void ModLinkViewer::refreshUI()
{
    depths.clear();
    companions.clear();

    if (processor != nullptr && param != nullptr)
        for (const auto& candidate : getCandidates())
            if (const auto link = candidate->findLink (*param))
                addRow (candidate, link, createIconOf (*candidate));

    if (mod != nullptr)
        for (const auto& link : mod->getLinks())
            if (auto* target = link->getTarget())
                addRow (mod, link, std::make_unique<FW_Slider> (target));

    const auto numColumns = depths.size() * (listsModulators() ? 1 : 2);
    setSize (std::max ({ getWidth(), 80, 28 * numColumns + 58 }), listsModulators() ? 156 : 132);
    resized();
}

//==============================================================================
void ModLinkViewer::addMenuItem (juce::PopupMenu& menu, const juce::String& text, MidiParam& target, AutoMod::Ptr source)
{
    menu.addItem (text, true, source->findLink (target) != nullptr,
                  [viewer = SafePointer (this), weakTarget = juce::WeakReference (&target), source]
                  {
                      linkModTo (weakTarget, source);

                      if (viewer != nullptr)
                          viewer->refreshUI();
                  });
}

void ModLinkViewer::showAddMenu()
{
    if (processor == nullptr)
        return;

    juce::PopupMenu menu;

    if (param != nullptr)
        for (const auto& candidate : getCandidates())
            addMenuItem (menu, candidate->getName(), *param, candidate);

    if (mod != nullptr)
        for (auto* offered : (processor->masterProcessor != nullptr ? processor->masterProcessor : processor)->getParams())
            addMenuItem (menu, offered->getName().isNotEmpty() ? offered->getName() : "Param " + juce::String (menu.getNumItems()),
                         *offered, mod);

    if (menu.getNumItems() == 0)
        return;

    ticksOutside.reset();
    menu.showMenuAsync (juce::PopupMenu::Options().withDeletionCheck (*this),
                        [viewer = SafePointer (this)] (int)
                        {
                            if (viewer != nullptr && viewer->isShowing())
                                viewer->grabKeyboardFocus();
                        });
}

//==============================================================================
void ModLinkViewer::closeUnlessFocused()
{
    if (isMenuOpen())
        return;

    // The focus may only be on its way to a child.
    juce::MessageManager::callAsync (
        [viewer = SafePointer (this)]() mutable
        {
            if (viewer != nullptr && viewer->isOnDesktop() && ! viewer->hasKeyboardFocus (true) && ! isMenuOpen())
                viewer.deleteAndZero();
        });
}

void ModLinkViewer::timerCallback()
{
    const auto isFading = ticksOutside >= ticksBeforeFading;

    if (! isFading && (getScreenBounds().contains (juce::Desktop::getMousePosition()) || isMouseOverOrDragging (true)))
        ticksOutside = 0;
    else if (ticksOutside.has_value() && ! isMenuOpen() && ++*ticksOutside == ticksBeforeFading)
        fadeAndClose();

    if (isOnDesktop() && processor == nullptr)
        deleteSoon (*this);
}

void ModLinkViewer::fadeAndClose()
{
    juce::Desktop::getInstance().getAnimator().animateComponent (this, getBounds().expanded (7), 0.0f, fadeMs, false, 1.0, 0.5);
    juce::Timer::callAfterDelay (closeAfterFadeStartsMs,
                                 [viewer = SafePointer (this)]
                                 {
                                     if (viewer != nullptr && viewer->isOnDesktop())
                                         deleteSoon (*viewer);
                                 });
}

//==============================================================================
void ModLinkViewer::resized()
{
    constexpr auto top = 32, depthWidth = 25, controlWidth = 14, gap = 3, buttonSize = 28;
    const auto bottom = getHeight() - (listsModulators() ? 34 : 10), height = bottom - top;
    auto x = 10;

    header.setBounds (0, 2, getWidth(), 22);

    for (int i = 0; i < companions.size(); ++i)
    {
        companions[i]->setBounds (listsModulators() ? juce::Rectangle (x, bottom + 2, depthWidth, 20)
                                                    : juce::Rectangle (x, top, controlWidth, height));
        depths[i]->setBounds (x + (listsModulators() ? 0 : controlWidth), top, depthWidth, height);
        x = depths[i]->getRight() + gap;
    }

    addButton.setBounds (depths.isEmpty() ? getLocalBounds().withSizeKeepingCentre (buttonSize, buttonSize)
                                          : juce::Rectangle (x + 2, height / 2 + 18, buttonSize, buttonSize));
}

void ModLinkViewer::paint (juce::Graphics& g)
{
    const auto brightness = (isMouseOverOrDragging() ? 1.3f : 1.0f) * (isOnDesktop() ? 1.5f : 1.0f);
    const auto area = getLocalBounds().toFloat();

    g.setColour (findColour (StyleSheet::panelColourId).withMultipliedBrightness (brightness));
    g.fillRoundedRectangle (area, 4);
    g.setColour (findColour (StyleSheet::strongOutlineColourId).withMultipliedBrightness (brightness));
    g.drawRoundedRectangle (area.reduced (1), 4, 1);
}
} // namespace tessarel

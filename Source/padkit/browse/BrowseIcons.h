#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::browse
{
/** The small glyphs of the sample trees, rendered once into 16 x 16 images
    and shared: a folder of thousands of files must not rasterise an SVG per
    row. juce::Image is reference-counted and never drawn into after
    creation, so the time-slice threads may hand the images around once
    prepare() has made them on the message thread. */
struct BrowseIcons
{
    static constexpr int size = 16;

    static juce::Image openFolder();
    static juce::Image closedFolder();
    static juce::Image audioFile();
    static juce::Image pin();
    static juce::Image placeholderFolder();

    /** Renders every icon now. SVG drawables are components, which may only
        be made on the message thread, so the trees call this before their
        time-slice threads ask for an icon. Message thread only. */
    static void prepare();

    /** Renders an SVG document into a size x size ARGB image, fitted and only
        reduced; drawn unscaled when it is no larger. */
    static juce::Image render (const char* svg);

    BrowseIcons() = delete;
};
} // namespace padkit::browse

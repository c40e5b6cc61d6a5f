/*
 * Renders the browse trees' icons from inline SVG text into 16-pixel images, once each. Every
 * accessor keeps its image in a function-local static filled by render() on its first call.
 * prepare() makes that first call for every icon on the message thread, so later calls from other
 * threads only return the ready images.
 */
#include "padkit/browse/BrowseIcons.h"

#include "common/ThreadRules.h"

namespace padkit::browse
{
namespace
{
    // SVG sources for the icons, read only by render() through the accessors below.
    const char openFolderSvg[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16"><path fill="none" stroke="#FFFFFF" stroke-width="1" stroke-linejoin="round" d="M1.5 13.5L1.5 3.5L5.5 3.5L7 5L13.5 5L13.5 7.5"/><path fill="#FFFFFF" d="M1.5 13.5L4 7.5L15.5 7.5L13 13.5Z"/></svg>)svg";
    const char closedFolderSvg[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16"><path fill="#FFFFFF" d="M1 3L5.5 3L7 4.5L15 4.5L15 13.5L1 13.5Z"/><path fill="#424242" d="M2 6.5L14 6.5L14 7.2L2 7.2Z"/></svg>)svg";
    const char placeholderFolderSvg[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16"><path fill="#555555" d="M1 3L5.5 3L7 4.5L15 4.5L15 13.5L1 13.5Z"/></svg>)svg";
    const char audioFileSvg[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20"><g fill="#FFFFFF"><rect x="2" y="8" width="2" height="4"/><rect x="5" y="5" width="2" height="10"/><rect x="8" y="2" width="2" height="16"/><rect x="11" y="6" width="2" height="8"/><rect x="14" y="4" width="2" height="12"/><rect x="17" y="9" width="1.5" height="2"/></g></svg>)svg";
    const char pinSvg[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16"><g fill="#FFFFFF"><path d="M5 1.5L11 1.5L10 3L10 7L12.5 9.5L12.5 10.5L3.5 10.5L3.5 9.5L6 7L6 3Z"/><path d="M7.4 10.5L8.6 10.5L8.2 15L7.8 15Z"/></g></svg>)svg";
} // namespace

juce::Image BrowseIcons::render (const char* svg)
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    // The image starts fully transparent, so a failed parse or SVG load returns a blank icon of
    // the right size.
    juce::Image image (juce::Image::ARGB, size, size, true);

    if (const auto xml = juce::parseXML (juce::String::fromUTF8 (svg)))
        if (const auto drawable = juce::Drawable::createFromSVG (*xml))
        {
            juce::Graphics g (image);
            // Fitted into the square centred and only scaled down, so a source larger than 16
            // pixels shrinks and a smaller one keeps its size.
            drawable->drawWithin (g, juce::Rectangle<float> (0.0f, 0.0f, (float) size, (float) size), juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        }

    return image;
}

void BrowseIcons::prepare()
{
    // Each call only builds that icon's static; later calls return the stored image.
    openFolder();
    closedFolder();
    audioFile();
    pin();
    placeholderFolder();
}

// Function-local statics: made once, by prepare() on the message thread;
// C++ guarantees that initialisation runs once.
juce::Image BrowseIcons::openFolder()
{
    static const auto image = render (openFolderSvg);
    return image;
}

juce::Image BrowseIcons::closedFolder()
{
    static const auto image = render (closedFolderSvg);
    return image;
}

juce::Image BrowseIcons::audioFile()
{
    static const auto image = render (audioFileSvg);
    return image;
}

juce::Image BrowseIcons::pin()
{
    static const auto image = render (pinSvg);
    return image;
}

juce::Image BrowseIcons::placeholderFolder()
{
    static const auto image = render (placeholderFolderSvg);
    return image;
}
} // namespace padkit::browse

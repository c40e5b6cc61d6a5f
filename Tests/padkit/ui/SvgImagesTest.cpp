/*
 * Checks every embedded SVG image of each area against a table of names and sizes. Each must parse
 * as XML with integer width and height matching the table and contain no text element. It must
 * also draw within that box and leave visible ink when rendered at one and two times, with both
 * renderings saved as PNG files. A separate test reads the pixel pattern of the slider tick image.
 */
#include "padkit/PadkitSvgImages.h"
#include "padkit/bank/BankSvgImages.h"
#include "padkit/browse/BrowseSvgImages.h"
#include "padkit/slot/SlotSvgImages.h"
#include "padkit/slot_detail/SlotDetailSvgImages.h"
#include "padkit/ui/UiTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
// One table row: a test name, the SVG source and its expected pixel size.
struct ImageCase
{
    const char* name;
    const char* svg;
    int width, height;
};

// Every image of every area with its size.
const ImageCase images[] = {
    { "padkit-tick", padkit::SvgImages::tick, 33, 17 },
    { "padkit-tickOn", padkit::SvgImages::tickOn, 33, 17 },
    { "padkit-logo", padkit::SvgImages::logo, 90, 11 },
    { "padkit-hintIcon", padkit::SvgImages::hintIcon, 30, 30 },
    { "padkit-questionIcon", padkit::SvgImages::questionIcon, 30, 30 },
    { "padkit-warningIcon", padkit::SvgImages::warningIcon, 30, 30 },
    { "padkit-infoIcon", padkit::SvgImages::infoIcon, 30, 30 },
    { "slot_detail-headerLeft", padkit::slot_detail::SvgImages::headerLeft, 137, 29 },
    { "slot_detail-headerRight", padkit::slot_detail::SvgImages::headerRight, 276, 29 },
    { "slot_detail-zoomIn", padkit::slot_detail::SvgImages::zoomIn, 13, 13 },
    { "slot_detail-zoomOut", padkit::slot_detail::SvgImages::zoomOut, 13, 13 },
    { "slot_detail-zoomReset", padkit::slot_detail::SvgImages::zoomReset, 13, 13 },
    { "slot_detail-arrow", padkit::slot_detail::SvgImages::arrow, 20, 10 },
    { "slot_detail-play", padkit::slot_detail::SvgImages::play, 16, 16 },
    { "slot_detail-pause", padkit::slot_detail::SvgImages::pause, 15, 15 },
    { "slot_detail-oneShot", padkit::slot_detail::SvgImages::oneShot, 22, 8 },
    { "slot_detail-oneShotOn", padkit::slot_detail::SvgImages::oneShotOn, 22, 8 },
    { "slot_detail-loop", padkit::slot_detail::SvgImages::loop, 22, 14 },
    { "slot_detail-loopOn", padkit::slot_detail::SvgImages::loopOn, 22, 14 },
    { "slot_detail-hint", padkit::slot_detail::SvgImages::hint, 16, 16 },
    { "slot-headerLeft", padkit::slot::SvgImages::headerLeft, 137, 29 },
    { "slot-headerRight", padkit::slot::SvgImages::headerRight, 276, 29 },
    { "slot-oneShot", padkit::slot::SvgImages::oneShot, 18, 6 },
    { "slot-loop", padkit::slot::SvgImages::loop, 18, 12 },
    { "slot-slider_thumb", padkit::slot::SvgImages::slider_thumb, 13, 17 },
    { "slot-slider_track", padkit::slot::SvgImages::slider_track, 67, 4 },
    { "slot-slider_tick", padkit::slot::SvgImages::slider_tick, 65, 6 },
    { "bank-headerLeft", padkit::bank::SvgImages::headerLeft, 137, 29 },
    { "bank-headerRight", padkit::bank::SvgImages::headerRight, 276, 29 },
    { "bank-favorite", padkit::bank::SvgImages::favorite, 16, 15 },
    { "bank-favoriteOn", padkit::bank::SvgImages::favoriteOn, 16, 15 },
    { "bank-exportButton", padkit::bank::SvgImages::exportButton, 97, 24 },
    { "browse-header", padkit::browse::SvgImages::header, 112, 14 },
    { "browse-user", padkit::browse::SvgImages::user, 136, 24 },
    { "browse-factory", padkit::browse::SvgImages::factory, 136, 24 },
    { "browse-collectionHeader", padkit::browse::SvgImages::collectionHeader, 122, 14 },
    { "browse-collectionOpen", padkit::browse::SvgImages::collectionOpen, 9, 147 },
    { "browse-collectionClose", padkit::browse::SvgImages::collectionClose, 9, 147 },
};

// An empty fixture that only carries the ImageCase parameter.
class SvgImagesTest : public ::testing::TestWithParam<ImageCase>
{
};

TEST_P (SvgImagesTest, ParsesAtItsSizeAndRendersAtOneAndTwoTimes)
{
    const auto& image = GetParam();
    // parseXML returns null on malformed text; the assertion stops the case there.
    const auto xml = juce::parseXML (juce::String (image.svg));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("width"), image.width);
    EXPECT_EQ (xml->getIntAttribute ("height"), image.height);
    // Words are outlines: the images need no font.
    EXPECT_EQ (xml->getChildByName ("text"), nullptr);
    EXPECT_FALSE (juce::String (image.svg).contains ("<text"));

    const auto drawable = juce::Drawable::createFromSVG (*xml);
    ASSERT_NE (drawable, nullptr);

    const auto bounds = drawable->getDrawableBounds();
    // A 0.01 tolerance lets edges that round a hair past the declared box still pass.
    EXPECT_GE (bounds.getX(), -0.01f);
    EXPECT_GE (bounds.getY(), -0.01f);
    EXPECT_LE (bounds.getRight(), (float) image.width + 0.01f);
    EXPECT_LE (bounds.getBottom(), (float) image.height + 0.01f);

    const auto dir = test::ui::screenshotsDir ("svg-images");
    for (const auto scale : { 1, 2 })
    {
        // A cleared ARGB image, scaled, so the 33x17 tick becomes 66x34 at two times.
        juce::Image png (juce::Image::ARGB, image.width * scale, image.height * scale, true);
        {
            juce::Graphics g (png);
            // The scale transform enlarges the drawing to fill the larger image.
            drawable->draw (g, 1.0f, juce::AffineTransform::scale ((float) scale));
        }
        // Counts pixels more than half opaque.
        const auto inked = test::ui::countPixels (png, png.getBounds(), [] (juce::Colour c)
                                                  { return c.getAlpha() > 128; });
        // The threshold grows with area: 4 pixels at one time, 16 at two times.
        EXPECT_GT (inked, 4 * scale * scale) << "scale " << scale;
        EXPECT_TRUE (test::ui::savePng (png, dir.getChildFile (juce::String (image.name) + "@" + juce::String (scale) + "x.png")));
    }
}

// Dashes become underscores because gtest parameter names allow only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P (All, SvgImagesTest, ::testing::ValuesIn (images), [] (const auto& p)
                          { return juce::String (p.param.name).replaceCharacter ('-', '_').toStdString(); });

// Scale marks: nine 1 px marks 8 px apart; the first, middle and last light and tall.
TEST (SvgImages, SliderTickMarks)
{
    const auto xml = juce::parseXML (juce::String (padkit::slot::SvgImages::slider_tick));
    const auto drawable = juce::Drawable::createFromSVG (*xml);
    juce::Image png (juce::Image::ARGB, 65, 6, true);
    {
        juce::Graphics g (png);
        drawable->draw (g, 1.0f);
    }
    // Marks sit at x = 0, 8, … 64; the image is 65 px wide, so the last is its final column.
    for (int mark = 0; mark < 9; ++mark)
    {
        const int n = mark + 1;
        const auto light = n == 1 || n == 5 || n == 9;
        // Odd marks are tall and reach row 5, where they are opaque. Even marks leave row 5 empty.
        const auto tall = n % 2 == 1;
        SCOPED_TRACE (n);
        EXPECT_TRUE (test::ui::isNear (png.getPixelAt (mark * 8, 3), juce::Colour (light ? 0xffaaaaaa : 0xff555555), 3));
        EXPECT_NEAR (png.getPixelAt (mark * 8, 5).getAlpha(), tall ? 255 : 0, 3);
        if (mark < 8)
        {
            // Midway between marks, such as x = 4, row 3 is empty; after the last mark there is no
            // gap to check.
            EXPECT_EQ (png.getPixelAt (mark * 8 + 4, 3).getAlpha(), 0);
        }
    }
}
} // namespace

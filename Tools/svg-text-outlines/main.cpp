// Prints the outline of a line of text as SVG path data, so that words in the
// application's images are shapes of their own and need no font at run time.
//
//   svg-text-outlines font=FILE cap=PX text=TEXT box=X,Y,W,H
//                     [align=left|centre|right] [tracking=PX] [rotate=ccw]
//
// The capital letters are CAP pixels high and centred vertically in the box,
// their baseline and top on whole pixels. With rotate=ccw the line is laid out
// in a box of H x W and turned a quarter to the left (read bottom to top).
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
juce::String fmt (float v)
{
    auto s = juce::String (v, 3);
    while (s.containsChar ('.') && (s.endsWithChar ('0') || s.endsWithChar ('.')))
        s = s.dropLastCharacters (1);
    return s == "-0" ? juce::String ("0") : s;
}

juce::String toSvgPathData (const juce::Path& path)
{
    juce::StringArray parts;
    juce::Path::Iterator it (path);

    while (it.next())
    {
        using I = juce::Path::Iterator;
        switch (it.elementType)
        {
            case I::startNewSubPath:
                parts.add ("M" + fmt (it.x1) + " " + fmt (it.y1));
                break;
            case I::lineTo:
                parts.add ("L" + fmt (it.x1) + " " + fmt (it.y1));
                break;
            case I::quadraticTo:
                parts.add ("Q" + fmt (it.x1) + " " + fmt (it.y1) + " " + fmt (it.x2) + " " + fmt (it.y2));
                break;
            case I::cubicTo:
                parts.add ("C" + fmt (it.x1) + " " + fmt (it.y1) + " " + fmt (it.x2) + " " + fmt (it.y2) + " " + fmt (it.x3) + " " + fmt (it.y3));
                break;
            case I::closePath:
                parts.add ("Z");
                break;
        }
    }

    return parts.joinIntoString ("");
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce; // the font list is a shut-down object
    juce::StringPairArray args;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String a (juce::CharPointer_UTF8 (argv[i]));
        args.set (a.upToFirstOccurrenceOf ("=", false, false), a.fromFirstOccurrenceOf ("=", false, false));
    }

    juce::MemoryBlock fontData;
    if (! juce::File (args["font"]).loadFileAsData (fontData))
    {
        std::cerr << "cannot read font " << args["font"] << "\n";
        return 1;
    }

    auto typeface = juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize());
    const auto box = juce::StringArray::fromTokens (args["box"], ",", {});
    if (typeface == nullptr || box.size() != 4 || args["text"].isEmpty())
    {
        std::cerr << "usage: font=FILE cap=PX text=TEXT box=X,Y,W,H [align=] [tracking=] [rotate=ccw]\n";
        return 1;
    }

    const bool ccw = args["rotate"] == "ccw";
    const float bx = box[0].getFloatValue(), by = box[1].getFloatValue();
    const float bw = box[2].getFloatValue(), bh = box[3].getFloatValue();
    const float lineW = ccw ? bh : bw, lineH = ccw ? bw : bh;
    const float cap = args["cap"].getFloatValue();
    const float tracking = args["tracking"].getFloatValue();

    // Scale the font so that a capital H is exactly cap pixels high.
    juce::Font font (typeface);
    font.setHeight (100.0f);
    juce::GlyphArrangement capital;
    capital.addLineOfText (font, "H", 0.0f, 0.0f);
    juce::Path h;
    capital.createPath (h);
    font.setHeight (100.0f * cap / h.getBounds().getHeight());

    juce::GlyphArrangement ga;
    ga.addLineOfText (font, args["text"], 0.0f, 0.0f);
    for (int i = 1; i < ga.getNumGlyphs(); ++i)
        ga.moveRangeOfGlyphs (i, 1, tracking * (float) i, 0.0f);

    juce::Path text;
    ga.createPath (text);
    const auto textBounds = text.getBounds();

    const auto align = args["align"];
    float x = 0.0f;
    if (align == "right")
        x = lineW - textBounds.getRight();
    else if (align == "left")
        x = -textBounds.getX();
    else
        x = std::round ((lineW - textBounds.getWidth()) * 0.5f) - textBounds.getX();

    const float baseline = std::round ((lineH - cap) * 0.5f) + cap;
    auto transform = juce::AffineTransform::translation (x, baseline);

    if (ccw)
        transform = transform.followedBy (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi))
                        .translated (bx, by + bh);
    else
        transform = transform.translated (bx, by);

    text.applyTransform (transform);
    std::cout << toSvgPathData (text) << std::endl;
    return 0;
}

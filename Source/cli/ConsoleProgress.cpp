/*
 * Shows a 40-column text bar on standard error and redraws it in place with a carriage return, but
 * only when the rounded percentage changes. It reports cancellation once ScopedInterruptHandler
 * has seen Ctrl+C. When standard error is not a terminal, nothing is drawn at all.
 */
#include "cli/ConsoleProgress.h"

#include "cli/ScopedInterruptHandler.h"

#include <iostream>
#include <unistd.h>

namespace cli
{
ConsoleProgress::ConsoleProgress (juce::String labelToShow)
    : label (std::move (labelToShow))
    , isTerminal (::isatty (STDERR_FILENO) != 0)
{
}

ConsoleProgress::~ConsoleProgress()
{
    // Ends the bar's line only if a bar was drawn, so a message printed after the operation starts
    // on a fresh line.
    if (isTerminal && lastPercent >= 0)
        std::cerr << "\n"
                  << std::flush;
}

bool ConsoleProgress::shouldCancel()
{
    return ScopedInterruptHandler::wasInterrupted();
}

void ConsoleProgress::setProgress (double proportion)
{
    if (! isTerminal)
        return;

    // Worked example: proportion 0.337 gives 34 percent, and filled = 34 * 40 / 100 = 13 '#'
    // characters (integer division), followed by 27 spaces.
    const auto percent = juce::jlimit (0, 100, juce::roundToInt (proportion * 100.0));

    if (percent == lastPercent)
        return;

    lastPercent = percent;
    constexpr int width = 40;
    const auto filled = percent * width / 100;

    std::cerr << "\r" << label << " [" << juce::String::repeatedString ("#", filled)
              << juce::String::repeatedString (" ", width - filled) << "] "
              << juce::String (percent).paddedLeft (' ', 3) << "%" << std::flush;
}
} // namespace cli

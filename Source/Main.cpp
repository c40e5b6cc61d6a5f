/*
 * Hands TesseloApplication to the framework's entry macro, which creates and runs it.
 */
#include "TesseloApplication.h"

START_JUCE_APPLICATION (TesseloApplication)

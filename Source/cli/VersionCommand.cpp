/*
 * Registers the version command, which prints the application name and version and the data folder
 * as resolved by AppConstants, and always exits with 0.
 */
#include "cli/CommandLineTool.h"
#include "common/AppConstants.h"

#include <iostream>

namespace cli
{
namespace
{
    const CommandRegistrar versionCommand ("version", "version", "print the version and the data folder", [] (const juce::StringArray&)
                                           {
                                               std::cout << common::AppConstants::getAppName() << " "
                                                         << common::AppConstants::getAppVersion() << "\n"
                                                         << "data: " << common::AppConstants::getProjectDir().getFullPathName() << "\n";
                                               return 0; });
} // namespace
} // namespace cli

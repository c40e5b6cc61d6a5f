/*
 * Routes dropped paths to a slot. A single path is assigned directly; several are laid out by
 * DropPlanner, but only to learn which slots they would fill. In both cases the user confirms once
 * before any slot holding audio is overwritten. getSelectedPaths turns a tree drag into the paths
 * route expects.
 */
#include "padkit/slot/FileDropRouter.h"

#include "padkit/dataset/DeviceLimits.h"
#include "padkit/service/DropPlanner.h"
#include "padkit/ui/DialogHelper.h"

namespace padkit::slot
{
void FileDropRouter::route (const juce::StringArray& paths, int slot, const Actions& actions)
{
    using padkit::service::DropPlanner;

    if (paths.isEmpty())
        return;

    // A single path needs no plan, and only the target slot is checked for audio.
    if (! DropPlanner::isMultiple (paths))
    {
        const juce::File file (paths[0]);
        auto assign = [assignOne = actions.assignOne, file]
        { assignOne (file); };

        if (actions.slotHasAudio (slot))
            padkit::ui::DialogHelper::showSlotOverwriteConfirmation (assign);
        else
            assign();

        return;
    }

    const auto plan = DropPlanner::plan (paths, slot, padkit::dataset::DeviceLimits::numSlotsPerBank);
    bool overwrites = false;

    // assignMany still receives the original paths; the plan only decides whether to ask first.
    for (const auto& assignment : plan.assignments)
        overwrites = overwrites || actions.slotHasAudio (assignment.slot);

    auto assign = [assignMany = actions.assignMany, paths]
    { assignMany (paths); };

    if (overwrites)
        padkit::ui::DialogHelper::showSlotOverwriteConfirmation (assign);
    else
        assign();
}

juce::StringArray FileDropRouter::getSelectedPaths (const juce::TreeView& tree)
{
    juce::StringArray paths;

    // Duplicate unique names are kept once.
    for (int i = 0; i < tree.getNumSelectedItems(); ++i)
        if (auto* item = tree.getSelectedItem (i))
            paths.addIfNotAlreadyThere (item->getUniqueName());

    return paths;
}
} // namespace padkit::slot

#pragma once

#include "padkit/ui/DialogHelper.h"
#include "support/TestHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace test::app
{
/** Ends what a window test leaves open beside its components: the dialogs,
    open menus and the fades of the desktop's animator (a drop fades its drag
    image out), which must finish while the display is still open. */
inline void closeDialogsAndFades()
{
    padkit::ui::DialogHelper::deleteAllResources();
    juce::PopupMenu::dismissAllActiveMenus();
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    test::pumpFor (20);
    test::pumpUntil ([]
                     { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); },
                     3000);
}
} // namespace test::app

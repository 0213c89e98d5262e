/*
 * Sets translated tool tips on the widgets of a form already set up. The keys are only words in
 * these texts, so a shortcut changed where it is defined must be changed here too.
 */
#include "controltips.h"

#include "ui_mainwindow.h"

void ControlTips::describe(Ui_MainWindow *p_Form)
{
    p_Form->prev_button->setToolTip(tr("Previous verse (Alt+Left)"));
    p_Form->next_button->setToolTip(tr("Next verse (Alt+Right)"));
    p_Form->help_button->setToolTip(tr("About... (F1)"));
    p_Form->minimize_button->setToolTip(tr("Minimize"));
    p_Form->close_button->setToolTip(tr("Exit (Alt+F4)"));
    p_Form->search_edit->setToolTip(
        tr("Words or a regular expression to find in the verses, ignoring case (Ctrl+F); "
           "Ctrl+G goes to a reference such as John 3:16"));
    p_Form->found_tree->setToolTip(
        tr("A click shows a hit; Enter or a double click reads on from it"));
}

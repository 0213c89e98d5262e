/*
 * Goes through one table to give the form's controls their accessible texts, then treats the tree
 * headers and one button separately. The widgets are taken straight from the form, so it must have
 * been set up on its window first.
 */
#include "controldescriptions.h"

#include "accessiblecontainer.h"
#include "ui_mainwindow.h"

void ControlDescriptions::describe(Ui_MainWindow *p_Form)
{
    // The control is borrowed from the form and must not be null, since the loop below uses it
    // unchecked.
    struct Description
    {
        QWidget *control;
        QString name;
        QString description;
    };
    // Built anew on each call, so tr() gives the language installed at that moment; after a
    // language change the texts stay as they were until describe runs again.
    const Description descriptions[] = {
        {p_Form->help_button, tr("About"), tr("Shows the program's name, version and publisher")},
        {p_Form->minimize_button, tr("Minimize"), tr("Minimizes the window")},
        {p_Form->close_button, tr("Exit"), tr("Closes the window and ends the program")},
        {p_Form->prev_button, tr("Previous verse"), tr("Shows the verse before this one")},
        {p_Form->next_button, tr("Next verse"), tr("Shows the verse after this one")},
        {p_Form->book_box, tr("Books"), tr("The books of the scripture; choose one to read")},
        {p_Form->contents_list, tr("Chapters and verses"),
         tr("The chapters and verses of the chosen book; choose a verse to read it")},
        {p_Form->search_edit, tr("Search"),
         tr("Finds the verses that match a regular expression, ignoring case")},
        {p_Form->found_tree, tr("Search results"),
         tr("The verses found, by book and chapter; choose one to read it")},
    };
    for (const Description &description : descriptions) {
        description.control->setAccessibleName(description.name);
        description.control->setAccessibleDescription(description.description);
    }
    // The trees' hidden headers still reach screen readers, as a column named by its text "1".
    for (QTreeWidget *tree : {p_Form->contents_list, p_Form->found_tree})
        tree->headerItem()->setData(0, Qt::AccessibleTextRole, tr("Reference"));
    // Relies on the button staying hidden; for a widget that may be shown there is passOver.
    AccessibleContainer::leaveOut(p_Form->bookmark_icon);
}

#ifndef CONTROLDESCRIPTIONS_H
#define CONTROLDESCRIPTIONS_H

#include <QCoreApplication>

class Ui_MainWindow;

// What a screen reader tells of the reader window's controls: a name and a description for each
// control that shows only a picture or takes text whose caption is not tied to it, the trees'
// hidden headers named, and the bookmark button the form keeps hidden left out.
class ControlDescriptions
{
    // The texts stay in the window's own translation context.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    static void describe(Ui_MainWindow *p_Form);
};

#endif // CONTROLDESCRIPTIONS_H

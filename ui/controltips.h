#ifndef CONTROLTIPS_H
#define CONTROLTIPS_H

#include <QCoreApplication>

class Ui_MainWindow;

// The tool tips that let a reader find the keys from the window itself: each control's tip
// names what it does and the key that does the same.
class ControlTips
{
    // The texts stay in the window's own translation context.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    static void describe(Ui_MainWindow *p_Form);
};

#endif // CONTROLTIPS_H

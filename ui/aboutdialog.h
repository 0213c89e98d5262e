#ifndef ABOUTDIALOG_H
#define ABOUTDIALOG_H

#include <QDialog>

class Ui_AboutDialog;

// A modeless box with the program's icon, name and version, the organisation's logo and the
// publisher's notice. It deletes itself when closed.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *p_Parent = nullptr);
    ~AboutDialog() override;

private:
    void showSharpLogo();
    void describePictures();
    void introduce();

    Ui_AboutDialog *ui;
};

#endif // ABOUTDIALOG_H

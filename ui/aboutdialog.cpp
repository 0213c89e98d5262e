#include "aboutdialog.h"

#include "designedsize.h"
#include "ui_aboutdialog.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>

AboutDialog::AboutDialog(QWidget *p_Parent) : QDialog(p_Parent), ui(new Ui_AboutDialog)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);

    ui->name_label->setText(QStringLiteral("<span style=\" font-size:24pt;\">") +
                            QCoreApplication::applicationName() + QStringLiteral("</span>"));
    ui->version_label->setText(QStringLiteral("<span style=\" font-size:18pt;\">") +
                               QCoreApplication::applicationVersion() + QStringLiteral("</span>"));
    ui->icon_label->setPixmap(
        QApplication::windowIcon().pixmap(QSize(128, 128), QIcon::Normal, QIcon::Off));
    showSharpLogo();
    describePictures();
    introduce();

    connect(ui->close_button, SIGNAL(clicked()), this, SLOT(close()));
    adjustSize();
    // A window manager would otherwise stretch it, scattering its layout.
    DesignedSize::keep(this);
}

AboutDialog::~AboutDialog()
{
    delete ui;
}

// An icon finds the logo's drawing at twice the size by itself and picks it on a dense screen.
void AboutDialog::showSharpLogo()
{
    const QString logo = QStringLiteral(":/images/logo.png");
    ui->date_label->setPixmap(QIcon(logo).pixmap(QImageReader(logo).size()));
}

// A screen reader speaks the box's description as it opens, the program's name and version
// with it; its labels it leaves unread until the reader goes looking.
void AboutDialog::introduce()
{
    const QString version = QCoreApplication::applicationVersion();
    setAccessibleDescription(
        version.isEmpty() ? QCoreApplication::applicationName()
                          : tr("%1, version %2").arg(QCoreApplication::applicationName(), version));
}

// The two pictures have no text of their own for a screen reader to read.
void AboutDialog::describePictures()
{
    ui->icon_label->setAccessibleName(tr("%1 icon").arg(QCoreApplication::applicationName()));
    ui->date_label->setAccessibleName(tr("%1 logo").arg(QCoreApplication::organizationName()));
}

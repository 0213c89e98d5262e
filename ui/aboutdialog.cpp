#include "aboutdialog.h"

#include "ui_aboutdialog.h"

#include <QApplication>
#include <QIcon>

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

    connect(ui->close_button, SIGNAL(clicked()), this, SLOT(close()));
    adjustSize();
}

AboutDialog::~AboutDialog()
{
    delete ui;
}

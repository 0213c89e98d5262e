/*
 * Opens About boxes by clicking the main window's help button and checks their lifetime, layout,
 * window properties, texts and pictures. One main window, made in initTestCase, serves the whole
 * run. Each test gets its boxes from openOne, which finds the new one among the window's children,
 * and cleanup deletes those still open so that the next test starts with none. The application's
 * name, version and icon are global state that the boxes are compared with, so they are set before
 * the window is made, and cleanup restores the version.
 */
#include "aboutdialog.h"
#include "mainwindow.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

const QString appIconPath = QStringLiteral("://images/main_icon.ico");
const QString aboutIconPath = QStringLiteral(":/images/Actions-help-about.ico");
const QString publisherUrl = QStringLiteral(LUMORIA_PUBLISHER_URL);

// Images of different formats compare as unequal even when they look the same, so both sides of a
// comparison are brought to one format first.
QImage imageOf(const QPixmap &p_Pixmap)
{
    return p_Pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The text as a reader sees it: QTextDocument drops the tags and resolves entities.
QString plainText(const QString &p_RichText)
{
    QTextDocument document;
    document.setHtml(p_RichText);
    return document.toPlainText();
}

} // namespace

// The About box as the reader opens it from the main window's help button.
class TestAboutDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void severalOpenAtOnce();
    void closing_data();
    void closing();
    void form_data();
    void form();
    void window();
    void identity_data();
    void identity();
    void pictures();
    void notice();

private:
    AboutDialog *openOne();

    // Parent of the boxes that openOne finds, and owner of the help button.
    std::unique_ptr<MainWindow> m_Window;
    QToolButton *m_Help = nullptr;
};

void TestAboutDialog::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Lumoria"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    // The pictures test expects this icon in the box, and the window test expects the box's own
    // window icon to differ from it.
    QApplication::setWindowIcon(QIcon(appIconPath));

    m_Window = std::make_unique<MainWindow>();
    m_Help = m_Window->findChild<QToolButton *>(QStringLiteral("help_button"));
    QVERIFY(m_Help);
    m_Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_Window.get()));
}

// Qt Test runs this after each test function and each data row, also when one has failed, so boxes
// from a broken test do not upset the counts in the next.
void TestAboutDialog::cleanup()
{
    qDeleteAll(m_Window->findChildren<AboutDialog *>());
    // The identity test sets other versions, one of them empty.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
}

// A click on the help button and the box it opened.
AboutDialog *TestAboutDialog::openOne()
{
    // The boxes open before the click are noted so that the new one can be told apart by its
    // pointer, whatever order findChildren gives. If the click adds no box, the result is null.
    const QList<AboutDialog *> before = m_Window->findChildren<AboutDialog *>();
    m_Help->click();
    for (AboutDialog *dialog : m_Window->findChildren<AboutDialog *>()) {
        if (!before.contains(dialog))
            return dialog;
    }
    return nullptr;
}

void TestAboutDialog::severalOpenAtOnce()
{
    QList<QPointer<AboutDialog>> dialogs;
    for (int i = 0; i < 3; ++i) {
        AboutDialog *dialog = openOne();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // A modal box would block the main window and with it the next press of the help button.
        QVERIFY(!dialog->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        dialogs << dialog;
    }
    // Three children for three clicks: each press made its own box, and none was left over from an
    // earlier test.
    QCOMPARE(m_Window->findChildren<AboutDialog *>().size(), 3);
    for (const QPointer<AboutDialog> &dialog : qAsConst(dialogs))
        QVERIFY(dialog->isVisible());
    // The main window still answers: a fourth press opens a fourth box.
    QVERIFY(openOne());
}

void TestAboutDialog::closing_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("Close button") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("window close") << 2;
}

// However a box is closed, it is deleted and the others stay.
void TestAboutDialog::closing()
{
    QFETCH(int, way);
    // The middle one of three is closed, so that both a box opened before it and one opened after
    // it are shown to survive. The QPointers turn null when their box is deleted.
    QPointer<AboutDialog> first = openOne();
    QPointer<AboutDialog> second = openOne();
    QPointer<AboutDialog> third = openOne();
    QVERIFY(first && second && third);

    switch (way) {
    case 0:
        second->findChild<QPushButton *>(QStringLiteral("close_button"))->click();
        break;
    case 1:
        // The key goes straight to the box, whichever window has the focus; QDialog answers Escape
        // by rejecting.
        QTest::keyClick(second.data(), Qt::Key_Escape);
        break;
    default:
        second->close();
    }
    // Delete-on-close only posts a deferred delete, and no event loop runs here to carry it out.
    // Without this line the box would still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(second.isNull());
    QVERIFY(first && third);
    QVERIFY(first->isVisible() && third->isVisible());
    QCOMPARE(m_Window->findChildren<AboutDialog *>().size(), 2);
}

void TestAboutDialog::form_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("layout");
    // QRect serves only as a holder for four numbers, not as a rectangle on screen: QRect(4, 0, 1,
    // 3) means row 4, column 0, one row high and three columns wide.
    QTest::addColumn<QRect>("cell"); // row, column, row span, column span

    // Rows for layouts leave the last two columns empty, because form returns before it reads
    // them.
    QTest::newRow("gridLayout") << "gridLayout"
                                << "QGridLayout"
                                << "AboutDialog"
                                << "" << QRect();
    // Row 4 lies below the labels in rows 0 to 2. This widget spans the three columns and has a
    // grid of its own, which holds label_2 and close_button.
    QTest::newRow("widget") << "widget"
                            << "QWidget"
                            << "AboutDialog"
                            << "gridLayout" << QRect(4, 0, 1, 3);
    QTest::newRow("gridLayout_2") << "gridLayout_2"
                                  << "QGridLayout"
                                  << "widget"
                                  << "" << QRect();
    QTest::newRow("label_2") << "label_2"
                             << "QLabel"
                             << "widget"
                             << "gridLayout_2" << QRect(0, 0, 1, 1);
    QTest::newRow("close_button") << "close_button"
                                  << "QPushButton"
                                  << "widget"
                                  << "gridLayout_2" << QRect(0, 1, 1, 1);
    QTest::newRow("name_label") << "name_label"
                                << "QLabel"
                                << "AboutDialog"
                                << "gridLayout" << QRect(0, 1, 1, 2);
    QTest::newRow("version_label") << "version_label"
                                   << "QLabel"
                                   << "AboutDialog"
                                   << "gridLayout" << QRect(1, 1, 1, 2);
    QTest::newRow("date_label") << "date_label"
                                << "QLabel"
                                << "AboutDialog"
                                << "gridLayout" << QRect(2, 1, 1, 2);
    // Spans rows 0 to 2 in column 0, beside the name, version and date labels.
    QTest::newRow("icon_label") << "icon_label"
                                << "QLabel"
                                << "AboutDialog"
                                << "gridLayout" << QRect(0, 0, 3, 1);
}

void TestAboutDialog::form()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parent);
    QFETCH(QString, layout);
    QFETCH(QRect, cell);

    AboutDialog *dialog = openOne();
    QVERIFY(dialog);
    // findChild searches only below the dialog, so the dialog's own name is checked here and not
    // by a data row.
    QCOMPARE(dialog->objectName(), QStringLiteral("AboutDialog"));
    QObject *object = dialog->findChild<QObject *>(name);
    QVERIFY(object);
    // The class name must match exactly, where a cast would also accept a subclass.
    QCOMPARE(QString::fromLatin1(object->metaObject()->className()), className);

    if (auto *ownLayout = qobject_cast<QLayout *>(object)) {
        // A layout is the layout of its parent widget.
        QCOMPARE(ownLayout->parentWidget()->objectName(), parent);
        QCOMPARE(ownLayout->parentWidget()->layout(), ownLayout);
        return;
    }
    auto *widget = qobject_cast<QWidget *>(object);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    auto *grid = dialog->findChild<QGridLayout *>(layout);
    QVERIFY(grid);
    // indexOf gives -1 for a widget that this grid does not manage itself, so a widget placed in
    // the other grid fails here.
    const int index = grid->indexOf(widget);
    QVERIFY(index >= 0);
    int row, column, rowSpan, columnSpan;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QRect(row, column, rowSpan, columnSpan), cell);
}

void TestAboutDialog::window()
{
    AboutDialog *dialog = openOne();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("About..."));
    QCOMPARE(dialog->locale(), QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));

    // The box's own icon, every size of its file, not the program's icon.
    const QIcon icon = dialog->windowIcon();
    QList<QSize> expectedSizes;
    for (int side : {256, 128, 96, 72, 64, 48, 32, 24, 16})
        expectedSizes << QSize(side, side);
    QList<QSize> sizes = icon.availableSizes();
    // The expected sizes run from largest to smallest, so the icon's sizes are put in that order
    // and the comparison does not depend on how the icon lists them. Width alone is enough, as the
    // expected sizes are square.
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize &p_A, const QSize &p_B) { return p_A.width() > p_B.width(); });
    QCOMPARE(sizes, expectedSizes);
    QCOMPARE(imageOf(icon.pixmap(48)), imageOf(QIcon(aboutIconPath).pixmap(48)));
    // Guards the comparison above: if both icons gave the same picture, a box showing the
    // program's icon would pass unnoticed.
    QVERIFY(imageOf(icon.pixmap(48)) != imageOf(QApplication::windowIcon().pixmap(48)));

    // Sized to what its layout asks for, not the form's first size.
    QCOMPARE(dialog->size(), dialog->sizeHint());
    QVERIFY(dialog->size() != QSize(474, 219));

    // And keeps it: a window manager may neither resize nor stretch it.
    const QSize designed = dialog->size();
    // Equal minimum and maximum sizes are what fix a window's size in Qt.
    QCOMPARE(dialog->minimumSize(), designed);
    QCOMPARE(dialog->maximumSize(), designed);
    // Each state is requested on the box itself, which must drop the request and keep its size.
    for (const Qt::WindowState stretched : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        dialog->setWindowState(stretched);
        QCOMPARE(dialog->windowState(), Qt::WindowNoState);
        QCOMPARE(dialog->size(), designed);
    }
}

void TestAboutDialog::identity_data()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("version") << "1.0.0.0";
    // Parts of several digits show that the version is displayed whole, not cut to a fixed length.
    QTest::newRow("other version") << "2.10.0.305";
    QTest::newRow("no version") << "";
}

void TestAboutDialog::identity()
{
    QFETCH(QString, version);
    // Set before the box is opened, since the label is expected to carry the version that is
    // current at that time.
    QCoreApplication::setApplicationVersion(version);
    AboutDialog *dialog = openOne();
    QVERIFY(dialog);
    auto *name = dialog->findChild<QLabel *>(QStringLiteral("name_label"));
    auto *versionLabel = dialog->findChild<QLabel *>(QStringLiteral("version_label"));
    QVERIFY(name && versionLabel);

    QCOMPARE(name->text(), QStringLiteral("<span style=\" font-size:24pt;\">Lumoria</span>"));
    // With an empty version the label still holds the bare span, "<span style=\"
    // font-size:18pt;\"></span>" as written in the source.
    QCOMPARE(versionLabel->text(),
             QStringLiteral("<span style=\" font-size:18pt;\">") + version + "</span>");
    // AutoText leaves it to Qt to guess from the content whether a text is rich, so the version's
    // markup must be recognisable, or its tags would be shown as words.
    QCOMPARE(name->textFormat(), Qt::AutoText);
    QVERIFY(Qt::mightBeRichText(versionLabel->text()));
    QCOMPARE(plainText(name->text()), QStringLiteral("Lumoria"));
    QCOMPARE(plainText(versionLabel->text()), version);
}

void TestAboutDialog::pictures()
{
    AboutDialog *dialog = openOne();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    auto *icon = dialog->findChild<QLabel *>(QStringLiteral("icon_label"));
    QVERIFY(icon);
    // ReturnByValue selects the overload that returns a pixmap rather than a pointer to one.
    const QPixmap iconPicture = icon->pixmap(Qt::ReturnByValue);
    QCOMPARE(iconPicture.size(), QSize(128, 128));
    QCOMPARE(imageOf(iconPicture), imageOf(QApplication::windowIcon().pixmap(QSize(128, 128))));
    // A label smaller than its picture would crop it. The actual size is checked first, then the
    // minimum, which keeps the layout from shrinking the label later.
    QVERIFY(icon->width() >= 128 && icon->height() >= 128);
    QVERIFY(icon->minimumSize().width() >= 128 && icon->minimumSize().height() >= 128);

    auto *logo = dialog->findChild<QLabel *>(QStringLiteral("date_label"));
    QVERIFY(logo);
    const QPixmap logoPicture = logo->pixmap(Qt::ReturnByValue);
    QCOMPARE(logoPicture.size(), QSize(322, 40));
    QCOMPARE(imageOf(logoPicture), imageOf(QPixmap(QStringLiteral(":/images/logo.png"))));
    QCOMPARE(logo->text(), QString());
}

void TestAboutDialog::notice()
{
    AboutDialog *dialog = openOne();
    QVERIFY(dialog);
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("label_2"));
    QVERIFY(label);
    // With this set, the label opens a clicked link itself, and no slot has to handle the click.
    QVERIFY(label->openExternalLinks());
    QVERIFY(!label->wordWrap());
    // The address appears twice, as the link's target and as its visible text, so both have to
    // follow the same constant.
    QVERIFY(label->text().contains(
        QStringLiteral("<a href=\"") + publisherUrl +
        QStringLiteral("\"><span style=\" text-decoration: underline; color:#0000ff;\">") +
        publisherUrl + QStringLiteral("</span></a>")));
    // Only the two ends of the visible text are fixed; what stands between them is left open.
    QVERIFY(plainText(label->text()).startsWith(QStringLiteral("Publisher:")));
    QVERIFY(plainText(label->text()).endsWith(publisherUrl));

    QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("close_button"))->text(),
             QStringLiteral("Close"));
}

// QTEST_MAIN creates the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"

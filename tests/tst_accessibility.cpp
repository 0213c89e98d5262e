// What a screen reader learns from the reader window and the About box, read through Qt's
// accessibility interface as an assistive tool reads it.

#include "aboutdialog.h"
#include "identity.h"
#include "mainwindow.h"
#include "readerwidgets.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QtTest>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <memory>

namespace {

struct Update
{
    QObject *object;
    QAccessible::Event type;
    QString name;
};

QVector<Update> updates;

void recordUpdate(QAccessibleEvent *p_Event)
{
    QAccessibleInterface *source = p_Event->accessibleInterface();
    updates.append(
        {p_Event->object(), p_Event->type(), source ? source->text(QAccessible::Name) : QString()});
}

QString accessibleText(QObject *p_Object, QAccessible::Text p_Text)
{
    QAccessibleInterface *object = QAccessible::queryAccessibleInterface(p_Object);
    return object ? object->text(p_Text) : QStringLiteral("(not accessible)");
}

// The names p_Object was announced under, in order.
QStringList namesAnnounced(QObject *p_Object)
{
    QStringList names;
    for (const Update &update : qAsConst(updates)) {
        if (update.object == p_Object && update.type == QAccessible::NameChanged)
            names << update.name;
    }
    return names;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void controlsWithoutText_data();
    void controlsWithoutText();
    void verseIsAnnouncedWhenItChanges_data();
    void verseIsAnnouncedWhenItChanges();
    void aboutBoxReadsAsText_data();
    void aboutBoxReadsAsText();

private:
    std::unique_ptr<MainWindow> m_Window;
    ReaderWidgets m_Reader;
};

void TestAccessibility::initTestCase()
{
    // Qt reports to assistive tools only once one has asked; this stands in for one.
    QPlatformAccessibility *platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!platform)
        QSKIP("This platform has no accessibility support");
    platform->setActive(true);
    QAccessible::installUpdateHandler(recordUpdate);
    QVERIFY(QAccessible::isActive());

    applyApplicationIdentity();
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    m_Window = std::make_unique<MainWindow>();
    m_Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_Window.get()));
    m_Reader = ReaderWidgets(m_Window.get());
    QVERIFY(m_Reader.isComplete());
}

void TestAccessibility::cleanupTestCase()
{
    m_Window.reset();
    QAccessible::installUpdateHandler(nullptr);
}

void TestAccessibility::controlsWithoutText_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");

    QTest::newRow("help ribbon") << "help_button"
                                 << "About";
    QTest::newRow("minimise ribbon") << "minimize_button"
                                     << "Minimize";
    QTest::newRow("close ribbon") << "close_button"
                                  << "Exit";
    QTest::newRow("previous arrow") << "prev_button"
                                    << "Previous verse";
    QTest::newRow("next arrow") << "next_button"
                                << "Next verse";
    QTest::newRow("book list") << "book_box"
                               << "Books";
    QTest::newRow("chapter and verse tree") << "contents_list"
                                            << "Chapters and verses";
    QTest::newRow("search field") << "search_edit"
                                  << "Search";
    QTest::newRow("search hits") << "found_tree"
                                 << "Search results";
}

// A control that shows only a picture, or whose caption is not tied to it, still tells a
// screen reader what it is and what it does.
void TestAccessibility::controlsWithoutText()
{
    QFETCH(QString, object);
    QFETCH(QString, name);

    auto *control = m_Window->findChild<QWidget *>(object);
    QVERIFY(control);
    QCOMPARE(accessibleText(control, QAccessible::Name), name);
    const QString description = accessibleText(control, QAccessible::Description);
    QVERIFY2(description.size() > name.size(), qPrintable(description));
}

void TestAccessibility::verseIsAnnouncedWhenItChanges_data()
{
    QTest::addColumn<int>("action");
    // A new book is listed from an empty tree, and the page is empty while it has no verse.
    QTest::addColumn<bool>("emptiedFirst");
    QTest::newRow("next arrow") << 0 << false;
    QTest::newRow("previous arrow, into the book before") << 1 << true;
    QTest::newRow("verse chosen in the tree") << 2 << false;
    QTest::newRow("book chosen in the list") << 3 << true;
    QTest::newRow("search hit shown") << 4 << false;
}

// The page's reference and text are announced with the new verse, once each, and not as an
// empty page between two verses of the same book.
void TestAccessibility::verseIsAnnouncedWhenItChanges()
{
    QFETCH(int, action);
    QFETCH(bool, emptiedFirst);

    m_Reader.bookBox->setCurrentRow(0);
    clickRow(m_Reader.bookBox, 42); // John, at 1:1
    const QString shownBefore = m_Reader.name->text();
    updates.clear();

    switch (action) {
    case 0:
        m_Reader.next->click();
        break;
    case 1:
        m_Reader.prev->click();
        break;
    case 2: {
        QTreeWidgetItem *chapter = m_Reader.contents->topLevelItem(2);
        m_Reader.contents->expandItem(chapter);
        clickItem(m_Reader.contents, chapter->child(15));
        break;
    }
    case 3:
        clickRow(m_Reader.bookBox, 18); // Psalms
        break;
    default: {
        m_Reader.searchEdit->setText(QStringLiteral("Jesus wept"));
        QTRY_VERIFY(m_Reader.found->topLevelItemCount() > 0);
        QTreeWidgetItem *hit = m_Reader.found->topLevelItem(0)->child(0)->child(0);
        m_Reader.found->expandAll();
        clickItem(m_Reader.found, hit);
    }
    }

    const QString reference = m_Reader.name->text();
    // A shown hit has its matches marked up; the words are what is announced.
    const QString text = QTextDocumentFragment::fromHtml(m_Reader.text->text()).toPlainText();
    QVERIFY2(reference != shownBefore, qPrintable(reference));
    QVERIFY(!text.isEmpty());
    const QStringList emptied = emptiedFirst ? QStringList{QString()} : QStringList();
    QCOMPARE(namesAnnounced(m_Reader.name), emptied + QStringList{reference});
    QCOMPARE(namesAnnounced(m_Reader.text), emptied + QStringList{text});
    m_Reader.searchEdit->clear();
}

void TestAccessibility::aboutBoxReadsAsText_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");

    QTest::newRow("name") << "name_label"
                          << "Lumoria";
    QTest::newRow("version") << "version_label"
                             << "1.0.0.0";
    QTest::newRow("notice") << "label_2"
                            << "Publisher: " LUMORIA_PUBLISHER_URL;
    QTest::newRow("Close") << "close_button"
                           << "Close";
    QTest::newRow("program icon") << "icon_label"
                                  << "Lumoria icon";
    QTest::newRow("logo") << "date_label"
                          << "Callowby logo";
}

// The box's texts are read as words, without their markup, and its pictures by what they
// show.
void TestAccessibility::aboutBoxReadsAsText()
{
    QFETCH(QString, object);
    QFETCH(QString, name);

    AboutDialog dialog(m_Window.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *widget = dialog.findChild<QWidget *>(object);
    QVERIFY(widget);
    QCOMPARE(accessibleText(widget, QAccessible::Name), name);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

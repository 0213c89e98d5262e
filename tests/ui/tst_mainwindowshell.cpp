// The reader window's shell: frameless, dragged by the book picture, minimised and closed by
// its ribbon buttons, kept at its designed size and shaped by the book picture.

#include "formchild.h"
#include "identity.h"
#include "mainwindow.h"
#include "screenfactors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// Sends a mouse event to the widget under p_WindowPos, as the window system would; from there it
// travels up to the window unless a widget on the way takes it.
void sendMouse(QWidget &p_Window, QEvent::Type p_Type, const QPoint &p_WindowPos,
               const QPoint &p_GlobalPos, Qt::MouseButton p_Button)
{
    QWidget *target = p_Window.childAt(p_WindowPos);
    if (!target)
        target = &p_Window;
    QMouseEvent event(p_Type, target->mapFrom(&p_Window, p_WindowPos), p_WindowPos, p_GlobalPos,
                      p_Type == QEvent::MouseMove ? Qt::NoButton : p_Button, p_Button,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The widths of the runs of ink across p_Row of p_Image, parted where a blank gap as wide as
// p_Gap lies between them: the words of a line of text, from left to right.
QList<int> inkRuns(const QImage &p_Image, const QRect &p_Row, int p_Gap)
{
    const QRgb paper = p_Image.pixel(p_Row.left(), p_Row.top());
    QList<int> runs;
    int start = -1;
    int blank = 0;
    for (int x = p_Row.left(); x <= p_Row.right(); ++x) {
        bool ink = false;
        for (int y = p_Row.top(); y <= p_Row.bottom() && !ink; ++y)
            ink = qGray(p_Image.pixel(x, y)) < qGray(paper) - 60;
        if (ink) {
            if (start < 0)
                start = x;
            blank = 0;
        } else if (start >= 0 && ++blank >= p_Gap) {
            runs << x - blank + 1 - start;
            start = -1;
        }
    }
    if (start >= 0)
        runs << p_Row.right() - blank + 1 - start;
    return runs;
}

// The application laid out right to left, as -reverse sets it, until the scope ends.
struct RightToLeftRun
{
    RightToLeftRun() { QApplication::setLayoutDirection(Qt::RightToLeft); }
    ~RightToLeftRun() { QApplication::setLayoutDirection(Qt::LeftToRight); }
    RightToLeftRun(const RightToLeftRun &) = delete;
    RightToLeftRun &operator=(const RightToLeftRun &) = delete;
};

} // namespace

class TestMainWindowShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void framelessAndTranslucent();
    void connections_data();
    void connections();
    void bookmarkButtonIsNeverShown();
    void shortcuts_data();
    void shortcuts();
    void draggingTheBookMovesTheWindow_data();
    void draggingTheBookMovesTheWindow();
    void dragFromThePage_data();
    void dragFromThePage();
    void dragKeepsTheRibbonsReachable_data();
    void dragKeepsTheRibbonsReachable();
    void noDragOverControls_data();
    void noDragOverControls();
    void dragEnds_data();
    void dragEnds();
    void minimizeButton_data();
    void minimizeButton();
    void bookPictureFillsTheWindow();
    void bookPictureIsScaledOnce_data();
    void bookPictureIsScaledOnce();
    void bookPictureFollowsTheDensity();
    void keepsItsDesignedSize_data();
    void keepsItsDesignedSize();
    void longVerseLabelsKeepTheirNumbers();
    void rightToLeft_data();
    void rightToLeft();
    void closeButtonEndsTheLoop();
    void altF4Closes();

private:
    std::unique_ptr<MainWindow> m_Form;
};

void TestMainWindowShell::initTestCase()
{
    applyApplicationIdentity();
    m_Form = std::make_unique<MainWindow>();
}

void TestMainWindowShell::cleanupTestCase()
{
    m_Form.reset();
}

void TestMainWindowShell::framelessAndTranslucent()
{
    QVERIFY(m_Form->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(m_Form->isWindow());
    QVERIFY(m_Form->testAttribute(Qt::WA_TranslucentBackground));
}

void TestMainWindowShell::connections_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QByteArray>("slot");

    QTest::newRow("book_box") << "book_box" << QByteArray(SIGNAL(currentRowChanged(int)))
                              << QByteArray(SLOT(fillBookContent(int)));
    QTest::newRow("contents_list")
        << "contents_list"
        << QByteArray(SIGNAL(currentItemChanged(QTreeWidgetItem *, QTreeWidgetItem *)))
        << QByteArray(SLOT(itemClicked(QTreeWidgetItem *, QTreeWidgetItem *)));
    QTest::newRow("found_tree") << "found_tree"
                                << QByteArray(SIGNAL(itemClicked(QTreeWidgetItem *, int)))
                                << QByteArray(SLOT(itemClicked(QTreeWidgetItem *, int)));
    QTest::newRow("search_edit") << "search_edit" << QByteArray(SIGNAL(textChanged(QString)))
                                 << QByteArray(SLOT(findWord(QString)));
    QTest::newRow("close_button") << "close_button" << QByteArray(SIGNAL(clicked()))
                                  << QByteArray(SLOT(close()));
    QTest::newRow("minimize_button")
        << "minimize_button" << QByteArray(SIGNAL(clicked())) << QByteArray(SLOT(minimize()));
    QTest::newRow("help_button") << "help_button" << QByteArray(SIGNAL(clicked()))
                                 << QByteArray(SLOT(showAboutDialog()));
    QTest::newRow("prev_button") << "prev_button" << QByteArray(SIGNAL(clicked()))
                                 << QByteArray(SLOT(goPrev()));
    QTest::newRow("next_button") << "next_button" << QByteArray(SIGNAL(clicked()))
                                 << QByteArray(SLOT(goNext()));
}

void TestMainWindowShell::connections()
{
    QFETCH(QString, sender);
    QFETCH(QByteArray, signal);
    QFETCH(QByteArray, slot);

    // Disconnecting succeeds exactly when that very connection exists; a window of its own, as
    // this takes it apart.
    MainWindow window;
    QObject *object = formChild(window, sender);
    QVERIFY(object);
    QVERIFY(QObject::disconnect(object, signal.constData(), &window, slot.constData()));
}

void TestMainWindowShell::bookmarkButtonIsNeverShown()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *bookmark = formChild<QWidget>(window, QStringLiteral("bookmark_icon"));
    QVERIFY(bookmark);
    QVERIFY(bookmark->isHidden());
    QVERIFY(!bookmark->isVisible());
}

void TestMainWindowShell::shortcuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("clicks");

    QTest::newRow("F1 opens the About box")
        << int(Qt::Key_F1) << Qt::KeyboardModifiers() << "help_button" << 1;
    QTest::newRow("Ctrl+B does nothing, its button being hidden")
        << int(Qt::Key_B) << Qt::KeyboardModifiers(Qt::ControlModifier) << "bookmark_icon" << 0;
}

void TestMainWindowShell::shortcuts()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, button);
    QFETCH(int, clicks);

    MainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *target = formChild<QAbstractButton>(window, button);
    QVERIFY(target);
    QSignalSpy clicked(target, &QAbstractButton::clicked);

    QTest::keyClick(&window, Qt::Key(key), modifiers);
    // A shortcut presses its button at once and releases it, clicking, a moment later.
    QCOMPARE(target->isDown(), clicks > 0);
    QTRY_COMPARE(clicked.count(), clicks);
    // Each click opens one About box, a child of the window.
    QCOMPARE(window.findChildren<QDialog *>().size(), clicks);
}

void TestMainWindowShell::draggingTheBookMovesTheWindow_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("global");

    // Places where only the picture or a bare container lies under the cursor.
    QTest::newRow("left, strip above the pages")
        << Qt::LeftButton << QPoint(400, 10) << QPoint(500, 200);
    QTest::newRow("right, left margin") << Qt::RightButton << QPoint(20, 300) << QPoint(320, 410);
    QTest::newRow("middle, bottom right margin")
        << Qt::MiddleButton << QPoint(716, 510) << QPoint(800, 560);
}

void TestMainWindowShell::draggingTheBookMovesTheWindow()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, press);
    QFETCH(QPoint, global);

    MainWindow window;
    window.move(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.pos(), QPoint(100, 100));

    sendMouse(window, QEvent::MouseButtonPress, press, window.mapToGlobal(press), button);
    sendMouse(window, QEvent::MouseMove, press, global, button);
    QTRY_COMPARE(window.pos(), global - press);

    // The anchor stays where it was grabbed for the moves that follow.
    const QPoint further = global + QPoint(-40, 25);
    sendMouse(window, QEvent::MouseMove, press, further, button);
    QTRY_COMPARE(window.pos(), further - press);
}

void TestMainWindowShell::dragFromThePage_data()
{
    QTest::addColumn<bool>("belowTheVerse");
    QTest::newRow("below the verse, where the page lies bare") << true;
    QTest::newRow("on the verse's words, which it selects") << false;
}

void TestMainWindowShell::dragFromThePage()
{
    QFETCH(bool, belowTheVerse);

    MainWindow window;
    window.move(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *text = formChild<QLabel>(window, QStringLiteral("text_label"));
    QVERIFY(text && !text->text().isEmpty());
    const int textHeight = text->heightForWidth(text->width());
    QVERIFY(text->height() > textHeight + 20);
    const QPoint onLabel(text->width() / 4, belowTheVerse ? text->height() - 10 : textHeight / 2);
    const QPoint press = text->mapTo(&window, onLabel);
    QCOMPARE(window.childAt(press), text);

    const QPoint to = window.mapToGlobal(press) + QPoint(40, 30);
    sendMouse(window, QEvent::MouseButtonPress, press, window.mapToGlobal(press), Qt::LeftButton);
    sendMouse(window, QEvent::MouseMove, press, to, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(window.pos(), belowTheVerse ? QPoint(140, 130) : QPoint(100, 100));
    sendMouse(window, QEvent::MouseButtonRelease, press, to, Qt::LeftButton);
}

void TestMainWindowShell::dragKeepsTheRibbonsReachable_data()
{
    QTest::addColumn<QPoint>("to");    // where the pointer takes the grabbed point
    QTest::addColumn<QString>("kept"); // the ribbons' strip against the screen's free area

    QTest::newRow("within the screen") << QPoint(500, 300) << "as dragged";
    QTest::newRow("above the screen") << QPoint(500, -300) << "at the top";
    QTest::newRow("below the screen") << QPoint(500, 5000) << "at the bottom";
    QTest::newRow("past the left edge") << QPoint(-2000, 300) << "at the left";
    QTest::newRow("past the right edge") << QPoint(5000, 300) << "at the right";
}

// However far the book is dragged, the ribbons that close and minimise it stay on the screen.
void TestMainWindowShell::dragKeepsTheRibbonsReachable()
{
    QFETCH(QPoint, to);
    QFETCH(QString, kept);

    MainWindow window;
    window.move(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint press(400, 10);
    sendMouse(window, QEvent::MouseButtonPress, press, window.mapToGlobal(press), Qt::LeftButton);
    sendMouse(window, QEvent::MouseMove, press, to, Qt::LeftButton);
    QCoreApplication::processEvents();

    QRect strip;
    for (const char *name : {"help_button", "minimize_button", "close_button"}) {
        auto *ribbon = formChild<QWidget>(window, QLatin1String(name));
        strip |= QRect(ribbon->mapToGlobal(QPoint()), ribbon->size());
    }
    strip &= window.geometry();
    const QRect area = window.screen()->availableGeometry();
    QVERIFY2(area.contains(strip), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                  .arg(strip.x())
                                                  .arg(strip.y())
                                                  .arg(strip.width())
                                                  .arg(strip.height())));
    const QMap<QString, bool> where = {
        {QStringLiteral("as dragged"), window.pos() == to - press},
        {QStringLiteral("at the top"), strip.top() == area.top()},
        {QStringLiteral("at the bottom"), strip.bottom() == area.bottom()},
        {QStringLiteral("at the left"), strip.left() == area.left()},
        {QStringLiteral("at the right"), strip.right() == area.right()}};
    QVERIFY2(where.value(kept), qPrintable(kept));
}

void TestMainWindowShell::noDragOverControls_data()
{
    QTest::addColumn<QString>("control");
    for (const char *name : {"book_box", "minimize_button", "help_button", "close_button"})
        QTest::newRow(name) << name;
}

void TestMainWindowShell::noDragOverControls()
{
    QFETCH(QString, control);

    MainWindow window;
    window.move(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *widget = formChild<QWidget>(window, control);
    QVERIFY(widget);

    const QPoint press(400, 10);
    const QPoint global(600, 400);
    sendMouse(window, QEvent::MouseButtonPress, press, window.mapToGlobal(press), Qt::LeftButton);

    // underMouse() reads this attribute, which the window system's enter and leave events set.
    widget->setAttribute(Qt::WA_UnderMouse, true);
    sendMouse(window, QEvent::MouseMove, press, global, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(window.pos(), QPoint(100, 100));

    // Asked anew for every move: once the cursor has left the control, the drag goes on.
    widget->setAttribute(Qt::WA_UnderMouse, false);
    sendMouse(window, QEvent::MouseMove, press, global, Qt::LeftButton);
    QTRY_COMPARE(window.pos(), global - press);
}

void TestMainWindowShell::dragEnds_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("button released") << "release";
    QTest::newRow("mouse grab lost") << "ungrab";
    QTest::newRow("focus lost to another window") << "deactivate";
    QTest::newRow("window hidden") << "hide";
    // The footer's link takes no press, but passes it on; the book must not start a drag.
    QTest::newRow("press on the footer link") << "link";
}

// After its end no move, not even one that still reports the button held (its release having
// gone elsewhere), takes the window along.
void TestMainWindowShell::dragEnds()
{
    QFETCH(QString, end);

    MainWindow window;
    window.move(100, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *footer = formChild<QLabel>(window, QStringLiteral("label_4"));
    QVERIFY(footer);

    QPoint press(20, 300);
    if (end == QLatin1String("link"))
        press = footer->mapTo(&window, footer->rect().center());
    sendMouse(window, QEvent::MouseButtonPress, press, window.mapToGlobal(press), Qt::LeftButton);
    if (end != QLatin1String("link")) {
        sendMouse(window, QEvent::MouseMove, press, QPoint(300, 400), Qt::LeftButton);
        QTRY_COMPARE(window.pos(), QPoint(300, 400) - press);
    }
    const QPoint before = window.pos();

    QWidget other;
    if (end == QLatin1String("release")) {
        sendMouse(window, QEvent::MouseButtonRelease, press, QPoint(300, 400), Qt::LeftButton);
    } else if (end == QLatin1String("ungrab")) {
        QEvent ungrab(QEvent::UngrabMouse);
        QApplication::sendEvent(&window, &ungrab);
    } else if (end == QLatin1String("deactivate")) {
        other.show();
        QApplication::setActiveWindow(&other);
        QTRY_VERIFY(!window.isActiveWindow());
        QApplication::setActiveWindow(&window);
        QTRY_VERIFY(window.isActiveWindow());
    } else if (end == QLatin1String("hide")) {
        window.hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    sendMouse(window, QEvent::MouseMove, press, QPoint(500, 450), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(window.pos(), before);
}

void TestMainWindowShell::minimizeButton_data()
{
    QTest::addColumn<Qt::WindowState>("before");
    QTest::newRow("normal") << Qt::WindowNoState;
    QTest::newRow("maximized") << Qt::WindowMaximized;
    QTest::newRow("full screen") << Qt::WindowFullScreen;
}

void TestMainWindowShell::minimizeButton()
{
    QFETCH(Qt::WindowState, before);

    MainWindow window;
    window.setWindowState(before);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *button = formChild<QAbstractButton>(window, QStringLiteral("minimize_button"));
    QVERIFY(button);

    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(window.windowState(), Qt::WindowStates(Qt::WindowMinimized));
}

void TestMainWindowShell::bookPictureFillsTheWindow()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *background = formChild<QLabel>(window, QStringLiteral("backgroung_label"));
    QVERIFY(background);
    QCOMPARE(background->geometry(), QRect(0, 0, 732, 521));
    const QPixmap picture = background->pixmap(Qt::ReturnByValue);
    QCOMPARE(picture.width(), 732);
    QVERIFY2(qAbs(picture.height() - 520) <= 1, qPrintable(QString::number(picture.height())));
    QVERIFY(picture.hasAlphaChannel());
    // Pixel for pixel the drawing smoothly scaled to the window's width.
    const QImage drawing(QStringLiteral(":/images/the_book.png"));
    QCOMPARE(picture.toImage().convertToFormat(QImage::Format_ARGB32),
             drawing.scaledToWidth(732, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_ARGB32));
}

void TestMainWindowShell::bookPictureIsScaledOnce_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("resize to the same size") << 0;
    QTest::newRow("screen changed, same density") << 1;
    QTest::newRow("the screen's DPI changed, same density") << 2;
}

// Laying the picture in again, as a resize or a move to another screen does, reuses the scaled
// picture while the width and the density stay.
void TestMainWindowShell::bookPictureIsScaledOnce()
{
    QFETCH(int, change);

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *background = formChild<QLabel>(window, QStringLiteral("backgroung_label"));
    QVERIFY(background);
    const qint64 before = background->pixmap(Qt::ReturnByValue).cacheKey();

    QScreen *screen = window.windowHandle()->screen();
    if (change == 0) {
        QResizeEvent resize(window.size(), window.size());
        QApplication::sendEvent(&window, &resize);
    } else if (change == 1) {
        emit window.windowHandle()->screenChanged(screen);
    } else {
        emit screen->logicalDotsPerInchChanged(screen->logicalDotsPerInch());
    }
    QCOMPARE(background->pixmap(Qt::ReturnByValue).cacheKey(), before);
}

// Qt says so when the window's screen or that screen's DPI changes; either may bring another
// density, for which the picture is laid anew.
void TestMainWindowShell::bookPictureFollowsTheDensity()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *background = formChild<QLabel>(window, QStringLiteral("backgroung_label"));
    QVERIFY(background);
    QScreen *screen = window.windowHandle()->screen();

    ScreenFactors::drawAt({{screen, 2}});
    emit screen->logicalDotsPerInchChanged(screen->logicalDotsPerInch());
    const QPixmap doubled = background->pixmap(Qt::ReturnByValue);
    ScreenFactors::drawAt({{screen, 1}});
    emit window.windowHandle()->screenChanged(screen);
    const QPixmap single = background->pixmap(Qt::ReturnByValue);

    QCOMPARE(doubled.devicePixelRatioF(), 2.0);
    QCOMPARE(doubled.width(), 2 * 732);
    QCOMPARE(single.devicePixelRatioF(), 1.0);
    QCOMPARE(single.width(), 732);
}

void TestMainWindowShell::keepsItsDesignedSize_data()
{
    QTest::addColumn<int>("attempt");
    QTest::newRow("resize larger") << 0;
    QTest::newRow("resize smaller") << 1;
    QTest::newRow("maximise") << 2;
    QTest::newRow("full screen") << 3;
    QTest::newRow("maximise while minimised") << 4;
}

// The pages' widgets stand at fixed places over the picture: whatever a window manager or the
// program asks, the window keeps the form's size.
void TestMainWindowShell::keepsItsDesignedSize()
{
    QFETCH(int, attempt);
    const QSize designed(732, 521);

    MainWindow window;
    QCOMPARE(window.minimumSize(), designed);
    QCOMPARE(window.maximumSize(), designed);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    switch (attempt) {
    case 0:
        window.resize(900, 700);
        break;
    case 1:
        window.resize(500, 300);
        break;
    case 2:
        window.setWindowState(Qt::WindowMaximized);
        break;
    case 3:
        window.showFullScreen();
        break;
    default:
        window.setWindowState(Qt::WindowMinimized);
        window.setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
        QVERIFY(window.windowState().testFlag(Qt::WindowMinimized));
        window.setWindowState(Qt::WindowNoState);
    }
    // Whatever the window system makes of the request arrives as events: wait until the window
    // is back at its designed size and state rather than for a fixed while.
    QCoreApplication::processEvents();
    QTRY_VERIFY_WITH_TIMEOUT(
        window.size() == designed &&
            !(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)),
        10000);
    QCOMPARE(window.size(), designed);
    QVERIFY(!(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)));
    QCOMPARE(formChild<QWidget>(window, QStringLiteral("widget_3"))->geometry(),
             QRect(0, 20, 731, 501));
    QCOMPARE(formChild<QWidget>(window, QStringLiteral("backgroung_label"))->size(), designed);
}

// A label too long for its row is cut in the middle, so "1 Thessalonians 4:13" reads
// "1 Thess…4:13" rather than "1 Thessalonians…" like every other verse of the book, and its tool
// tip reads it whole.
void TestMainWindowShell::longVerseLabelsKeepTheirNumbers()
{
    const QString label = QStringLiteral("1 Thessalonians 4:13");

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *books = formChild<QListWidget>(window, QStringLiteral("book_box"));
    auto *view = formChild<QTreeWidget>(window, QStringLiteral("contents_list"));
    QVERIFY(books && view);
    books->setCurrentItem(
        books->findItems(QStringLiteral("1 Thessalonians"), Qt::MatchExactly).value(0));

    QTRY_COMPARE(view->findItems(label, Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
    QTreeWidgetItem *item = view->findItems(label, Qt::MatchExactly | Qt::MatchRecursive).first();
    view->scrollToItem(item);
    // The view may lay its rows out later: wait until the row is on screen.
    QTRY_VERIFY_WITH_TIMEOUT(view->viewport()->rect().intersects(view->visualItemRect(item)),
                             10000);

    const QRect row = view->visualItemRect(item);
    const QFontMetrics metrics(view->font());
    // The label must not fit, or the test would show nothing.
    QVERIFY2(metrics.horizontalAdvance(label) > row.width(),
             qPrintable(QString::number(row.width())));
    const QString shown = metrics.elidedText(label, view->textElideMode(), row.width() - 8);
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    QVERIFY2(shown.startsWith(QLatin1String("1 ")), qPrintable(shown));
    QVERIFY2(shown.endsWith(QLatin1String("4:13")), qPrintable(shown));

    // Its tool tip gives it whole; a label shown whole has none.
    const auto tipOver = [view](QTreeWidgetItem *p_Item) {
        const QPoint at = view->visualItemRect(p_Item).center();
        const QPoint global = view->viewport()->mapToGlobal(at);
        // A tip hides only after a while: one left in place shows that nothing replaced it.
        QToolTip::showText(global, QStringLiteral("(none)"), view->viewport());
        QHelpEvent help(QEvent::ToolTip, at, global);
        QApplication::sendEvent(view->viewport(), &help);
        return QToolTip::text();
    };
    QCOMPARE(tipOver(item), label);
    books->setCurrentItem(books->findItems(QStringLiteral("Ruth"), Qt::MatchExactly).value(0));
    QTRY_VERIFY(view->currentItem() && view->currentItem()->text(0) == QLatin1String("Ruth 1:1"));
    QCOMPARE(tipOver(view->currentItem()), QStringLiteral("(none)"));
    QToolTip::hideText();
}

void TestMainWindowShell::rightToLeft_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("name");

    QTest::newRow("book list") << "book_box"
                               << "2 Samuel";
    QTest::newRow("chapter of the tree") << "contents_list"
                                         << "1 Samuel 2";
}

// Laid out right to left (-reverse), the lists keep to the right but read the English names as
// written, and each arrow points the way it steps: the previous verse lies to the right.
void TestMainWindowShell::rightToLeft()
{
    QFETCH(QString, view);
    QFETCH(QString, name);

    const RightToLeftRun reversed;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *books = formChild<QListWidget>(window, QStringLiteral("book_box"));
    books->setCurrentRow(
        books->row(books->findItems(QStringLiteral("1 Samuel"), Qt::MatchExactly).value(0)));
    auto *list = formChild<QAbstractItemView>(window, view);
    QVERIFY(list);
    const QModelIndex index =
        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, name).value(0);
    QVERIFY(index.isValid());
    list->scrollTo(index);
    const QRect row = list->visualRect(index) & list->viewport()->rect();
    QVERIFY(!list->selectionModel()->isSelected(index));

    const QImage drawn = list->viewport()->grab().toImage();
    const int space = list->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    const QList<int> words = inkRuns(drawn, row, qMax(2, space - 1));
    QVERIFY2(words.size() >= 2, qPrintable(QString::number(words.size())));
    // "1" before the longer "Samuel".
    QVERIFY2(words.first() < words.at(1), qPrintable(QString::number(words.first())));

    auto *back = formChild<QPushButton>(window, QStringLiteral("prev_button"));
    auto *forward = formChild<QPushButton>(window, QStringLiteral("next_button"));
    QVERIFY(back->x() > forward->x());
    const auto picture = [](const QIcon &p_Icon) { return p_Icon.pixmap(16, 16).toImage(); };
    QCOMPARE(picture(back->icon()),
             picture(QIcon(QStringLiteral(":/images/Actions-arrow-right.ico"))));
    QCOMPARE(picture(forward->icon()),
             picture(QIcon(QStringLiteral(":/images/Actions-arrow-left.ico"))));
}

void TestMainWindowShell::closeButtonEndsTheLoop()
{
    QApplication::setQuitOnLastWindowClosed(true);
    auto *window = new MainWindow;
    QPointer<MainWindow> alive(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *button = formChild<QAbstractButton>(*window, QStringLiteral("close_button"));
    QVERIFY(button);

    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    const int result = QApplication::exec();
    watchdog.stop();

    QCOMPARE(result, 0);
    QVERIFY(window->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive);
    delete window;
}

// As the close ribbon's tip says, also where no window manager closes the frameless window.
void TestMainWindowShell::altF4Closes()
{
    MainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
    QVERIFY(window.isHidden());
}

QTEST_MAIN(TestMainWindowShell)
#include "tst_mainwindowshell.moc"

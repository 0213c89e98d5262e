// The reader window's form: the widget tree the other parts of the program rely on, its
// names, geometry and style, and its texts, on a window that has never been shown.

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

using SizeList = QList<QSize>;

// QMargins is a column type in layouts_data(), and QTest can store and fetch a column only if its
// type is known to the meta-type system. The macro specialises a Qt template, so it has to stay at
// global scope, outside the namespace below.
Q_DECLARE_METATYPE(QMargins)

namespace {

// One expected object of the form. Parent and holder differ for most laid-out widgets: a widget
// added to a layout becomes a child of the widget the layout is set on, so scrollArea has widget_3
// as parent and gridLayout as holder. An empty holder means the object is placed by its geometry
// alone.
struct FormObject
{
    // Also used as the data row's tag in objectTree_data() and as the filter in childOrder(), so
    // it must be unique in the table.
    const char *name;
    // The exact class, compared with the meta-object's name: a subclass with its own Q_OBJECT
    // would not match.
    const char *className;
    // Object name of the QObject parent. For a scroll area's contents that is Qt's own viewport
    // widget, not the scroll area.
    const char *parent;
    // What holds the object: the layout it sits in, the widget a layout is set on, the scroll
    // area whose widget it is, or the window whose central widget it is.
    const char *holder;
};

// In order of creation.
const FormObject formObjects[] = {
    {"centralWidget", "QWidget", "MainWindow", "MainWindow"},
    {"backgroung_label", "QLabel", "centralWidget", ""},
    {"minimize_button", "QToolButton", "centralWidget", ""},
    {"close_button", "QToolButton", "centralWidget", ""},
    {"widget_3", "QWidget", "centralWidget", ""},
    {"gridLayout", "QGridLayout", "widget_3", "widget_3"},
    {"scrollArea", "QScrollArea", "widget_3", "gridLayout"},
    {"scrollAreaWidgetContents", "QWidget", "qt_scrollarea_viewport", "scrollArea"},
    {"verticalLayout", "QVBoxLayout", "scrollAreaWidgetContents", "scrollAreaWidgetContents"},
    {"name_edit", "QLabel", "scrollAreaWidgetContents", "verticalLayout"},
    {"text_label", "QLabel", "scrollAreaWidgetContents", "verticalLayout"},
    {"title_label", "QLabel", "widget_3", "gridLayout"},
    {"widget", "QWidget", "widget_3", "gridLayout"},
    {"gridLayout_2", "QGridLayout", "widget", "widget"},
    {"contents_list", "QTreeWidget", "widget", "gridLayout_2"},
    {"label", "QLabel", "widget", "gridLayout_2"},
    {"book_box", "QListWidget", "widget", "gridLayout_2"},
    {"widget_2", "QWidget", "widget_3", "gridLayout"},
    {"verticalLayout_3", "QVBoxLayout", "widget_2", "widget_2"},
    {"label_2", "QLabel", "widget_2", "verticalLayout_3"},
    {"search_edit", "QLineEdit", "widget_2", "verticalLayout_3"},
    {"found_tree", "QTreeWidget", "widget_2", "verticalLayout_3"},
    {"widget_4", "QWidget", "widget_3", "gridLayout"},
    {"horizontalLayout", "QHBoxLayout", "widget_4", "widget_4"},
    {"prev_button", "QPushButton", "widget_4", "horizontalLayout"},
    {"next_button", "QPushButton", "widget_4", "horizontalLayout"},
    {"label_4", "QLabel", "widget_3", "gridLayout"},
    {"bookmark_icon", "QToolButton", "centralWidget", ""},
    {"help_button", "QToolButton", "centralWidget", ""},
};

// A QSpacerItem is not a QObject and has no name, so this text takes its place in the lists that
// layouts() compares.
const QString spacerName = QStringLiteral("(spacer)");

// Returns the sizes in ascending width, so that a comparison does not depend on the order in which
// an icon reports them. Only the width is compared, so expected lists must be written from narrow
// to wide. The argument is a copy, and the caller's list stays as it was.
SizeList sortedSizes(SizeList p_Sizes)
{
    std::sort(p_Sizes.begin(), p_Sizes.end(),
              [](const QSize &a, const QSize &b) { return a.width() < b.width(); });
    return p_Sizes;
}

} // namespace

// Checks one shared window against tables of expected values. QTest calls initTestCase() first,
// then the test slots in the order declared here, then cleanupTestCase(). A slot with a matching
// _data slot runs once per row of that table. Since the tests share the window, one that showed or
// resized it would change what later ones see.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // The form, on a window that has never been shown.
    void objectTree_data();
    void objectTree();
    void childOrder_data();
    void childOrder();
    void fixedGeometry_data();
    void fixedGeometry();
    void layouts_data();
    void layouts();
    void gridPositions_data();
    void gridPositions();
    void sizePolicies_data();
    void sizePolicies();
    void labels_data();
    void labels();
    void buttonIcons_data();
    void buttonIcons();
    void treeHeadersAreHidden();
    void styleSheet();
    void styleSheetFonts_data();
    void styleSheetFonts();
    void locale();
    void texts_data();
    void texts();
    void footerLinksToThePublisher();

private:
    // Set from initTestCase() to cleanupTestCase(), so the tests dereference it without a check.
    std::unique_ptr<MainWindow> m_Form;
};

// The identity is applied before the window is built, so it is already in place when the window's
// constructor runs.
void TestMainWindow::initTestCase()
{
    applyApplicationIdentity();
    m_Form = std::make_unique<MainWindow>();
}

// Destroys the window while the application object still exists, which widgets require.
void TestMainWindow::cleanupTestCase()
{
    m_Form.reset();
}

void TestMainWindow::objectTree_data()
{
    // Column names and types must agree with the QFETCH lines of the test. The table's C strings
    // may be streamed into QString columns because QTest converts a const char pointer to QString.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("holder");
    for (const FormObject &object : formObjects)
        QTest::newRow(object.name)
            << object.name << object.className << object.parent << object.holder;
}

// Checks that each object exists, has the right class and parent, and sits in its holder. What
// being held means depends on the holder's type, so the last part picks the check by casting.
void TestMainWindow::objectTree()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parent);
    QFETCH(QString, holder);

    // The window's own name matters because the centralWidget row looks it up both as parent and
    // as holder.
    QCOMPARE(m_Form->objectName(), QStringLiteral("MainWindow"));
    QObject *object = formChild(*m_Form, name);
    QVERIFY2(object, "missing or not unique");
    QCOMPARE(QString::fromLatin1(object->metaObject()->className()), className);
    QVERIFY(object->parent());
    QCOMPARE(object->parent()->objectName(), parent);
    // Nothing more to check for objects placed by hand; fixedGeometry() covers where they are.
    if (holder.isEmpty())
        return;

    // The order of the casts matters: a scroll area and a main window are widgets too, so the
    // plain widget case has to come last. For example, gridLayout has the holder widget_3, which
    // falls through to the final branch and must return gridLayout from layout(). In the first
    // branch indexOf() gives -1 for a widget the layout does not contain.
    QObject *holderObject = formChild(*m_Form, holder);
    QVERIFY(holderObject);
    if (auto *layout = qobject_cast<QLayout *>(holderObject))
        QVERIFY(layout->indexOf(qobject_cast<QWidget *>(object)) >= 0);
    else if (auto *area = qobject_cast<QScrollArea *>(holderObject))
        QCOMPARE(static_cast<QObject *>(area->widget()), object);
    else if (auto *window = qobject_cast<QMainWindow *>(holderObject))
        QCOMPARE(static_cast<QObject *>(window->centralWidget()), object);
    else
        QCOMPARE(static_cast<QObject *>(qobject_cast<QWidget *>(holderObject)->layout()), object);
}

// The expected lists hold only names from formObjects, because childOrder() drops every other
// child before comparing.
void TestMainWindow::childOrder_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QStringList>("children");

    // Raising a widget moves it to the end of its parent's children, so for these two the
    // order is the stacking order: the picture at the bottom, the ribbon buttons on top.
    QTest::newRow("centralWidget")
        << "centralWidget" << QStringList{"backgroung_label", "widget_3",      "close_button",
                                          "minimize_button",  "bookmark_icon", "help_button"};
    // In formObjects widget_2 comes after scrollArea, title_label and widget, but here it is the
    // first widget and so lies beneath its siblings. The layout keeps its place at the front,
    // since it is not a widget and cannot be raised.
    QTest::newRow("widget_3") << "widget_3"
                              << QStringList{"gridLayout",  "widget_2", "scrollArea", "widget",
                                             "title_label", "widget_4", "label_4"};
    // From here on the order is plain creation order, the same as in formObjects: the layout
    // first, then the widgets put into it.
    QTest::newRow("scrollAreaWidgetContents")
        << "scrollAreaWidgetContents" << QStringList{"verticalLayout", "name_edit", "text_label"};
    QTest::newRow("widget") << "widget"
                            << QStringList{"gridLayout_2", "contents_list", "label", "book_box"};
    QTest::newRow("widget_2") << "widget_2"
                              << QStringList{"verticalLayout_3", "label_2", "search_edit",
                                             "found_tree"};
    QTest::newRow("widget_4") << "widget_4"
                              << QStringList{"horizontalLayout", "prev_button", "next_button"};
}

void TestMainWindow::childOrder()
{
    QFETCH(QString, parent);
    QFETCH(QStringList, children);

    // Children that are not part of the form, such as helper objects added in code or by Qt, are
    // left out of the comparison. Adding one does not break the test, but a missing or moved form
    // object does.
    QStringList formNames;
    for (const FormObject &object : formObjects)
        formNames << QString::fromLatin1(object.name);

    QObject *parentObject = formChild(*m_Form, parent);
    QVERIFY(parentObject);
    QStringList actual;
    // children() is the list that raise() and lower() rearrange, which is why it can be used to
    // check stacking.
    for (QObject *child : parentObject->children()) {
        if (formNames.contains(child->objectName()))
            actual << child->objectName();
    }
    QCOMPARE(actual, children);
}

void TestMainWindow::fixedGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");

    // The window has not been shown, so the picture label still has the form's geometry.
    QTest::newRow("backgroung_label") << "backgroung_label" << QRect(0, 0, 46, 20);
    // The buttons reach over the top of widget_3, which starts at y = 20: this one covers y from
    // -1 to 33. It can be seen and clicked there only because childOrder_data() expects the
    // buttons after widget_3.
    QTest::newRow("minimize_button") << "minimize_button" << QRect(240, -1, 35, 35);
    QTest::newRow("close_button") << "close_button" << QRect(280, -2, 35, 35);
    // Ends at y = 20 + 501 = 521, exactly the window's height, and at x = 731, one pixel short of
    // its width of 732.
    QTest::newRow("widget_3") << "widget_3" << QRect(0, 20, 731, 501);
    QTest::newRow("bookmark_icon") << "bookmark_icon" << QRect(460, -1, 35, 35);
    QTest::newRow("help_button") << "help_button" << QRect(200, -2, 35, 35);
}

void TestMainWindow::fixedGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);

    // Repeated for every row, since the rectangles only make sense for a window of this size.
    QCOMPARE(m_Form->size(), QSize(732, 521));
    auto *widget = formChild<QWidget>(*m_Form, name);
    QVERIFY(widget);
    // The position is relative to the parent, which for every row here is centralWidget.
    QCOMPARE(widget->geometry(), geometry);
}

// Items are listed by their index in the layout, that is in the order they were added, not by
// where they appear. Margins are left, top, right, bottom.
void TestMainWindow::layouts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("horizontalSpacing");
    QTest::addColumn<int>("verticalSpacing");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QStringList>("items");

    // scrollArea comes first here although it sits in the second column; gridPositions() checks
    // the cells.
    QTest::newRow("gridLayout") << "gridLayout" << 18 << 6 << QMargins(30, 9, 30, 18)
                                << QStringList{"scrollArea", "title_label", "widget",
                                               "widget_2",   "widget_4",    "label_4"};
    QTest::newRow("verticalLayout") << "verticalLayout" << 6 << 6 << QMargins(6, 6, 6, 6)
                                    << QStringList{"name_edit", "text_label"};
    QTest::newRow("gridLayout_2") << "gridLayout_2" << 6 << 6 << QMargins(0, 0, 0, 0)
                                  << QStringList{"contents_list", "label", "book_box"};
    QTest::newRow("verticalLayout_3") << "verticalLayout_3" << 6 << 6 << QMargins(0, 0, 0, 0)
                                      << QStringList{"label_2", "search_edit", "found_tree"};
    // The expanding spacer between the buttons takes the free width and pushes them to opposite
    // ends.
    QTest::newRow("horizontalLayout") << "horizontalLayout" << 0 << 0 << QMargins(0, 0, 0, 0)
                                      << QStringList{"prev_button", spacerName, "next_button"};
}

void TestMainWindow::layouts()
{
    QFETCH(QString, name);
    QFETCH(int, horizontalSpacing);
    QFETCH(int, verticalSpacing);
    QFETCH(QMargins, margins);
    QFETCH(QStringList, items);

    auto *layout = formChild<QLayout>(*m_Form, name);
    QVERIFY(layout);
    // A grid has two spacings, and its spacing() returns -1 when they differ, as with 18 and 6 in
    // gridLayout, so they are read separately.
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        QCOMPARE(grid->horizontalSpacing(), horizontalSpacing);
        QCOMPARE(grid->verticalSpacing(), verticalSpacing);
    } else {
        // A box layout has a single spacing. This checks the data row itself: both columns must
        // hold the same number, or one of them would go unchecked.
        QCOMPARE(horizontalSpacing, verticalSpacing);
        QCOMPARE(layout->spacing(), horizontalSpacing);
    }
    QCOMPARE(layout->contentsMargins(), margins);

    QStringList actual;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        // No alignment means the item may fill its cell instead of shrinking to its size hint. The
        // index is printed because the loop gives no other clue to which item failed.
        QVERIFY2(item->alignment() == Qt::Alignment(), qPrintable(QString::number(i)));
        if (QSpacerItem *spacer = item->spacerItem()) {
            // These values apply to any spacer in any row, so a second, different spacer in the
            // form would need columns of its own.
            QCOMPARE(spacer->sizeHint(), QSize(238, 20));
            QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
            QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
            actual << spacerName;
        } else {
            // An item that is neither spacer nor widget, such as a nested layout, becomes a
            // question mark. No expected list contains one, so the comparison below fails and
            // shows its position.
            actual << (item->widget() ? item->widget()->objectName() : QStringLiteral("?"));
        }
        // Covers the vertical and horizontal layouts, which both derive from QBoxLayout; grids
        // skip it.
        if (auto *box = qobject_cast<QBoxLayout *>(layout))
            QCOMPARE(box->stretch(i), 0);
    }
    QCOMPARE(actual, items);
}

// A QRect serves as a cell range, with x as column and y as row. For scrollArea, QRect(1, 0, 1, 4)
// means column 1, row 0, one column wide and four rows high.
void TestMainWindow::gridPositions_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("cells"); // column, row, column span, row span

    QTest::newRow("title_label") << "gridLayout"
                                 << "title_label" << QRect(0, 0, 1, 1);
    QTest::newRow("scrollArea") << "gridLayout"
                                << "scrollArea" << QRect(1, 0, 1, 4);
    QTest::newRow("widget") << "gridLayout"
                            << "widget" << QRect(0, 1, 1, 1);
    QTest::newRow("widget_2") << "gridLayout"
                              << "widget_2" << QRect(0, 2, 1, 1);
    QTest::newRow("label_4") << "gridLayout"
                             << "label_4" << QRect(0, 4, 1, 1);
    QTest::newRow("widget_4") << "gridLayout"
                              << "widget_4" << QRect(1, 4, 1, 1);
    // An empty name asks for an empty cell. The left column uses rows 0 to 2, and scrollArea
    // beside it spans rows 0 to 3, so row 3 of the left column stays free above the bottom row 4.
    QTest::newRow("left column, row 3") << "gridLayout"
                                        << "" << QRect(0, 3, 1, 1);
    QTest::newRow("contents_list") << "gridLayout_2"
                                   << "contents_list" << QRect(1, 1, 1, 1);
    // Two columns wide, so that it runs above both book_box and contents_list.
    QTest::newRow("label") << "gridLayout_2"
                           << "label" << QRect(0, 0, 2, 1);
    QTest::newRow("book_box") << "gridLayout_2"
                              << "book_box" << QRect(0, 1, 1, 1);
}

void TestMainWindow::gridPositions()
{
    QFETCH(QString, layout);
    QFETCH(QString, name);
    QFETCH(QRect, cells);

    auto *grid = formChild<QGridLayout>(*m_Form, layout);
    QVERIFY(grid);
    if (name.isEmpty()) {
        // itemAtPosition() takes the row first, hence y before x.
        QVERIFY(!grid->itemAtPosition(cells.y(), cells.x()));
        return;
    }
    auto *widget = formChild<QWidget>(*m_Form, name);
    QVERIFY(widget);
    const int index = grid->indexOf(widget);
    QVERIFY(index >= 0);
    int row = -1, column = -1, rowSpan = -1, columnSpan = -1;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // getItemPosition() reports row before column, while the QRect wants column before row, so the
    // order is swapped here.
    QCOMPARE(QRect(column, row, columnSpan, rowSpan), cells);
}

void TestMainWindow::sizePolicies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSizePolicy::Policy>("horizontal");
    QTest::addColumn<QSizePolicy::Policy>("vertical");
    QTest::addColumn<QSize>("maximumSize");

    // QWIDGETSIZE_MAX is Qt's default maximum, so comparing with it shows that the form sets no
    // limit of its own.
    const QSize unlimited(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QTest::newRow("name_edit") << "name_edit" << QSizePolicy::Preferred << QSizePolicy::Minimum
                               << unlimited;
    QTest::newRow("text_label") << "text_label" << QSizePolicy::Preferred << QSizePolicy::Expanding
                                << unlimited;
    // Only the width is limited; the height stays free, so that the list can expand downwards.
    QTest::newRow("contents_list") << "contents_list" << QSizePolicy::Preferred
                                   << QSizePolicy::Expanding << QSize(180, QWIDGETSIZE_MAX);
    QTest::newRow("book_box") << "book_box" << QSizePolicy::Preferred << QSizePolicy::Expanding
                              << QSize(140, QWIDGETSIZE_MAX);
    QTest::newRow("search_edit") << "search_edit" << QSizePolicy::Preferred << QSizePolicy::Fixed
                                 << unlimited;
    QTest::newRow("found_tree") << "found_tree" << QSizePolicy::Preferred << QSizePolicy::Expanding
                                << unlimited;
    // The maximum equals the size expected in fixedGeometry_data(), so the two have to be changed
    // together.
    QTest::newRow("widget_3") << "widget_3" << QSizePolicy::Preferred << QSizePolicy::Preferred
                              << QSize(731, 501);
}

void TestMainWindow::sizePolicies()
{
    QFETCH(QString, name);
    QFETCH(QSizePolicy::Policy, horizontal);
    QFETCH(QSizePolicy::Policy, vertical);
    QFETCH(QSize, maximumSize);

    auto *widget = formChild<QWidget>(*m_Form, name);
    QVERIFY(widget);
    const QSizePolicy policy = widget->sizePolicy();
    QCOMPARE(policy.horizontalPolicy(), horizontal);
    QCOMPARE(policy.verticalPolicy(), vertical);
    QCOMPARE(policy.horizontalStretch(), 0);
    QCOMPARE(policy.verticalStretch(), 0);
    QCOMPARE(widget->maximumSize(), maximumSize);
}

void TestMainWindow::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::addColumn<bool>("wordWrap");

    // Differs from QLabel's default, which is left and vertically centred, so the form has to set
    // it.
    const Qt::Alignment leftTop = Qt::AlignLeft | Qt::AlignTop;
    QTest::newRow("backgroung_label") << "backgroung_label" << leftTop << false;
    // AlignCenter is a bare enum value, and the column holds Qt::Alignment flags. QTest requires
    // the exact column type, hence the explicit conversion.
    QTest::newRow("name_edit") << "name_edit" << Qt::Alignment(Qt::AlignCenter) << true;
    QTest::newRow("text_label") << "text_label" << leftTop << true;
    QTest::newRow("title_label") << "title_label" << Qt::Alignment(Qt::AlignCenter) << false;
}

void TestMainWindow::labels()
{
    QFETCH(QString, name);
    QFETCH(Qt::Alignment, alignment);
    QFETCH(bool, wordWrap);

    auto *label = formChild<QLabel>(*m_Form, name);
    QVERIFY(label);
    QCOMPARE(label->alignment(), alignment);
    QCOMPARE(label->wordWrap(), wordWrap);
    QVERIFY(!label->hasScaledContents());
}

void TestMainWindow::buttonIcons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<SizeList>("sizes");
    QTest::addColumn<QSize>("iconSize"); // invalid: the style's default

    const QSize ribbon(32, 32);
    // Shown at 32 pixels; the larger images serve screens scaled to 150% and 200%.
    const SizeList ribbonImages{ribbon, QSize(48, 48), QSize(64, 64)};
    // The same scales as the ribbon images, from a base of 16 pixels: 16 * 1.5 = 24 and 16 * 2 =
    // 32.
    const SizeList arrow{QSize(16, 16), QSize(24, 24), QSize(32, 32)};
    QTest::newRow("minimize_button") << "minimize_button" << ribbonImages << ribbon;
    QTest::newRow("close_button") << "close_button" << ribbonImages << ribbon;
    QTest::newRow("help_button") << "help_button" << ribbonImages << ribbon;
    // Its picture is not among the program's resources: the icon stays empty, silently.
    QTest::newRow("bookmark_icon") << "bookmark_icon" << SizeList() << ribbon;
    QTest::newRow("prev_button") << "prev_button" << arrow << QSize();
    QTest::newRow("next_button") << "next_button" << arrow << QSize();
}

void TestMainWindow::buttonIcons()
{
    QFETCH(QString, name);
    QFETCH(SizeList, sizes);
    QFETCH(QSize, iconSize);

    auto *button = formChild<QAbstractButton>(*m_Form, name);
    QVERIFY(button);
    // An icon without images yields a null pixmap, so the result must be null exactly when the row
    // expects no sizes.
    QCOMPARE(button->icon().pixmap(32, 32).isNull(), sizes.isEmpty());
    QCOMPARE(sortedSizes(button->icon().availableSizes()), sizes);
    if (iconSize.isValid())
        QCOMPARE(button->iconSize(), iconSize);
    // The two button classes are siblings under QAbstractButton, so only one of these two checks
    // applies to a given button.
    if (auto *tool = qobject_cast<QToolButton *>(button))
        QVERIFY(!tool->autoRaise());
    if (auto *push = qobject_cast<QPushButton *>(button))
        QVERIFY(push->isFlat());
}

void TestMainWindow::treeHeadersAreHidden()
{
    for (const char *name : {"contents_list", "found_tree"}) {
        auto *tree = formChild<QTreeWidget>(*m_Form, QLatin1String(name));
        QVERIFY2(tree, name);
        QCOMPARE(tree->columnCount(), 1);
        // The header keeps this text although it is hidden, so it never appears in the window.
        QCOMPARE(tree->headerItem()->text(0), QStringLiteral("1"));
        // isHidden() is used because isVisible() is false for every widget of a window that has
        // not been shown, whereas isHidden() tells whether the header itself was hidden.
        QVERIFY2(tree->header()->isHidden(), name);
        QVERIFY2(tree->header()->stretchLastSection(), name);
    }
}

// Compares the sheet character by character, including tabs, blank lines and the missing newline
// at the end. The # selectors refer to object names, so renaming a widget in the form would
// silently detach its rule.
void TestMainWindow::styleSheet()
{
    const QString expected = QStringLiteral("#name_edit {\n"
                                            "\tfont-size: 24px;\n"
                                            "\tfont-weight: bold;\n"
                                            "}\n"
                                            "\n"
                                            "#text_label {\n"
                                            "\tfont-size: 16px;\n"
                                            "}\n"
                                            "\n"
                                            "QScrollArea, #scrollAreaWidgetContents {\n"
                                            "\tbackground: transparent;\n"
                                            "}\n"
                                            "\n"
                                            "QScrollArea {\n"
                                            "\tborder: none;\n"
                                            "}\n"
                                            "\n"
                                            "QToolButton {\n"
                                            "\tbackground: transparent;\n"
                                            "\tborder: none;\n"
                                            "}\n"
                                            "\n"
                                            "#title_label {\n"
                                            "\tfont-size: 16px;\n"
                                            "}");
    QCOMPARE(m_Form->styleSheet(), expected);
    // Each tab and newline counts as one character: the first line, for example, gives 13. An edit
    // to the sheet that changes its length needs this number updated too.
    QCOMPARE(m_Form->styleSheet().size(), 283);
}

void TestMainWindow::styleSheetFonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");

    QTest::newRow("name_edit") << "name_edit" << 24 << true;
    QTest::newRow("text_label") << "text_label" << 16 << false;
    QTest::newRow("title_label") << "title_label" << 16 << false;
}

// Checks that the rules really reach the labels, which the text comparison in styleSheet() cannot
// show.
void TestMainWindow::styleSheetFonts()
{
    QFETCH(QString, name);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);

    auto *label = formChild<QLabel>(*m_Form, name);
    QVERIFY(label);
    // Style sheet fonts are applied when a widget is polished, normally just before it is first
    // shown. This window never is, so without the call font() could still return the font from
    // before the sheet.
    label->ensurePolished();
    // pixelSize() is -1 for a font set in points, so a rule that was not applied shows up here.
    QCOMPARE(label->font().pixelSize(), pixelSize);
    QCOMPARE(label->font().bold(), bold);
}

void TestMainWindow::locale()
{
    // A widget without a locale of its own inherits its parent's, so the label deep in the tree is
    // checked along with the window. The cast gives both list entries the same type, which the
    // braced list needs.
    for (QWidget *widget : {static_cast<QWidget *>(m_Form.get()),
                            formChild<QWidget>(*m_Form, QStringLiteral("text_label"))}) {
        QVERIFY(widget);
        QCOMPARE(widget->locale().language(), QLocale::English);
        QCOMPARE(widget->locale().country(), QLocale::UnitedStates);
    }
}

void TestMainWindow::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");

    const QKeySequence none;
    // Start-up sets the title; the window itself keeps the form's until then.
    QTest::newRow("window") << "MainWindow"
                            << ""
                            << "MainWindow" << none;
    QTest::newRow("backgroung_label") << "backgroung_label"
                                      << ""
                                      << "" << none;
    QTest::newRow("minimize_button") << "minimize_button"
                                     << "Minimize"
                                     << "" << none;
    // The tips name the keys that do the same.
    QTest::newRow("close_button") << "close_button"
                                  << "Exit (Alt+F4)"
                                  << "" << none;
    QTest::newRow("title_label") << "title_label"
                                 << ""
                                 << "Lumoria" << none;
    QTest::newRow("label") << "label"
                           << ""
                           << "Browse:" << none;
    QTest::newRow("label_2") << "label_2"
                             << ""
                             << "Search" << none;
    // The tip names a key, but the button's own shortcut must be empty. The same holds for
    // next_button, search_edit and close_button.
    QTest::newRow("prev_button") << "prev_button"
                                 << "Previous verse (Alt+Left)"
                                 << "" << none;
    QTest::newRow("next_button") << "next_button"
                                 << "Next verse (Alt+Right)"
                                 << "" << none;
    QTest::newRow("search_edit") << "search_edit"
                                 << "Words or a regular expression to find in the verses, ignoring "
                                    "case (Ctrl+F); Ctrl+G goes to a reference such as John 3:16"
                                 << "" << none;
    // Here the key belongs to the button itself, and the tip does not mention it.
    QTest::newRow("bookmark_icon") << "bookmark_icon"
                                   << "Make bookmark"
                                   << "" << QKeySequence(QStringLiteral("Ctrl+B"));
    QTest::newRow("help_button") << "help_button"
                                 << "About... (F1)"
                                 << "" << QKeySequence(QStringLiteral("F1"));
}

// Reads everything through named properties, so one test serves the window, labels, buttons and
// the line edit without casting to each class.
void TestMainWindow::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, toolTip);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);

    QObject *object = formChild(*m_Form, name);
    QVERIFY(object);
    QCOMPARE(object->property("toolTip").toString(), toolTip);
    QCOMPARE(
        object->property(qobject_cast<QMainWindow *>(object) ? "windowTitle" : "text").toString(),
        text);
    // Labels, the line edit and the window have no shortcut property. property() then returns an
    // invalid QVariant, which converts to an empty key sequence and equals the none of their rows.
    QCOMPARE(object->property("shortcut").value<QKeySequence>(), shortcut);
}

// The footer must show the publisher's address and also link to it, so both the target and the
// visible text are compared with the same constant.
void TestMainWindow::footerLinksToThePublisher()
{
    const QString publisher = QStringLiteral(LUMORIA_PUBLISHER_URL);
    auto *footer = formChild<QLabel>(*m_Form, QStringLiteral("label_4"));
    QVERIFY(footer);
    // With this set, the label opens a clicked link itself, and no slot has to handle it.
    QVERIFY(footer->openExternalLinks());
    QVERIFY(Qt::mightBeRichText(footer->text()));

    const QRegularExpression link(
        QStringLiteral("\\x{00A9}\\s*<a href=\"([^\"]*)\"><span style=\"([^\"]*)\">([^<]*)"
                       "</span></a>"));
    const QRegularExpressionMatch match = link.match(footer->text());
    QVERIFY2(match.hasMatch(), qPrintable(footer->text()));
    QCOMPARE(match.captured(1), publisher);
    // The style is compared exactly, including its leading space.
    QCOMPARE(match.captured(2), QStringLiteral(" text-decoration: underline; color:#0000ff;"));
    QCOMPARE(match.captured(3), publisher);
}

// Creates the QApplication that widgets need before any test runs. The moc file is included below
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

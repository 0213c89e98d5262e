// The size of the verse on the right-hand page: the keys and Ctrl+wheel that change it, its
// bounds, and the verse staying readable within the page at every size: wrapped within it,
// from its top, and scrolled from the keyboard.

#include "mainwindow.h"
#include "matchmarks.h"
#include "readerwidgets.h"
#include "textzoom.h"
#include "versepage.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTreeWidget>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

namespace {

int pixelSize(QLabel *p_Label)
{
    return QFontInfo(p_Label->font()).pixelSize();
}

// What a label shows as one line of plain text: the lines a long word was broken into joined.
QString shownText(QLabel *p_Label)
{
    if (p_Label->textFormat() != Qt::RichText)
        return p_Label->text();
    return QTextDocumentFragment::fromHtml(p_Label->text()).toPlainText().remove(QLatin1Char('\n'));
}

// The heights of the lines the label's own layout holds, all of them laid out.
QVector<qreal> lineHeights(QLabel *p_Label)
{
    QVector<qreal> heights;
    auto *document = p_Label->findChild<QTextDocument *>();
    if (!document)
        return heights;
    document->documentLayout()->documentSize();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (int i = 0; i < block.layout()->lineCount(); ++i)
            heights << block.layout()->lineAt(i).height();
    }
    return heights;
}

} // namespace

class TestTextSize : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void formLookAtStart();
    void keys_data();
    void keys();
    void ctrlWheel_data();
    void ctrlWheel();
    void longestVerseFitsAtEverySize();
    void overwideWordsBreak_data();
    void overwideWordsBreak();
    void brokenWordsRender_data();
    void brokenWordsRender();
    void longWordKeepsLineSpacing();
    void largeTextReads_data();
    void largeTextReads();
    void referenceBreaksBetweenWords_data();
    void referenceBreaksBetweenWords();
    void keysScrollThePage_data();
    void keysScrollThePage();

private:
    void press(const QKeySequence &p_Keys, int p_Times = 1);
    QSize sizes() const; // the reference's and the text's pixel sizes
    void wheel(QWidget *p_Widget, int p_Delta, Qt::KeyboardModifiers p_Modifiers);
    void settle();

    MainWindow *m_Window = nullptr;
    ReaderWidgets m_View;
    QScrollArea *m_Page = nullptr;
    QWidget *m_Arrows = nullptr;
};

void TestTextSize::initTestCase()
{
    m_Window = new MainWindow;
    m_View = ReaderWidgets(m_Window);
    QVERIFY(m_View.isComplete());
    m_Page = m_Window->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    m_Arrows = m_Window->findChild<QWidget *>(QStringLiteral("widget_4"));
    QVERIFY(m_Page && m_Arrows);
    m_Window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_Window));
}

void TestTextSize::cleanupTestCase()
{
    delete m_Window;
}

void TestTextSize::init()
{
    press(QKeySequence(QStringLiteral("Ctrl+0")));
}

void TestTextSize::press(const QKeySequence &p_Keys, int p_Times)
{
    for (int i = 0; i < p_Times; ++i)
        QTest::keySequence(m_Window, p_Keys);
}

QSize TestTextSize::sizes() const
{
    return QSize(pixelSize(m_View.name), pixelSize(m_View.text));
}

// Through the window system, as a mouse's wheel turns: the event then travels from the widget
// under the pointer up through its parents for as long as none takes it.
void TestTextSize::wheel(QWidget *p_Widget, int p_Delta, Qt::KeyboardModifiers p_Modifiers)
{
    const QPoint at = p_Widget->mapTo(m_Window, p_Widget->rect().center());
    QWindowSystemInterface::handleWheelEvent(m_Window->windowHandle(), at,
                                             m_Window->mapToGlobal(at), QPoint(),
                                             QPoint(0, p_Delta), p_Modifiers);
    QWindowSystemInterface::flushWindowSystemEvents();
}

// Lays the page out as the event loop would: a label's new text or size may bring a second round.
void TestTextSize::settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The form's own sizes, from its style sheet, and nothing of the labels' own.
void TestTextSize::formLookAtStart()
{
    QCOMPARE(sizes(), QSize(24, 16));
    QVERIFY(m_View.name->font().bold());
    QVERIFY(m_View.name->styleSheet().isEmpty());
    QVERIFY(m_View.text->styleSheet().isEmpty());
}

void TestTextSize::keys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("times");
    QTest::addColumn<QSize>("sizes");

    // Steps of 75, 90, 100, 110, 125, 150, 175, 200, 250 and 300%.
    QTest::newRow("one larger") << "Ctrl++" << 1 << QSize(26, 18);
    QTest::newRow("Ctrl+= as Ctrl++") << "Ctrl+=" << 1 << QSize(26, 18);
    QTest::newRow("four larger") << "Ctrl++" << 4 << QSize(42, 28);
    QTest::newRow("largest") << "Ctrl++" << 7 << QSize(72, 48);
    QTest::newRow("past the largest") << "Ctrl++" << 20 << QSize(72, 48);
    QTest::newRow("one smaller") << "Ctrl+-" << 1 << QSize(22, 14);
    QTest::newRow("smallest") << "Ctrl+-" << 2 << QSize(18, 12);
    QTest::newRow("past the smallest") << "Ctrl+-" << 9 << QSize(18, 12);
}

// Each size keeps the reference bold, and Ctrl+0 gives back the form's look exactly.
void TestTextSize::keys()
{
    QFETCH(QString, keys);
    QFETCH(int, times);
    QFETCH(QSize, sizes);

    press(QKeySequence(keys), times);
    QCOMPARE(this->sizes(), sizes);
    QVERIFY(m_View.name->font().bold());

    press(QKeySequence(QStringLiteral("Ctrl+0")));
    QCOMPARE(this->sizes(), QSize(24, 16));
    QVERIFY(m_View.name->styleSheet().isEmpty());
    QVERIFY(m_View.text->styleSheet().isEmpty());
}

void TestTextSize::ctrlWheel_data()
{
    QTest::addColumn<QString>("over");
    QTest::addColumn<QList<int>>("turns");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QSize>("sizes");

    const bool ctrl = true;
    // A notch is one step, never one for each of the page's widgets it passes.
    QTest::newRow("up a notch") << "text_label" << QList<int>{120} << ctrl << QSize(26, 18);
    QTest::newRow("up a notch over the page's margin")
        << "scrollAreaWidgetContents" << QList<int>{120} << ctrl << QSize(26, 18);
    QTest::newRow("down two") << "text_label" << QList<int>{-240} << ctrl << QSize(18, 12);
    QTest::newRow("over the reference") << "name_edit" << QList<int>{120} << ctrl << QSize(26, 18);
    QTest::newRow("fine turns add up")
        << "text_label" << QList<int>{40, 40, 40} << ctrl << QSize(26, 18);
    QTest::newRow("high-resolution turns of a notch and a half")
        << "text_label" << QList<int>{15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15} << ctrl
        << QSize(26, 18);
    QTest::newRow("without Ctrl") << "text_label" << QList<int>{120} << false << QSize(24, 16);
    QTest::newRow("over the left page")
        << "contents_list" << QList<int>{120} << ctrl << QSize(24, 16);
}

void TestTextSize::ctrlWheel()
{
    QFETCH(QString, over);
    QFETCH(QList<int>, turns);
    QFETCH(bool, ctrl);
    QFETCH(QSize, sizes);

    QWidget *widget = m_Window->findChild<QWidget *>(over);
    QVERIFY(widget);
    auto *area = qobject_cast<QAbstractScrollArea *>(widget);
    for (int turn : qAsConst(turns))
        wheel(area ? area->viewport() : widget, turn, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(this->sizes(), sizes);
}

// At every size the page keeps its place beside the arrows, the text wraps to the page's width
// and, when it is taller than the page, scrolls within it to its very end.
void TestTextSize::longestVerseFitsAtEverySize()
{
    QVERIFY(clickVerse(m_View, QStringLiteral("Esther 8:9")));
    const QRect page = m_Page->geometry();
    QVERIFY(!page.intersects(m_Arrows->geometry()));
    QWidget *contents = m_Page->widget();

    press(QKeySequence(QStringLiteral("Ctrl+-")), 2);
    int previous = 0;
    for (;;) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const int size = pixelSize(m_View.text);
        QVERIFY2(size > previous, "each step is larger");
        QCOMPARE(m_Page->geometry(), page);
        QVERIFY(!m_Page->horizontalScrollBar()->isVisible());
        QVERIFY2(
            contents->width() <= m_Page->viewport()->width(),
            qPrintable(QStringLiteral("%1 px wide at %2 px").arg(contents->width()).arg(size)));
        QVERIFY(m_View.text->height() >= m_View.text->heightForWidth(m_View.text->width()));
        QCOMPARE(m_Page->verticalScrollBar()->maximum(),
                 qMax(0, contents->height() - m_Page->viewport()->height()));
        previous = size;
        if (size == 48)
            break;
        press(QKeySequence(QStringLiteral("Ctrl++")));
    }
    // At the largest size the verse is taller than the page and scrolls.
    QVERIFY(m_Page->verticalScrollBar()->isVisible());
    QVERIFY(contents->height() > m_Page->viewport()->height());
}

void TestTextSize::overwideWordsBreak_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("broken"); // "|" where a line is to end

    // The page is three letters wide.
    QTest::newRow("every word fits") << "and the sea"
                                     << "and the sea";
    QTest::newRow("a word wider than the page") << "a Mahershalal is"
                                                << "a Mah|ers|hal|al is";
    QTest::newRow("a word as wide as the page") << "the sea"
                                                << "the sea";
    QTest::newRow("entities and angle brackets are letters") << "<Mah&r>"
                                                             << "<Ma|h&r|>";
}

// A word breaks only when it alone is wider than the page, into pieces as wide as a line.
void TestTextSize::overwideWordsBreak()
{
    QFETCH(QString, text);
    QFETCH(QString, broken);

    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(16);
    QVERIFY2(QFontInfo(font).fixedPitch(), "needs DejaVu Sans Mono (fonts-dejavu-core)");
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(QStringLiteral("abc"));
    QVector<int> expected;
    for (int i = 0, at = 0; i < broken.size(); ++i) {
        if (broken.at(i) == QLatin1Char('|'))
            expected << at;
        else
            ++at;
    }
    QCOMPARE(VersePage::overwideBreaks(text, metrics, width), expected);
}

void TestTextSize::brokenWordsRender_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<int>>("marks"); // start and length
    QTest::addColumn<QVector<int>>("breaks");
    QTest::addColumn<QString>("html");

    const QString mark =
        QStringLiteral("<span style=\"background-color:#f1d98a; text-decoration:underline;\">");
    QTest::newRow("a break") << "a Mahersh" << QVector<int>{} << QVector<int>{5}
                             << "a Mah<br />ersh";
    QTest::newRow("escaped around a break")
        << "a <M&r" << QVector<int>{} << QVector<int>{4} << "a &lt;M<br />&amp;r";
    QTest::newRow("a break within a mark") << "a Mahersh" << QVector<int>{2, 4} << QVector<int>{5}
                                           << "a " + mark + "Mah<br />e</span>rsh";
    QTest::newRow("a break where a mark begins")
        << "a Mahersh" << QVector<int>{5, 2} << QVector<int>{5}
        << "a Mah" + mark + "<br />er</span>sh";
}

// The breaks are line ends of the label's own layout, between the marks' tags.
void TestTextSize::brokenWordsRender()
{
    QFETCH(QString, text);
    QFETCH(QVector<int>, marks);
    QFETCH(QVector<int>, breaks);
    QFETCH(QString, html);

    QVector<MatchFinder::Span> spans;
    for (int i = 0; i + 1 < marks.size(); i += 2)
        spans.append({marks.at(i), marks.at(i + 1)});
    const QString rendered = MatchMarks::markedHtml(text, spans, breaks);
    QCOMPARE(rendered, html);
    QCOMPARE(QTextDocumentFragment::fromHtml(rendered).toPlainText().remove(QLatin1Char('\n')),
             text);
}

// At the largest size a verse whose word is wider than the page lays each line as high as a
// verse without one: the page holds the verse's own characters and line ends alone, no
// character a font might lack and another font would then stand in for, with its own height.
void TestTextSize::longWordKeepsLineSpacing()
{
    press(QKeySequence(QStringLiteral("Ctrl++")), 7);
    QCOMPARE(sizes(), QSize(72, 48));
    QVERIFY(clickVerse(m_View, QStringLiteral("Isaiah 8:2")));
    settle();
    const QVector<qreal> plain = lineHeights(m_View.text);
    QVERIFY(plain.size() > 1);

    QVERIFY(clickVerse(m_View, QStringLiteral("Isaiah 8:1")));
    settle();
    auto *document = m_View.text->findChild<QTextDocument *>();
    QVERIFY(document);
    QString characters = document->toRawText();
    QVERIFY2(characters.contains(QChar::LineSeparator), "the long word is broken");
    characters.remove(QChar::LineSeparator);
    auto *page = m_Window->findChild<VersePage *>();
    QVERIFY(page);
    QCOMPARE(characters, page->text());

    const QVector<qreal> broken = lineHeights(m_View.text);
    QVERIFY(broken.size() > plain.size() / 2);
    for (qreal height : broken)
        QCOMPARE(height, plain.first());
    for (qreal height : plain)
        QCOMPARE(height, plain.first());
}

void TestTextSize::largeTextReads_data()
{
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("verse");
    QTest::addColumn<int>("percent");

    // The longest verse, a long word at its end, and the longest word.
    const QStringList verses = {QStringLiteral("Esther 8:9"), QStringLiteral("Esther 8:10"),
                                QStringLiteral("Isaiah 8:1")};
    const QStringList previous = {QStringLiteral("Esther 8:8"), QStringLiteral("Esther 8:9"),
                                  QStringLiteral("Isaiah 7:25")};
    for (int v = 0; v < verses.size(); ++v) {
        for (int percent : {75, 90, 100, 110, 125, 150, 175, 200, 250, 300}) {
            QTest::addRow("%s at %d%%", qPrintable(verses.at(v)), percent)
                << previous.at(v) << verses.at(v) << percent;
        }
    }
}

// Reached with Alt+Right from the verse before, scrolled to its end: the verse starts at its
// top, and every line of both labels lies within the page, with no scroll bar across it.
void TestTextSize::largeTextReads()
{
    QFETCH(QString, previous);
    QFETCH(QString, verse);
    QFETCH(int, percent);

    press(QKeySequence(QStringLiteral("Ctrl+-")), 2);
    press(QKeySequence(QStringLiteral("Ctrl++")), TextZoom::steps().indexOf(percent));
    QVERIFY(clickVerse(m_View, previous));
    settle();
    m_Page->verticalScrollBar()->setValue(m_Page->verticalScrollBar()->maximum());

    press(QKeySequence(QStringLiteral("Alt+Right")));
    settle();
    QCOMPARE(shownText(m_View.name), verse);
    QCOMPARE(m_Page->verticalScrollBar()->value(), 0);
    QVERIFY(!m_Page->horizontalScrollBar()->isVisible());
    QWidget *contents = m_Page->widget();
    QCOMPARE(contents->width(), m_Page->viewport()->width());
    for (QLabel *label : {m_View.name, m_View.text}) {
        // The widest unbreakable part of the text, which no wrapping can narrow.
        QVERIFY2(label->minimumSizeHint().width() <= label->width(),
                 qPrintable(QStringLiteral("%1: %2 px in %3")
                                .arg(label->objectName())
                                .arg(label->minimumSizeHint().width())
                                .arg(label->width())));
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
    }
}

void TestTextSize::referenceBreaksBetweenWords_data()
{
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("percent");

    // The longest book names, and a long one beside a short word.
    const QList<QPair<QString, QString>> verses = {{"Galatians 5:21", "Galatians 5:22"},
                                                   {"1 Thessalonians 4:15", "1 Thessalonians 4:16"},
                                                   {"2 Thessalonians 3:17", "2 Thessalonians 3:18"},
                                                   {"Song of Solomon 8:13", "Song of Solomon 8:14"},
                                                   {"Ecclesiastes 12:13", "Ecclesiastes 12:14"},
                                                   {"Lamentations 5:21", "Lamentations 5:22"}};
    for (const auto &verse : verses) {
        for (int percent : {100, 200, 250, 300})
            QTest::addRow("%s at %d%%", qPrintable(verse.second), percent)
                << verse.first << verse.second << percent;
    }
}

// At every size the reference keeps its words whole, lines ending only between them, and is as
// large as that allows up to the size asked for; the verse below has the size asked for.
void TestTextSize::referenceBreaksBetweenWords()
{
    QFETCH(QString, previous);
    QFETCH(QString, reference);
    QFETCH(int, percent);

    press(QKeySequence(QStringLiteral("Ctrl+-")), 2);
    press(QKeySequence(QStringLiteral("Ctrl++")), TextZoom::steps().indexOf(percent));
    QVERIFY(clickVerse(m_View, previous));
    settle();
    press(QKeySequence(QStringLiteral("Alt+Right")));
    settle();

    QLabel *name = m_View.name;
    QTextDocument drawn;
    drawn.setDocumentMargin(0);
    drawn.setDefaultFont(name->font());
    if (name->textFormat() == Qt::RichText)
        drawn.setHtml(name->text());
    else
        drawn.setPlainText(name->text());
    QCOMPARE(drawn.toPlainText(), reference);
    drawn.setTextWidth(name->contentsRect().width() - 2 * name->margin());
    QTextLayout *layout = drawn.firstBlock().layout();
    for (int i = 1; i < layout->lineCount(); ++i) {
        const int start = layout->lineAt(i).textStart();
        QVERIFY2(reference.at(start - 1).isSpace(),
                 qPrintable(reference.left(start) + QLatin1String(" / ") + reference.mid(start)));
    }
    // The widest line fits, and a line of the size asked for would not.
    qreal widest = 0;
    for (int i = 0; i < layout->lineCount(); ++i)
        widest = qMax(widest, layout->lineAt(i).naturalTextWidth());
    QVERIFY(widest <= drawn.textWidth());
    QCOMPARE(pixelSize(m_View.text), qRound(16 * percent / 100.0));
    QCOMPARE(pixelSize(name), qRound(24 * percent / 100.0));
    // Drawn smaller exactly where a word would not fit at the size asked for, and then as large
    // as lets every word fit.
    const auto longestWord = [&reference](QFont p_Font, int p_PixelSize) {
        p_Font.setPixelSize(p_PixelSize);
        const QFontMetricsF metrics(p_Font);
        qreal longest = 0;
        for (const QString &word : reference.split(QLatin1Char(' ')))
            longest = qMax(longest, metrics.horizontalAdvance(word));
        return longest;
    };
    const int asked = pixelSize(name);
    const int shown =
        QFontInfo(drawn.firstBlock().begin().fragment().charFormat().font()).pixelSize();
    // Measured as the page measures, leaving room for a scroll bar that may yet come.
    QScrollBar *bar = m_Page->verticalScrollBar();
    const qreal line = drawn.textWidth() - (bar->isVisible() ? 0 : bar->sizeHint().width());
    const bool smaller = shown < asked;
    const bool overwide = longestWord(name->font(), asked) > line;
    QCOMPARE(smaller, overwide);
    if (smaller)
        QVERIFY(longestWord(name->font(), shown + 2) > line);
}

void TestTextSize::keysScrollThePage_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected"); // "down a line", "down a page", "end", "top"

    QTest::newRow("Down") << "Down"
                          << "down a line";
    QTest::newRow("Up after End") << "End, Up"
                                  << "up a line from the end";
    QTest::newRow("Shift+PageDown") << "Shift+PgDown"
                                    << "down a page";
    QTest::newRow("Shift+PageUp after End") << "End, Shift+PgUp"
                                            << "up a page from the end";
    QTest::newRow("End") << "End"
                         << "end";
    QTest::newRow("Home after End") << "End, Home"
                                    << "top";
}

// Reached with Tab, the page scrolls by its keys and leaves the verse where it is.
void TestTextSize::keysScrollThePage()
{
    QFETCH(QString, keys);
    QFETCH(QString, expected);

    press(QKeySequence(QStringLiteral("Ctrl++")), 7);
    QVERIFY(clickVerse(m_View, QStringLiteral("Esther 8:9")));
    settle();
    QScrollBar *bar = m_Page->verticalScrollBar();
    QVERIFY(bar->maximum() > bar->pageStep());
    bar->setValue(0);

    m_View.found->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_Page);

    const QStringList sequence = keys.split(QStringLiteral(", "));
    for (const QString &key : sequence)
        QTest::keySequence(m_Page, QKeySequence(key));
    const QMap<QString, int> values = {
        {QStringLiteral("down a line"), bar->singleStep()},
        {QStringLiteral("up a line from the end"), bar->maximum() - bar->singleStep()},
        {QStringLiteral("down a page"), bar->pageStep()},
        {QStringLiteral("up a page from the end"), bar->maximum() - bar->pageStep()},
        {QStringLiteral("end"), bar->maximum()},
        {QStringLiteral("top"), 0}};
    QCOMPARE(bar->value(), values.value(expected));
    QCOMPARE(m_View.name->text(), QStringLiteral("Esther 8:9"));
}

QTEST_MAIN(TestTextSize)
#include "tst_textsize.moc"

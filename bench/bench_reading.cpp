// Reading benchmark: the cost of the arrow buttons and of choosing a book on the shipped text. A
// book chosen in the list is listed by the window's book fill (items built detached, inserted at
// once), timed against the straightforward fill that appends every item to the tree as it is
// created; the arrows list a book themselves, so for them both columns time the same path. Times
// are the synchronous work of one click() on the button, with the window shown on the offscreen
// platform; painting is not included.

#include "bibleelement.h"
#include "mainwindow.h"
#include "median.h"
#include "scripturedocument.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const int presses = 25;
const int walks = 3;

double medianMs(const QVector<qint64> &p_Nanoseconds)
{
    return median(std::vector<double>(p_Nanoseconds.begin(), p_Nanoseconds.end())) / 1e6;
}

qint64 timed(const std::function<void()> &p_Work)
{
    QElapsedTimer timer;
    timer.start();
    p_Work();
    return timer.nsecsElapsed();
}

class Bench
{
public:
    Bench()
    {
        ScriptureDocument::parse(ScriptureDocument::load(QStringLiteral(":/data/bible.dat")),
                                 &m_TreeOwner, m_Tree);
        for (BibleElement *book : qAsConst(m_Tree)) {
            for (BibleElement *chapter : book->elements())
                m_VerseCount += chapter->elements().size();
        }
        m_Books = m_Window.findChild<QListWidget *>(QStringLiteral("book_box"));
        m_Contents = m_Window.findChild<QTreeWidget *>(QStringLiteral("contents_list"));
        m_Name = m_Window.findChild<QLabel *>(QStringLiteral("name_edit"));
        m_Prev = m_Window.findChild<QPushButton *>(QStringLiteral("prev_button"));
        m_Next = m_Window.findChild<QPushButton *>(QStringLiteral("next_button"));
        m_Window.show();
        QCoreApplication::processEvents();
    }

    int verseCount() const { return m_VerseCount; }

    // Swaps the window's own fill for the baseline one, or back.
    void useBaseline(bool p_Baseline)
    {
        if (p_Baseline == m_Baseline)
            return;
        m_Baseline = p_Baseline;
        if (p_Baseline) {
            QObject::disconnect(m_Books, SIGNAL(currentRowChanged(int)), &m_Window,
                                SLOT(fillBookContent(int)));
            m_BaselineConnection = QObject::connect(m_Books, &QListWidget::currentRowChanged,
                                                    [this](int p_Row) { baselineFill(p_Row); });
        } else {
            QObject::disconnect(m_BaselineConnection);
            QObject::connect(m_Books, SIGNAL(currentRowChanged(int)), &m_Window,
                             SLOT(fillBookContent(int)));
        }
    }

    // The reading position as a reader would leave it; -1 means the last chapter or verse.
    void place(const QString &p_Book, int p_Chapter, int p_Verse)
    {
        const int row = m_Books->row(m_Books->findItems(p_Book, Qt::MatchExactly).value(0));
        if (m_Books->currentRow() == row) {
            // Leave and come back, so that every run starts from a fresh fill.
            m_Books->setCurrentRow(row == 0 ? 1 : 0);
        }
        m_Books->setCurrentRow(row);
        const int chapters = m_Contents->topLevelItemCount();
        QTreeWidgetItem *chapter =
            m_Contents->topLevelItem(p_Chapter < 0 ? chapters - 1 : p_Chapter);
        const int verses = chapter->childCount();
        m_Contents->setCurrentItem(chapter->child(p_Verse < 0 ? verses - 1 : p_Verse));
        QCoreApplication::processEvents();
    }

    // One press, timed; warns when it does not land where it should.
    qint64 press(QPushButton *p_Button, const QString &p_Expected, bool p_SelectLast = false)
    {
        m_BaselineSelectLast = p_SelectLast;
        const qint64 ns = timed([p_Button] { p_Button->click(); });
        if (m_Name->text() != p_Expected)
            std::fprintf(stderr, "expected %s, shown %s\n", qPrintable(p_Expected),
                         qPrintable(m_Name->text()));
        QCoreApplication::processEvents();
        return ns;
    }

    // A book chosen in the list, timed: the fill the stepping keys no longer pass through.
    qint64 choose(const QString &p_Book, const QString &p_Expected)
    {
        const int row = m_Books->row(m_Books->findItems(p_Book, Qt::MatchExactly).value(0));
        const qint64 ns = timed([this, row] { m_Books->setCurrentRow(row); });
        if (m_Name->text() != p_Expected)
            std::fprintf(stderr, "expected %s, shown %s\n", qPrintable(p_Expected),
                         qPrintable(m_Name->text()));
        QCoreApplication::processEvents();
        return ns;
    }

    QPushButton *prev() const { return m_Prev; }
    QPushButton *next() const { return m_Next; }
    QLabel *name() const { return m_Name; }

    void setShown(bool p_Shown)
    {
        m_Window.setVisible(p_Shown);
        QCoreApplication::processEvents();
    }

private:
    // The straightforward fill: every item goes into the tree the moment it is created.
    void baselineFill(int p_Row)
    {
        m_Contents->clear();
        if (p_Row < 0 || p_Row >= m_Tree.size() || m_Tree.at(p_Row)->elements().isEmpty())
            return;
        QList<QTreeWidgetItem *> chapterItems;
        for (BibleElement *chapter : m_Tree.at(p_Row)->elements()) {
            auto *chapterItem = new QTreeWidgetItem(m_Contents, QStringList(chapter->name()));
            chapterItems.append(chapterItem);
            for (BibleElement *verse : chapter->elements()) {
                auto *item = new QTreeWidgetItem(chapterItem, QStringList(verse->name()));
                item->setData(0, Qt::UserRole, QVariant::fromValue(verse));
            }
        }
        QTreeWidgetItem *chapterItem =
            m_BaselineSelectLast ? chapterItems.last() : chapterItems.first();
        QTreeWidgetItem *verseItem = nullptr;
        if (chapterItem->childCount() > 0)
            verseItem =
                chapterItem->child(m_BaselineSelectLast ? chapterItem->childCount() - 1 : 0);
        m_BaselineSelectLast = false;
        if (verseItem)
            m_Contents->setCurrentItem(verseItem, 0);
        else
            m_Contents->setCurrentIndex(QModelIndex());
    }

    MainWindow m_Window;
    QObject m_TreeOwner;
    QList<BibleElement *> m_Tree;
    int m_VerseCount = 0;
    QListWidget *m_Books = nullptr;
    QTreeWidget *m_Contents = nullptr;
    QLabel *m_Name = nullptr;
    QPushButton *m_Prev = nullptr;
    QPushButton *m_Next = nullptr;
    bool m_Baseline = false;
    bool m_BaselineSelectLast = false;
    QMetaObject::Connection m_BaselineConnection;
};

struct Row
{
    const char *what;
    QVector<qint64> window;
    QVector<qint64> baseline;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench bench;

    Row inChapter{"Next inside a chapter (Psalm 119:1 to 119:176)", {}, {}};
    Row intoPsalm{"Next Job 42:17 -> Psalm 1:1 (book change)", {}, {}};
    Row backIntoPsalm{"Prev Proverbs 1:1 -> Psalm 150:6 (book change)", {}, {}};
    Row chosen{"Psalm chosen in the book list, from Job", {}, {}};
    Row walk{"Next through every verse, back to Genesis 1:1", {}, {}};
    Row hiddenWalk{"the same walk, window hidden", {}, {}};

    // The two fills alternate within each round, so that drift of the machine hits both alike.
    for (int round = 0; round < presses; ++round) {
        for (bool baseline : {false, true}) {
            bench.useBaseline(baseline);
            QVector<qint64> &inChapterTimes = baseline ? inChapter.baseline : inChapter.window;
            bench.place(QStringLiteral("Psalm"), 118, 0);
            for (int verse = 2; verse <= 176; ++verse)
                inChapterTimes << bench.press(bench.next(),
                                              QStringLiteral("Psalm 119:%1").arg(verse));

            bench.place(QStringLiteral("Job"), -1, -1);
            (baseline ? intoPsalm.baseline : intoPsalm.window)
                << bench.press(bench.next(), QStringLiteral("Psalm 1:1"));

            bench.place(QStringLiteral("Proverbs"), 0, 0);
            (baseline ? backIntoPsalm.baseline : backIntoPsalm.window)
                << bench.press(bench.prev(), QStringLiteral("Psalm 150:6"), true);

            bench.place(QStringLiteral("Job"), 0, 0);
            (baseline ? chosen.baseline : chosen.window)
                << bench.choose(QStringLiteral("Psalm"), QStringLiteral("Psalm 1:1"));
        }
    }
    // A shown window spends most of a press on repaint bookkeeping; the hidden walk shows what
    // the stepping and the fills cost on their own.
    for (bool shown : {true, false}) {
        bench.setShown(shown);
        Row &row = shown ? walk : hiddenWalk;
        for (int round = 0; round < walks; ++round) {
            for (bool baseline : {false, true}) {
                bench.useBaseline(baseline);
                bench.place(QStringLiteral("Genesis"), 0, 0);
                const int count = bench.verseCount();
                QPushButton *next = bench.next();
                (baseline ? row.baseline : row.window) << timed([next, count] {
                    for (int i = 0; i < count; ++i)
                        next->click();
                });
                if (bench.name()->text() != QLatin1String("Genesis 1:1"))
                    std::fprintf(stderr, "walk ended at %s\n", qPrintable(bench.name()->text()));
            }
        }
    }
    bench.useBaseline(false);

    std::printf("Reading, %d verses; window shown (offscreen) unless said; medians of %d runs per "
                "case (walks: %d)\n\n",
                bench.verseCount(), presses, walks);
    std::printf("| %-50s | %14s | %14s | %8s |\n", "case", "window (ms)", "baseline (ms)", "ratio");
    std::printf("|%s|%s|%s|%s|\n", QByteArray(52, '-').constData(), QByteArray(16, '-').constData(),
                QByteArray(16, '-').constData(), QByteArray(10, '-').constData());
    for (const Row *row : {&inChapter, &intoPsalm, &backIntoPsalm, &chosen, &walk, &hiddenWalk}) {
        const double window = medianMs(row->window);
        const double baseline = medianMs(row->baseline);
        std::printf("| %-50s | %14.3f | %14.3f | %7.2fx |\n", row->what, window, baseline,
                    baseline / window);
    }
    return 0;
}

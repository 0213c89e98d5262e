// The whole search slot on the shipped text: the window's findWord (TextSearch, groups built
// detached and inserted at once) against the slot as one would first write it (a QRegExp tried
// on every verse, every book and chapter item created in the tree and deleted again when it got
// no hit), and, for the empty text that lists every verse, against the bare cost of creating the
// same items and inserting them into an empty tree.
//
//     bench_findword [RUNS] [--hidden]
//
// Times are medians over RUNS (21 by default) of the synchronous work of one call of the slot,
// with the window shown on the offscreen platform (hidden with --hidden); pending events are
// processed between runs and are not timed, so painting is not included. The ways compared run
// in turns, round after round. In the table of expressions every run starts from an empty
// result; a baseline that takes longer than a second is run once only, and marked so. For the
// empty text every run starts from a full result, cleared first for the runs from an empty tree;
// "bare" builds the same items as plain QTreeWidgetItems from names read beforehand, and again
// with the window's own item class, which reads name and element from the element itself.

#include "bibleelement.h"
#include "elementitem.h"
#include "mainwindow.h"
#include "median.h"
#include "scripturedocument.h"
#include "textsearch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegExp>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// One way of doing something, timed in rounds with the others so that the machine's drift and
// the allocator's state weigh on all alike.
struct Variant
{
    const char *name;
    std::function<void()> setup; // untimed, before each run
    std::function<void()> work;
    std::vector<double> times = {};

    double median() const { return ::median(times); }
};

// Small blocks freed by a setup wait in the allocator's fast bins until some large request
// merges them all; one large request here pays for that before the timer starts, so that no run
// is charged for its setup's frees.
void settleAllocator()
{
    void *volatile block = std::malloc(64 * 1024);
    std::free(block);
}

double runOnce(Variant &p_Variant)
{
    p_Variant.setup();
    QCoreApplication::processEvents();
    settleAllocator();
    QElapsedTimer timer;
    timer.start();
    p_Variant.work();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    QCoreApplication::processEvents();
    p_Variant.times.push_back(ms);
    return ms;
}

void race(int p_Runs, std::vector<Variant *> p_Variants)
{
    for (int i = 0; i < p_Runs; ++i) {
        for (Variant *variant : p_Variants)
            runOnce(*variant);
    }
}

// The slot as one would first write it.
void straightforwardFindWord(QTreeWidget *p_Tree, const QList<BibleElement *> &p_Books,
                             const QString &p_Word)
{
    p_Tree->clear();
    const QRegExp expression(p_Word, Qt::CaseInsensitive, QRegExp::RegExp);
    for (BibleElement *book : p_Books) {
        auto *bookItem = new QTreeWidgetItem(p_Tree, QStringList(book->name()));
        for (BibleElement *chapter : book->elements()) {
            auto *chapterItem = new QTreeWidgetItem(bookItem, QStringList(chapter->name()));
            for (BibleElement *verse : chapter->elements()) {
                if (verse->text(0).indexOf(expression) != -1) {
                    auto *item = new QTreeWidgetItem(chapterItem, QStringList(verse->name()));
                    item->setData(0, Qt::UserRole, QVariant::fromValue(verse));
                }
            }
            if (chapterItem->childCount() == 0)
                delete chapterItem;
        }
        if (bookItem->childCount() == 0)
            delete bookItem;
    }
}

// Every book, chapter and verse item of the empty text's result, built detached, with the
// names read beforehand.
struct Names
{
    struct Chapter
    {
        QString name;
        QVector<QString> verseNames;
        QVector<BibleElement *> verses;
    };
    struct Book
    {
        QString name;
        QVector<Chapter> chapters;
    };
    QVector<Book> books;
};

QList<QTreeWidgetItem *> buildItems(const Names &p_Names, bool p_WithData)
{
    QList<QTreeWidgetItem *> bookItems;
    for (const Names::Book &book : p_Names.books) {
        auto *bookItem = new QTreeWidgetItem(QStringList(book.name));
        for (const Names::Chapter &chapter : book.chapters) {
            auto *chapterItem = new QTreeWidgetItem(bookItem, QStringList(chapter.name));
            for (int v = 0; v < chapter.verses.size(); ++v) {
                auto *item = new QTreeWidgetItem(chapterItem, QStringList(chapter.verseNames[v]));
                if (p_WithData)
                    item->setData(0, Qt::UserRole, QVariant::fromValue(chapter.verses[v]));
            }
        }
        bookItems.append(bookItem);
    }
    return bookItems;
}

// The same result made of the window's own item class, straight from the elements.
QList<QTreeWidgetItem *> buildElementItems(const QList<BibleElement *> &p_Books)
{
    QList<QTreeWidgetItem *> bookItems;
    for (BibleElement *book : p_Books) {
        auto *bookItem = new ElementItem(book, ElementItem::NameOnly);
        for (BibleElement *chapter : book->elements()) {
            auto *chapterItem = new ElementItem(chapter, ElementItem::NameOnly);
            for (BibleElement *verse : chapter->elements())
                chapterItem->addChild(new ElementItem(verse, ElementItem::NameAndElement));
            bookItem->addChild(chapterItem);
        }
        bookItems.append(bookItem);
    }
    return bookItems;
}

QStringList outline(QTreeWidget *p_Tree)
{
    QStringList lines;
    for (QTreeWidgetItemIterator it(p_Tree); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
            ++depth;
        lines << QString(depth, QLatin1Char(' ')) + (*it)->text(0);
    }
    return lines;
}

int itemCount(QTreeWidget *p_Tree)
{
    int count = 0;
    for (QTreeWidgetItemIterator it(p_Tree); *it; ++it)
        ++count;
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 21;
    bool hidden = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--hidden") == 0)
            hidden = true;
        else
            runs = std::max(1, std::atoi(argv[i]));
    }

    MainWindow window;
    auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("found_tree"));
    if (!tree) {
        std::fprintf(stderr, "no found_tree\n");
        return 1;
    }
    if (!hidden)
        window.show();
    QCoreApplication::processEvents();

    // The same document read on its own, for the baseline and the bare items.
    QObject owner;
    QList<BibleElement *> books;
    ScriptureDocument::parse(ScriptureDocument::load(QStringLiteral(":/data/bible.dat")), &owner,
                             books);
    Names names;
    QStringList texts;
    for (BibleElement *book : qAsConst(books)) {
        Names::Book bookNames{book->name(), {}};
        for (BibleElement *chapter : book->elements()) {
            Names::Chapter chapterNames{chapter->name(), {}, {}};
            for (BibleElement *verse : chapter->elements()) {
                chapterNames.verseNames.append(verse->name());
                chapterNames.verses.append(verse);
                texts.append(verse->text(0));
            }
            bookNames.chapters.append(chapterNames);
        }
        names.books.append(bookNames);
    }

    auto findWord = [&](const QString &p_Word) {
        QMetaObject::invokeMethod(&window, "findWord", Qt::DirectConnection,
                                  Q_ARG(QString, p_Word));
    };
    auto clearTree = [&] { tree->clear(); };

    std::printf("%d verses, %d runs, window %s\n\n", int(texts.size()), runs,
                hidden ? "hidden" : "shown (offscreen)");

    const QStringList patterns = {"love",
                                  "Jesus",
                                  "lovingkindness",
                                  "lo",
                                  ".",
                                  "",
                                  "^And",
                                  "[0-9]",
                                  "\\bgod\\b",
                                  "(\\w+) \\1",
                                  "(.*)*x",
                                  "e.*e.*e.*e.*e.*z",
                                  "the(?!e)",
                                  "(?=\\w*z)\\w+",
                                  "\\b(\\w+)\\b.*\\b\\1\\b",
                                  "(\\w)\\1",
                                  "\\w{1000}",
                                  "(\\w+ ){30}"};
    std::printf("From an empty result (median ms):\n");
    std::printf("%-24s %7s %12s %16s %8s\n", "expression", "items", "findWord", "straightforward",
                "speed-up");
    for (const QString &pattern : patterns) {
        Variant ours{"findWord", clearTree, [&] { findWord(pattern); }};
        Variant baseline{"straightforward", clearTree,
                         [&] { straightforwardFindWord(tree, books, pattern); }};
        runOnce(ours);
        const QStringList ourTree = outline(tree);
        const bool once = runOnce(baseline) > 1000;
        const QStringList baselineTree = outline(tree);
        if (once) {
            race(runs - 1, {&ours});
        } else {
            ours.times.clear();
            baseline.times.clear();
            race(runs, {&ours, &baseline});
        }
        std::printf("%-24s %7d %12.3f %16.3f %8.2f  %s%s\n", qPrintable(pattern),
                    int(ourTree.size()), ours.median(), baseline.median(),
                    baseline.median() / ours.median(), once ? "(baseline: one run) " : "",
                    ourTree == baselineTree ? "" : "DIFFERENT TREE");
    }

    // The empty text: the largest result, against the bare cost of the same items.
    const QString empty;
    QList<QTreeWidgetItem *> detached;
    auto drop = [&] {
        qDeleteAll(detached);
        detached.clear();
    };
    // Every run starts from the same history: a full result built and, for the runs from an
    // empty tree, cleared again.
    auto fromEmpty = [&] {
        drop();
        findWord(empty);
        clearTree();
    };
    auto fromFull = [&] {
        drop();
        findWord(empty);
    };
    auto withDetached = [&] {
        fromEmpty();
        detached = buildItems(names, true);
    };
    TextSearch search;
    search.setTexts(texts);

    Variant ourEmpty{"findWord from an empty tree", fromEmpty, [&] { findWord(empty); }};
    Variant ourFull{"findWord from a full tree", fromFull, [&] { findWord(empty); }};
    Variant baselineEmpty{"straightforward from an empty tree", fromEmpty,
                          [&] { straightforwardFindWord(tree, books, empty); }};
    Variant baselineFull{"straightforward from a full tree", fromFull,
                         [&] { straightforwardFindWord(tree, books, empty); }};
    Variant bare{"bare: create detached + addTopLevelItems", fromEmpty,
                 [&] { tree->addTopLevelItems(buildItems(names, true)); }};
    Variant bareSame{"bare, the window's own item class", fromEmpty,
                     [&] { tree->addTopLevelItems(buildElementItems(books)); }};
    Variant bareSameFull{"bare, own item class, after clear()", fromFull, [&] {
                             tree->clear();
                             tree->addTopLevelItems(buildElementItems(books));
                         }};
    Variant bareFull{"bare after clear() of a full tree", fromFull, [&] {
                         tree->clear();
                         tree->addTopLevelItems(buildItems(names, true));
                     }};
    Variant create{"create detached, with UserRole data", fromEmpty,
                   [&] { detached = buildItems(names, true); }};
    Variant createBare{"create detached, without data", fromEmpty,
                       [&] { detached = buildItems(names, false); }};
    Variant insert{"addTopLevelItems of detached items", withDetached, [&] {
                       tree->addTopLevelItems(detached);
                       detached.clear();
                   }};
    Variant deleteDetached{"delete the detached items", withDetached, drop};
    Variant clearFull{"clear() of a full tree", fromFull, clearTree};
    Variant find{"TextSearch::find(\"\")", fromEmpty, [&] { search.find(empty); }};
    race(runs, {&ourEmpty, &ourFull, &baselineEmpty, &baselineFull, &bare, &bareFull, &bareSame,
                &bareSameFull, &create, &createBare, &insert, &deleteDetached, &clearFull, &find});
    fromFull();
    const int items = itemCount(tree);

    std::printf("\nThe empty text, %d items (median ms):\n", items);
    for (const Variant *variant : {&ourEmpty, &ourFull, &baselineEmpty, &baselineFull, &bare,
                                   &bareFull, &bareSame, &bareSameFull})
        std::printf("  %-42s %9.3f\n", variant->name, variant->median());
    std::printf("  %-42s %9.2f\n", "ratio findWord / bare, from an empty tree",
                ourEmpty.median() / bare.median());
    std::printf("  %-42s %9.2f\n", "ratio findWord / bare, from a full tree",
                ourFull.median() / bare.median());
    std::printf("  %-42s %9.2f\n", "ratio findWord / bare, both from full",
                ourFull.median() / bareFull.median());
    std::printf("  %-42s %9.2f\n", "ratio to the own item class, from empty",
                ourEmpty.median() / bareSame.median());
    std::printf("  %-42s %9.2f\n", "ratio to the own item class, from full",
                ourFull.median() / bareSameFull.median());
    std::printf("\n  parts:\n");
    for (const Variant *variant :
         {&create, &createBare, &insert, &deleteDetached, &clearFull, &find})
        std::printf("  %-42s %9.3f\n", variant->name, variant->median());
    drop();
    return 0;
}

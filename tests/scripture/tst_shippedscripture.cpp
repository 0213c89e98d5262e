// The main window as it starts, with the scripture compiled into the program: the element tree
// it builds, the book list it fills, and the end of both with the window.

#include "bibleelement.h"
#include "mainwindow.h"
#include "scripturedocument.h"
#include "scriptureimage.h"
#include "scripturetree.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// The books of the window, found from its elements: each is a direct child of the window, in
// creation order, and the books are those that no other element lists.
QList<BibleElement *> booksOf(MainWindow &p_Window)
{
    // The list mixes books, chapters and verses, since the window is the direct parent of them
    // all.
    const QList<BibleElement *> all =
        p_Window.findChildren<BibleElement *>(QString(), Qt::FindDirectChildrenOnly);
    // Filled completely before any element is judged, so the result does not depend on whether a
    // parent comes before its children.
    QSet<BibleElement *> listed;
    for (BibleElement *element : all) {
        for (BibleElement *child : element->elements())
            listed.insert(child);
    }
    QList<BibleElement *> books;
    for (BibleElement *element : all) {
        if (!listed.contains(element))
            books.append(element);
    }
    return books;
}

} // namespace

// Compares the window with lists that initTestCase reads from the resource without
// ScriptureDocument, so a mistake in the program's own reader cannot hide in both sides. Most
// slots share m_Window and only look at it; the slot that destroys a window makes its own.
class TestShippedScripture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void treeMatchesDocument();
    void imageMatchesReading();
    void firstBookShown();
    void labels();
    void windowDestroysEveryElementOnce();
    void cleanupTestCase();

private:
    // Labels and texts of the document, read with a plain reader from the packed resource.
    QStringList m_BookNames;
    // Full labels such as "Genesis 1", and for verses "Genesis 1:1", built the way the elements
    // are expected to be named.
    QStringList m_ChapterLabels;
    QStringList m_VerseLabels;
    // Runs parallel to m_VerseLabels: the same position means the same verse.
    QStringList m_VerseTexts;
    std::unique_ptr<MainWindow> m_Window;
};

void TestShippedScripture::initTestCase()
{
    QFile file(QStringLiteral(":/data/bible.dat"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // qUncompress returns an empty array for data it cannot unpack, which the checks after the
    // loop then catch.
    QXmlStreamReader reader(qUncompress(file.readAll()));
    QString book;
    QString chapter;
    while (!reader.atEnd()) {
        // Everything needed is in attributes of start tags, so end tags and white space are passed
        // over.
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("BOOK")) {
            // Kept until the next BOOK, because the labels of the chapters inside it begin with
            // this name.
            book = attributes.value(QLatin1String("NAME")).toString();
            m_BookNames.append(book);
        } else if (reader.name() == QLatin1String("CHAPTER")) {
            chapter = book + QLatin1Char(' ') + attributes.value(QLatin1String("NUMBER"));
            m_ChapterLabels.append(chapter);
        } else if (reader.name() == QLatin1String("VERSE")) {
            m_VerseLabels.append(chapter + QLatin1Char(':') +
                                 attributes.value(QLatin1String("NUMBER")));
            m_VerseTexts.append(attributes.value(QLatin1String("TEXT")).toString());
        }
    }
    // The loop also ends on a parse error, so reaching its end does not prove the document was
    // read whole.
    QVERIFY(!reader.hasError());
    // Without this, empty lists on both sides would compare as equal.
    QVERIFY(!m_VerseLabels.isEmpty());

    m_Window = std::make_unique<MainWindow>();
}

// Books, chapters and verses in document order, each verse with its text; the book list shows
// the books in the same order.
void TestShippedScripture::treeMatchesDocument()
{
    const QList<BibleElement *> books = booksOf(*m_Window);
    QStringList bookNames;
    QStringList chapterLabels;
    QStringList verseLabels;
    QStringList verseTexts;
    for (BibleElement *book : books) {
        bookNames.append(book->name());
        for (BibleElement *chapter : book->elements()) {
            chapterLabels.append(chapter->name());
            for (BibleElement *verse : chapter->elements()) {
                verseLabels.append(verse->name());
                verseTexts.append(verse->text(0));
                // Verses are the leaves: a fourth level would go unseen by these loops.
                QVERIFY(verse->elements().isEmpty());
            }
        }
    }
    QCOMPARE(bookNames, m_BookNames);
    QCOMPARE(chapterLabels, m_ChapterLabels);
    QCOMPARE(verseLabels, m_VerseLabels);
    QCOMPARE(verseTexts, m_VerseTexts);
    // findChildren searches at every depth, so an element the loops did not reach shows up as a
    // surplus.
    QCOMPARE(m_Window->findChildren<BibleElement *>().size(),
             bookNames.size() + chapterLabels.size() + verseLabels.size());

    // Found by object name, so renaming the widget in the window means renaming it here too.
    auto *bookBox = m_Window->findChild<QListWidget *>(QStringLiteral("book_box"));
    QStringList rows;
    for (int row = 0; row < bookBox->count(); ++row)
        rows.append(bookBox->item(row)->text());
    QCOMPARE(rows, m_BookNames);
}

// The window copies the tree from the image prepared at build time; reading the data file
// itself must give exactly that tree.
void TestShippedScripture::imageMatchesReading()
{
    QFile file(QStringLiteral(":/data/bible.dat"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Still compressed; both ways of building the tree get the same bytes.
    const QByteArray packed = file.readAll();

    // Each tree has its own owner, so the two share no elements and are freed separately.
    QObject readOwner;
    QList<BibleElement *> read;
    QString why;
    QCOMPARE(
        ScriptureDocument::readPacked(packed.constData(), packed.size(), &readOwner, read, &why),
        ScriptureDocument::ReadResult::Complete);

    QObject owner;
    QList<BibleElement *> books;
    // Starts at a value other than the expected one, so Complete can only come from the call.
    ScriptureDocument::ReadResult outcome = ScriptureDocument::ReadResult::NoText;
    QString warning;
    QVERIFY(ScriptureImage::buildFromResources(packed.constData(), packed.size(), &owner, books,
                                               &outcome, &warning));
    QCOMPARE(outcome, ScriptureDocument::ReadResult::Complete);
    QCOMPARE(warning, QString());
    // The trees are different objects, so they are compared by their names, texts and order, not
    // by pointers.
    QCOMPARE(describeTree(books), describeTree(read));
    QCOMPARE(describeTree(booksOf(*m_Window)), describeTree(read));
}

void TestShippedScripture::firstBookShown()
{
    auto *bookBox = m_Window->findChild<QListWidget *>(QStringLiteral("book_box"));
    auto *contents = m_Window->findChild<QTreeWidget *>(QStringLiteral("contents_list"));
    QCOMPARE(bookBox->item(0)->text(), QStringLiteral("Genesis"));
    QCOMPARE(bookBox->currentRow(), 0);

    // The first in creation order, which the row check above ties to Genesis.
    BibleElement *genesis = booksOf(*m_Window).first();
    QCOMPARE(contents->topLevelItemCount(), genesis->elements().size());
    for (int c = 0; c < contents->topLevelItemCount(); ++c)
        QCOMPARE(contents->topLevelItem(c)->text(0), genesis->elements().at(c)->name());
    // The top rows are chapters, but the current item is a verse, so the window has already
    // selected inside the first chapter.
    QCOMPARE(contents->currentItem()->text(0), QStringLiteral("Genesis 1:1"));
    QCOMPARE(m_Window->findChild<QLabel *>(QStringLiteral("name_edit"))->text(),
             QStringLiteral("Genesis 1:1"));
    // The expected text comes from the plain reader, not from the element that the window shows.
    QCOMPARE(m_Window->findChild<QLabel *>(QStringLiteral("text_label"))->text(),
             m_VerseTexts.first());
}

void TestShippedScripture::labels()
{
    const QList<BibleElement *> books = booksOf(*m_Window);
    QCOMPARE(books.first()->elements().first()->elements().first()->name(),
             QStringLiteral("Genesis 1:1"));
    // This name contains spaces itself, so it shows that a label keeps the whole book name before
    // the chapter number.
    const auto song = std::find_if(books.cbegin(), books.cend(), [](BibleElement *p_Book) {
        return p_Book->name() == QLatin1String("Song of Solomon");
    });
    // Must come before the dereference below, since cend() points at no book.
    QVERIFY(song != books.cend());
    QCOMPARE((*song)->elements().at(1)->elements().first()->name(),
             QStringLiteral("Song of Solomon 2:1"));
}

void TestShippedScripture::windowDestroysEveryElementOnce()
{
    // A window of its own, so that m_Window stays alive whatever the order of the slots.
    auto window = std::make_unique<MainWindow>();
    const QList<BibleElement *> elements = window->findChildren<BibleElement *>();
    QCOMPARE(elements.size(), m_BookNames.size() + m_ChapterLabels.size() + m_VerseLabels.size());

    // The set holds distinct addresses and the counter holds every signal. If one element were
    // reported twice and another not at all, the counter would still match but the set would be
    // one short.
    QSet<QObject *> destroyed;
    int destructions = 0;
    for (BibleElement *element : elements) {
        // The signal comes from the QObject destructor, when the BibleElement part is already
        // gone, so the handler uses only the address.
        connect(element, &QObject::destroyed, this, [&](QObject *p_Element) {
            destroyed.insert(p_Element);
            ++destructions;
        });
    }
    // The handlers run inside this call, while the locals they capture by reference still exist.
    window.reset();
    QCOMPARE(destructions, elements.size());
    QCOMPARE(destroyed.size(), elements.size());
}

// Ends the shared window explicitly, while the application object that widgets need still exists.
void TestShippedScripture::cleanupTestCase()
{
    m_Window.reset();
}

QTEST_MAIN(TestShippedScripture)
#include "tst_shippedscripture.moc"

// Packs a scripture XML document into the program's data file layout, and unpacks such a file
// back into XML with its statistics, so that whoever prepares another translation can check it.
//
//   biblepack pack DOCUMENT.xml OUTPUT.dat
//   biblepack unpack INPUT.dat OUTPUT.xml
//   biblepack stats INPUT.dat
//   biblepack image INPUT.dat OUTPUT.image   (what reading INPUT.dat gives, for the program)

#include "bibleelement.h"
#include "scripturedocument.h"
#include "scriptureimage.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace {

// All messages share this one stream, created on first use; each ends with Qt::endl, whose flush
// sends it out at once instead of leaving it in the buffer.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// When the file cannot be opened, prints the reason and leaves p_Data as it was, so a caller only
// has to turn false into exit status 1.
bool readFile(const QString &p_Path, QByteArray &p_Data)
{
    QFile file(p_Path);
    if (!file.open(QIODevice::ReadOnly)) {
        err() << "biblepack: cannot read " << p_Path << ": " << file.errorString() << Qt::endl;
        return false;
    }
    p_Data = file.readAll();
    return true;
}

bool writeFile(const QString &p_Path, const QByteArray &p_Data)
{
    QFile file(p_Path);
    // The write is tried only after a successful open, which empties an existing file; a short
    // count or -1 is reported as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(p_Data) != p_Data.size()) {
        err() << "biblepack: cannot write " << p_Path << ": " << file.errorString() << Qt::endl;
        return false;
    }
    return true;
}

// Takes the unpacked XML, not the packed file, and returns the exit status: 0 only for a
// well-formed document with at least one book. The figures are printed either way, from whatever
// books the parser delivered.
int printStatistics(const QByteArray &p_Document)
{
    QObject owner;
    QList<BibleElement *> books;
    const bool wellFormed =
        ScriptureDocument::parse(ScriptureDocument::decode(p_Document), &owner, books);
    int chapters = 0;
    int verses = 0;
    qint64 totalLength = 0;
    // Starts at the largest int so that the first verse replaces it; without verses it keeps that
    // value, which the check before printing holds back.
    int shortest = std::numeric_limits<int>::max();
    int longest = 0;
    for (BibleElement *book : books) {
        chapters += book->elements().size();
        for (BibleElement *chapter : book->elements()) {
            for (BibleElement *verse : chapter->elements()) {
                // Counts UTF-16 units, so it does not compare directly with the document's size in
                // bytes.
                const int length = verse->text(0).size();
                ++verses;
                totalLength += length;
                shortest = std::min(shortest, length);
                longest = std::max(longest, length);
            }
        }
    }
    QTextStream out(stdout);
    out << "document bytes: " << p_Document.size() << Qt::endl
        << "well-formed: " << (wellFormed ? "yes" : "no") << Qt::endl
        << "books: " << books.size() << Qt::endl
        << "chapters: " << chapters << Qt::endl
        << "verses: " << verses << Qt::endl;
    if (verses > 0) {
        // The cast keeps the fraction: lengths 10, 20 and 25 total 55, and 55 / 3 prints as 18.3.
        out << "verse text length: shortest " << shortest << ", longest " << longest << ", mean "
            << QString::number(double(totalLength) / verses, 'f', 1) << Qt::endl;
    }
    return wellFormed && !books.isEmpty() ? 0 : 1;
}

// A file whose text UTF-8 cannot carry gets an empty image, which the program passes over and
// reads the data file itself.
int writeImage(const QByteArray &p_Packed, const QString &p_Output)
{
    QObject owner;
    QList<BibleElement *> books;
    QString why;
    const ScriptureDocument::ReadResult outcome =
        ScriptureDocument::readPacked(p_Packed.constData(), p_Packed.size(), &owner, books, &why);
    // The outcome is handed on untested: a failed read goes into the image together with its
    // reason.
    const QByteArray image = ScriptureImage::make(p_Packed, outcome, why, books);
    if (image.isEmpty())
        err() << "biblepack: the text cannot be imaged; the program will parse it" << Qt::endl;
    // An empty image is still written, as an empty file, and only a failed write gives status 1.
    return writeFile(p_Output, image) ? 0 : 1;
}

int usage()
{
    err() << "usage: biblepack pack DOCUMENT.xml OUTPUT.dat\n"
             "       biblepack unpack INPUT.dat OUTPUT.xml\n"
             "       biblepack stats INPUT.dat\n"
             "       biblepack image INPUT.dat OUTPUT.image"
          << Qt::endl;
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Drops the program's name, so the command is at 0 and the sizes tested below include it:
    // "pack" with two paths makes 3.
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.isEmpty())
        return usage();
    const QString command = arguments.at(0);
    QByteArray input;

    if (command == QLatin1String("pack") && arguments.size() == 3) {
        if (!readFile(arguments.at(1), input))
            return 1;
        return writeFile(arguments.at(2), ScriptureDocument::pack(input)) ? 0 : 1;
    }
    if (command == QLatin1String("image") && arguments.size() == 3) {
        if (!readFile(arguments.at(1), input))
            return 1;
        return writeImage(input, arguments.at(2));
    }
    if ((command == QLatin1String("unpack") && arguments.size() == 3) ||
        (command == QLatin1String("stats") && arguments.size() == 2)) {
        if (!readFile(arguments.at(1), input))
            return 1;
        const QByteArray document = ScriptureDocument::unpack(input);
        // An empty document is the sign of failure; returning here leaves an existing output file
        // untouched.
        if (document.isEmpty()) {
            err() << "biblepack: " << arguments.at(1) << " is not a valid data file" << Qt::endl;
            return 1;
        }
        // Written before it is parsed, so a malformed document can still be inspected although the
        // status is 1. For "stats" the first test fails and at(2), which does not exist then, is
        // not reached.
        if (command == QLatin1String("unpack") && !writeFile(arguments.at(2), document))
            return 1;
        return printStatistics(document);
    }
    return usage();
}

// Packs a scripture XML document into the program's data file layout, and unpacks such a file
// back into XML with its statistics, so that whoever prepares another translation can check it.
//
//   biblepack pack DOCUMENT.xml OUTPUT.dat
//   biblepack unpack INPUT.dat OUTPUT.xml
//   biblepack stats INPUT.dat

#include "bibleelement.h"
#include "scripturedocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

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
    if (!file.open(QIODevice::WriteOnly) || file.write(p_Data) != p_Data.size()) {
        err() << "biblepack: cannot write " << p_Path << ": " << file.errorString() << Qt::endl;
        return false;
    }
    return true;
}

int printStatistics(const QByteArray &p_Document)
{
    QObject owner;
    QList<BibleElement *> books;
    const bool wellFormed =
        ScriptureDocument::parse(ScriptureDocument::decode(p_Document), &owner, books);
    int chapters = 0;
    int verses = 0;
    qint64 totalLength = 0;
    int shortest = std::numeric_limits<int>::max();
    int longest = 0;
    for (BibleElement *book : books) {
        chapters += book->elements().size();
        for (BibleElement *chapter : book->elements()) {
            for (BibleElement *verse : chapter->elements()) {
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
        out << "verse text length: shortest " << shortest << ", longest " << longest << ", mean "
            << QString::number(double(totalLength) / verses, 'f', 1) << Qt::endl;
    }
    return wellFormed && !books.isEmpty() ? 0 : 1;
}

int usage()
{
    err() << "usage: biblepack pack DOCUMENT.xml OUTPUT.dat\n"
             "       biblepack unpack INPUT.dat OUTPUT.xml\n"
             "       biblepack stats INPUT.dat"
          << Qt::endl;
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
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
    if ((command == QLatin1String("unpack") && arguments.size() == 3) ||
        (command == QLatin1String("stats") && arguments.size() == 2)) {
        if (!readFile(arguments.at(1), input))
            return 1;
        const QByteArray document = ScriptureDocument::unpack(input);
        if (document.isEmpty()) {
            err() << "biblepack: " << arguments.at(1) << " is not a valid data file" << Qt::endl;
            return 1;
        }
        if (command == QLatin1String("unpack") && !writeFile(arguments.at(2), document))
            return 1;
        return printStatistics(document);
    }
    return usage();
}

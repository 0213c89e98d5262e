// Start-up loading of the shipped scripture, stage by stage, against the straightforward way
// (qUncompress, QString from the bytes, a plain QXmlStreamReader loop over the text), and the
// main window's constructor as a whole. Prints medians of repeated runs and the peak memory of a
// fresh process that does the work once.
//
//   bench_startup [--runs N]
//   bench_startup --peak window|straightforward|application   (one run, prints VmHWM in KiB)
//   bench_startup --parse N        (N parses only, for a profiler)
//   bench_startup --image N        (N copies from the prepared image only, for a profiler)

#include "bibleelement.h"
#include "mainwindow.h"
#include "median.h"
#include "scripturedocument.h"
#include "scriptureimage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The ":/" path is served by Qt's resource system, so this stage times a read of data built into
// the program. An empty array means the file could not be opened.
QByteArray readShipped()
{
    QFile file(QStringLiteral(":/data/bible.dat"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The loop as anyone would first write it from the format description.
int parseStraightforward(const QString &p_Text, QObject *p_Owner, QList<BibleElement *> &p_Books)
{
    QXmlStreamReader xml(p_Text);
    BibleElement *book = nullptr;
    BibleElement *chapter = nullptr;
    int created = 0;
    xml.readNext();
    // atEnd() also turns true after a parse error, so malformed text ends the loop and leaves
    // whatever was built up to that point.
    while (!xml.atEnd()) {
        if (xml.isStartElement()) {
            if (xml.name() == QString("BOOK")) {
                // Elements of all three levels get p_Owner as parent, not the element above them,
                // so the tree is released with the owner while the lists hold plain pointers.
                book = new BibleElement(p_Owner);
                book->setName(xml.attributes().value(QString("NAME")).toString());
                p_Books.append(book);
                ++created;
            } else if (xml.name() == QString("CHAPTER") && book) {
                chapter = new BibleElement(p_Owner);
                // Names build on the level above: book "Genesis" with chapter number 1 gives
                // "Genesis 1", and verse number 3 in it gives "Genesis 1:3".
                chapter->setName(book->name() + " " +
                                 xml.attributes().value(QString("NUMBER")).toString());
                book->elements().append(chapter);
                ++created;
            } else if (xml.name() == QString("VERSE") && chapter) {
                auto *verse = new BibleElement(p_Owner);
                verse->setName(chapter->name() + ":" +
                               xml.attributes().value(QString("NUMBER")).toString());
                verse->addText(xml.attributes().value(QString("TEXT")).toString());
                chapter->elements().append(verse);
                ++created;
            }
        }
        xml.readNext();
    }
    return created;
}

// The tree copied from the image the build prepared for the shipped file, as start-up does.
bool fromImage(const QByteArray &p_Packed, QObject *p_Owner, QList<BibleElement *> &p_Books)
{
    // The call needs places for its outcome and warning, but callers here act at most on the
    // returned bool.
    ScriptureDocument::ReadResult outcome;
    QString warning;
    return ScriptureImage::buildFromResources(p_Packed.constData(), p_Packed.size(), p_Owner,
                                              p_Books, &outcome, &warning);
}

double medianMs(const std::vector<qint64> &p_Times)
{
    // Nanoseconds become doubles before the median is taken, so an even count averages without
    // truncation: 2000000 and 3000000 give 2.5 ms.
    return median(std::vector<double>(p_Times.begin(), p_Times.end())) / 1e6;
}

// Whatever p_Work creates and drops inside itself is timed along with its destruction. Objects
// declared outside it and captured by reference are destroyed after the clock has been read.
template <typename Work> qint64 timed(Work p_Work)
{
    QElapsedTimer timer;
    timer.start();
    p_Work();
    return timer.nsecsElapsed();
}

// A line such as "VmHWM:   51200 kB" loses its six-character tag, is trimmed and split at the
// space, leaving 51200. The result is -1 where /proc has no such file or line.
qint64 peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Runs in a process of its own, after main has built the QApplication, so each figure includes
// that base cost. The number must be the only thing printed to standard output, because peakMiB
// parses the whole output as one integer.
int peakMode(const QString &p_What)
{
    QObject owner;
    QList<BibleElement *> books;
    if (p_What == QLatin1String("window")) {
        MainWindow window;
        QTextStream(stdout) << peakKiB() << Qt::endl;
        return 0;
    }
    if (p_What == QLatin1String("straightforward")) {
        parseStraightforward(QString(qUncompress(readShipped())), &owner, books);
        QTextStream(stdout) << peakKiB() << Qt::endl;
        // Having built no books gives a failing exit code, which peakMiB turns into -1 instead of
        // passing on a figure for work that was not done.
        return books.isEmpty() ? 1 : 0;
    }
    QTextStream(stdout) << peakKiB() << Qt::endl;
    return 0;
}

// The peak of a fresh process, so that the repeated runs here do not inflate it.
double peakMiB(const QString &p_What)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), p_What});
    // Two minutes without finishing, or a non-zero exit code, yields -1.
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return -1;
    // KiB to MiB: 51200 becomes 50.0.
    return child.readAllStandardOutput().trimmed().toLongLong() / 1024.0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The platform plugin is chosen while QApplication is constructed, so this has to come first.
    // A value the caller has set is kept, and the child processes inherit the result.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();

    const int peakAt = arguments.indexOf(QStringLiteral("--peak"));
    // Answered before the scripture is loaded below; otherwise that load would raise the
    // high-water mark in every mode.
    if (peakAt > 0 && peakAt + 1 < arguments.size())
        return peakMode(arguments.at(peakAt + 1));

    // These three are prepared once and shared by the modes and stages below, so a timed stage
    // pays only for its own step.
    const QByteArray packed = readShipped();
    const QByteArray document = ScriptureDocument::unpack(packed);
    const QString text = ScriptureDocument::decode(document);
    if (document.isEmpty()) {
        QTextStream(stderr) << "bench_startup: the shipped scripture does not load" << Qt::endl;
        return 1;
    }

    const int parseAt = arguments.indexOf(QStringLiteral("--parse"));
    if (parseAt > 0 && parseAt + 1 < arguments.size()) {
        // Each pass has its own owner, whose end frees that pass's tree, so memory does not pile
        // up over N passes. A count that is not a number reads as 0 and does nothing.
        for (int i = arguments.at(parseAt + 1).toInt(); i > 0; --i) {
            QObject owner;
            QList<BibleElement *> books;
            ScriptureDocument::parseDocument(document, &owner, books);
        }
        return 0;
    }

    const int imageAt = arguments.indexOf(QStringLiteral("--image"));
    if (imageAt > 0 && imageAt + 1 < arguments.size()) {
        for (int i = arguments.at(imageAt + 1).toInt(); i > 0; --i) {
            QObject owner;
            QList<BibleElement *> books;
            fromImage(packed, &owner, books);
        }
        return 0;
    }

    int runs = 15;
    const int runsAt = arguments.indexOf(QStringLiteral("--runs"));
    // At least one run, so that every stage has a value to take the median of.
    if (runsAt > 0 && runsAt + 1 < arguments.size())
        runs = std::max(1, arguments.at(runsAt + 1).toInt());

    QObject imageOwner;
    QList<BibleElement *> imageBooks;
    // Tried once up front because the timed image stage ignores the result, and a quick refusal
    // there would pass for a quick copy.
    if (!fromImage(packed, &imageOwner, imageBooks)) {
        QTextStream(stderr) << "bench_startup: no image fits the shipped scripture" << Qt::endl;
        return 1;
    }
    // Both parsers must build the same number of elements, or the comparison means nothing.
    int ours = 0;
    int plain = 0;
    {
        QObject owner;
        QList<BibleElement *> books;
        ScriptureDocument::parseDocument(document, &owner, books);
        // Direct children are enough to count every element only because books, chapters and
        // verses all hang on the owner itself.
        ours = owner.children().size();
    }
    {
        QObject owner;
        QList<BibleElement *> books;
        plain = parseStraightforward(text, &owner, books);
    }
    if (ours != plain) {
        QTextStream(stderr) << "bench_startup: parsers disagree: " << ours << " vs " << plain
                            << " elements" << Qt::endl;
        return 1;
    }

    // Wraps a parser as a stage. p_Parse is captured by value since the parameter is gone by the
    // time the stage runs. Owner and list live outside the timed call, so tearing down the tree is
    // not measured.
    auto parseInto = [&](const std::function<void(QObject *, QList<BibleElement *> &)> &p_Parse) {
        return [&, p_Parse]() {
            QObject owner;
            QList<BibleElement *> books;
            return timed([&] { p_Parse(&owner, books); });
        };
    };

    // Every round runs every stage once, so that a change in the machine's load while the
    // benchmark runs falls on all stages alike.
    enum Stage
    {
        // The order must match the initialisers of the stages array below, since results are
        // looked up by these names. Stages stays last: it is the count that sizes the arrays.
        Read,
        Unpack,
        Uncompress,
        Parse,
        DecodeAndParsePlain,
        Image,
        Window,
        Stages
    };
    const std::function<qint64()> stages[Stages] = {
        [] { return timed([] { readShipped(); }); },
        [&] { return timed([&] { ScriptureDocument::unpack(packed); }); },
        [&] { return timed([&] { qUncompress(packed); }); },
        parseInto([&](QObject *p_Owner, QList<BibleElement *> &p_Books) {
            ScriptureDocument::parseDocument(document, p_Owner, p_Books);
        }),
        parseInto([&](QObject *p_Owner, QList<BibleElement *> &p_Books) {
            // The conversion from bytes to QString happens inside the timed call, so this stage
            // covers decoding as well as parsing, to match parseDocument, which starts from the
            // bytes.
            parseStraightforward(QString(document), p_Owner, p_Books);
        }),
        parseInto([&](QObject *p_Owner, QList<BibleElement *> &p_Books) {
            fromImage(packed, p_Owner, p_Books);
        }),
        [] {
            // The pointer is declared outside the timed call so that the window outlives it and
            // its destructor stays out of the figure.
            MainWindow *created = nullptr;
            const qint64 elapsed = timed([&] { created = new MainWindow; });
            delete created;
            return elapsed;
        },
    };
    std::vector<qint64> times[Stages];
    for (int round = 0; round < runs; ++round) {
        for (int stage = 0; stage < Stages; ++stage)
            times[stage].push_back(stages[stage]());
    }
    // From here on the array hides the function of the same name; medianMs, defined outside main,
    // still reaches it.
    double median[Stages];
    for (int stage = 0; stage < Stages; ++stage)
        median[stage] = medianMs(times[stage]);
    const double read = median[Read];
    const double unpack = median[Unpack];
    const double uncompress = median[Uncompress];
    const double parse = median[Parse];
    const double parsePlain = median[DecodeAndParsePlain];
    const double image = median[Image];
    const double window = median[Window];

    QTextStream out(stdout);
    auto line = [&](const QString &p_Stage, double p_Ours, double p_Plain) {
        out << p_Stage.leftJustified(34) << QString::number(p_Ours, 'f', 2).rightJustified(10);
        // A negative p_Plain means there is nothing to compare with, and the last column is left
        // out.
        if (p_Plain >= 0)
            out << QString::number(p_Plain, 'f', 2).rightJustified(20);
        out << Qt::endl;
    };
    out << "Start-up loading of " << packed.size() << " packed bytes, " << document.size()
        << " document bytes, " << ours << " elements; medians of " << runs << " runs" << Qt::endl
        << Qt::endl
        << QStringLiteral("stage").leftJustified(34) << QStringLiteral("ours ms").rightJustified(10)
        << QStringLiteral("straightforward ms").rightJustified(20) << Qt::endl;
    // Both ways read the file identically, so one measurement fills both columns and enters both
    // sums.
    line(QStringLiteral("read (QFile::readAll)"), read, read);
    line(QStringLiteral("unpack / qUncompress"), unpack, uncompress);
    line(QStringLiteral("parse the bytes / decode, parse"), parse, parsePlain);
    // This adds the medians of separate stages: 1, 20 and 30 ms show as 51, which need not equal
    // the median of whole loads.
    line(QStringLiteral("sum of the stages"), read + unpack + parse,
         read + uncompress + parsePlain);
    // The copy starts from bytes already read, while the column beside it is the whole
    // straightforward load, reading included.
    line(QStringLiteral("copy from the prepared image"), image, read + uncompress + parsePlain);
    line(QStringLiteral("MainWindow constructor"), window, -1);
    // The three children are started one after another while this text is written, after all
    // timing is done, so they cannot disturb the stages.
    out << Qt::endl
        << "peak memory (VmHWM) of a fresh process:" << Qt::endl
        << "  QApplication only                      "
        << QString::number(peakMiB(QStringLiteral("application")), 'f', 1) << " MiB" << Qt::endl
        << "  straightforward load, no window        "
        << QString::number(peakMiB(QStringLiteral("straightforward")), 'f', 1) << " MiB" << Qt::endl
        << "  one MainWindow                         "
        << QString::number(peakMiB(QStringLiteral("window")), 'f', 1) << " MiB" << Qt::endl;
    return 0;
}

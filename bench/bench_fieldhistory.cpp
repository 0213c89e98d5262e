// Memory of a line edit pasted into again and again, as a reader pastes into the search field
// after each Ctrl+F: with a new undo history at each entry (FieldHistory::restart, as Ctrl+F
// and Ctrl+G do) against a plain QLineEdit, which keeps every change for as long as it lives.
//   bench_fieldhistory [RUNS] [CYCLES]
// Each run is a fresh process of its own, ours and the plain one alternating; it prints the
// resident memory the cycles added, and the medians.

#include "fieldhistory.h"
#include "median.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QProcess>

#include <cstdio>
#include <unistd.h>

namespace {

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The growth over p_Cycles pastes of 3,000 characters, each over the whole text before.
double growth(bool p_Restarting, int p_Cycles)
{
    QLineEdit edit;
    QString pasted(3000, QLatin1Char('a'));
    QApplication::clipboard()->setText(pasted);
    edit.selectAll();
    edit.paste();
    const double before = residentMiB();
    for (int cycle = 0; cycle < p_Cycles; ++cycle) {
        pasted.fill(QChar('a' + cycle % 26));
        QApplication::clipboard()->setText(pasted);
        if (p_Restarting)
            FieldHistory::restart(&edit);
        edit.selectAll();
        edit.paste();
    }
    return residentMiB() - before;
}

} // namespace

int main(int p_Argc, char **p_Argv)
{
    QApplication application(p_Argc, p_Argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == QLatin1String("--one")) {
        std::printf("%.3f\n", growth(arguments.value(2) == QLatin1String("ours"),
                                     arguments.value(3).toInt()));
        return 0;
    }
    const int runs = arguments.value(1, QStringLiteral("5")).toInt();
    const int cycles = arguments.value(2, QStringLiteral("150")).toInt();
    std::vector<double> ours;
    std::vector<double> plain;
    for (int run = 0; run < runs; ++run) {
        for (const bool restarting : {true, false}) {
            QProcess one;
            one.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--one"),
                       restarting ? QStringLiteral("ours") : QStringLiteral("plain"),
                       QString::number(cycles)});
            if (!one.waitForFinished(300000) || one.exitCode() != 0)
                return 1;
            const double added = one.readAllStandardOutput().trimmed().toDouble();
            (restarting ? ours : plain).push_back(added);
            std::printf("%s: %.2f MiB\n", restarting ? "new history at each entry" : "plain",
                        added);
        }
    }
    std::printf("%d cycles of a 3,000-character paste, medians of %d runs:\n", cycles, runs);
    std::printf("  new history at each entry: %.2f MiB (%.4f MiB a cycle)\n", median(ours),
                median(ours) / cycles);
    std::printf("  plain QLineEdit:           %.2f MiB (%.4f MiB a cycle)\n", median(plain),
                median(plain) / cycles);
    return 0;
}

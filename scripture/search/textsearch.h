#ifndef TEXTSEARCH_H
#define TEXTSEARCH_H

#include "searchthreads.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <bitset>
#include <functional>
#include <string>
#include <vector>

class CompiledPattern;

// Finds the texts that a case-insensitive QRegExp pattern matches, with exactly QRegExp's
// answers but without its worst cases: what RE2 can state (see RegExpTranslator) runs there in
// linear time, and QRegExp only decides the candidates of what RE2 cannot state, and texts
// outside ASCII. Where RE2 turns out slower than QRegExp on the texts, QRegExp answers instead;
// either way the work is shared by two threads.
class TextSearch
{
public:
    // The stack a thread needs to read, compile or search the deepest pattern allowed: the
    // search's own threads (SearchThreads) have it, and so must any other thread that reads
    // such patterns.
    static constexpr unsigned ThreadStack = SearchThreads::Stack;

    // What one search answered.
    struct Outcome
    {
        enum Status
        {
            Found,     // hits holds the answer, possibly empty
            Invalid,   // QRegExp rejects the pattern; message is its error text
            Refused,   // the pattern would cost QRegExp seconds, gigabytes or the stack
            Cancelled, // the caller's flag was raised before the answer was complete
        };
        Status status = Found;
        QVector<int> hits; // ascending text indices, when Found
        QString message;   // why, when Invalid or Refused
    };

    TextSearch();
    ~TextSearch();

    // The texts in document order; replaces any previous set.
    void setTexts(const QStringList &p_Texts);

    // Ascending indices of the texts that QRegExp(p_Pattern, Qt::CaseInsensitive) finds a
    // match in; empty when the pattern is invalid, or refused (see search()).
    QVector<int> find(const QString &p_Pattern) const;

    // The same search, saying why it found nothing. A pattern is refused when QRegExp would
    // need it and would take seconds, gigabytes or the stack to compile it, or when its groups
    // nest too deep. It stops soon after *p_Cancel becomes true. After prepare(), any number of
    // threads may search at once. When given, *p_Decided rises from 0 to textCount() as the
    // texts are decided, every few dozen texts and whenever a slow text is done, so a caller
    // on another thread can show how far a long search has come.
    Outcome search(const QString &p_Pattern, const std::atomic<bool> *p_Cancel = nullptr,
                   std::atomic<int> *p_Decided = nullptr) const;
    // The same with a pattern read already, e.g. to mark the hits' matches with it too.
    Outcome search(const CompiledPattern &p_Pattern, const std::atomic<bool> *p_Cancel = nullptr,
                   std::atomic<int> *p_Decided = nullptr) const;

    // How many texts a search decides.
    int textCount() const;

    // Builds what the searches share now rather than on the first search.
    void prepare() const;

private:
    class Run;

    // What the search keeps of an ASCII text besides the text itself.
    struct Entry
    {
        int start = -1;           // in m_Lowered; -1 for a text beyond ASCII, left to QRegExp
        int length = 0;           // in characters
        std::bitset<128> present; // its characters, lower-cased
    };

    void buildIndex() const;
    // Runs p_Search where the stack suffices for p_Pattern's nesting.
    static Outcome onStack(const QString &p_Pattern, const std::function<Outcome()> &p_Search);
    Outcome searchHere(const CompiledPattern &p_Pattern, const std::atomic<bool> *p_Cancel,
                       std::atomic<int> *p_Decided) const;

    QStringList m_Texts;
    // The ASCII texts, lower-cased and laid end to end.
    mutable std::string m_Lowered;
    mutable std::vector<Entry> m_Entries;
    mutable bool m_Indexed = false;
    mutable bool m_AllAscii = true;
    mutable qint64 m_Characters = 0; // in all the texts
};

#endif // TEXTSEARCH_H

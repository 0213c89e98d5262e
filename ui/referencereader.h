#ifndef REFERENCEREADER_H
#define REFERENCEREADER_H

#include "referenceparser.h"

#include <QString>

#include <memory>

class ScriptureIndex;

// Reads typed references against the window's books, for the go-to field and for the search's
// hint. Its parser is built on the first reference read rather than at start-up, where nobody
// may type one.
class ReferenceReader
{
public:
    ReferenceReader();
    ~ReferenceReader();

    // The books read from now on.
    void setScripture(const std::shared_ptr<const ScriptureIndex> &p_Scripture);
    ReferenceParser::Result read(const QString &p_Text);
    // The verse p_Text names as its reference reads ("John 3:16"), or empty when it names none.
    QString verseNamed(const QString &p_Text);

private:
    std::shared_ptr<const ScriptureIndex> m_Scripture;
    std::unique_ptr<ReferenceParser> m_Parser;
};

#endif // REFERENCEREADER_H

#include "referencereader.h"

#include "bibleelement.h"

ReferenceReader::ReferenceReader(const QList<BibleElement *> &p_Books) : m_Books(p_Books) {}

ReferenceReader::~ReferenceReader() = default;

ReferenceParser::Result ReferenceReader::read(const QString &p_Text)
{
    if (!m_Parser)
        m_Parser = std::make_unique<ReferenceParser>(m_Books);
    return m_Parser->parse(p_Text);
}

QString ReferenceReader::verseNamed(const QString &p_Text)
{
    if (p_Text.trimmed().isEmpty())
        return QString();
    const ReferenceParser::Result reference = read(p_Text);
    if (reference.status != ReferenceParser::Result::Found)
        return QString();
    return m_Books.at(reference.book)
        ->elements()
        .at(reference.chapter)
        ->elements()
        .at(reference.verse)
        ->name();
}

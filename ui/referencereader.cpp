/*
 * Turns typed text into a parse result or a verse's name, both through one parser kept until the
 * books change.
 */
#include "referencereader.h"

#include "bibleelement.h"
#include "scriptureindex.h"

// A default index stands in, so read() has one to dereference before setScripture() is called.
ReferenceReader::ReferenceReader() : m_Scripture(std::make_shared<const ScriptureIndex>()) {}

ReferenceReader::~ReferenceReader() = default;

void ReferenceReader::setScripture(const std::shared_ptr<const ScriptureIndex> &p_Scripture)
{
    m_Scripture = p_Scripture;
    // The old parser was built from the former index; the next read() builds another from the new
    // one.
    m_Parser.reset();
}

ReferenceParser::Result ReferenceReader::read(const QString &p_Text)
{
    if (!m_Parser)
        m_Parser = std::make_unique<ReferenceParser>(*m_Scripture);
    return m_Parser->parse(p_Text);
}

QString ReferenceReader::verseNamed(const QString &p_Text)
{
    if (p_Text.trimmed().isEmpty())
        return QString();
    const ReferenceParser::Result reference = read(p_Text);
    // The ordinal is used only when the status is Found.
    BibleElement *verse = reference.status == ReferenceParser::Result::Found
                              ? m_Scripture->verse(reference.ordinal)
                              : nullptr;
    return verse ? verse->name() : QString();
}

/*
 * Holds a node's label, texts and child list; callers edit that list directly through elements().
 */
#include "bibleelement.h"

BibleElement::BibleElement(QObject *p_Parent) : QObject(p_Parent) {}

BibleElement::~BibleElement() = default;

QString BibleElement::name() const
{
    return m_Name;
}

void BibleElement::setName(const QString &p_Name)
{
    m_Name = p_Name;
}

QString BibleElement::text(const int &p_Index) const
{
    // Needs an index below the number of addText() calls so far.
    return m_Texts.at(p_Index);
}

void BibleElement::addText(QString p_Text)
{
    m_Texts.append(std::move(p_Text));
}

QList<BibleElement *> &BibleElement::elements()
{
    return m_Elements;
}

#include "elementitem.h"

#include "bibleelement.h"

// Keeps only the pointer, so the element must outlive the item's use.
ElementItem::ElementItem(BibleElement *p_Element, Payload p_Payload)
    : m_Element(p_Element), m_Payload(p_Payload)
{}

QVariant ElementItem::data(int p_Column, int p_Role) const
{
    if (p_Column == 0) {
        if (p_Role == Qt::DisplayRole || p_Role == Qt::EditRole)
            return m_Element->name();
        if (p_Role == Qt::UserRole && m_Payload == NameAndElement)
            return QVariant::fromValue(m_Element);
        // Screen readers speak a tree's current item, its description after its name: so a
        // verse made current from anywhere is heard with its words, without taking the focus.
        if (p_Role == Qt::AccessibleDescriptionRole && m_Payload == NameAndElement)
            return m_Element->text(0);
    }
    return QTreeWidgetItem::data(p_Column, p_Role);
}

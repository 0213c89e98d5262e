#ifndef ELEMENTITEM_H
#define ELEMENTITEM_H

#include <QTreeWidgetItem>

class BibleElement;

// A tree item showing a book, chapter or verse under its name; a verse item also carries its
// element under Qt::UserRole and its words as its accessible description. Both are read from the element when asked for instead of being
// stored in the item, which halves what building and freeing the large trees costs.
class ElementItem : public QTreeWidgetItem
{
public:
    enum Payload
    {
        NameOnly,
        NameAndElement
    };

    ElementItem(BibleElement *p_Element, Payload p_Payload);

    QVariant data(int p_Column, int p_Role) const override;

private:
    BibleElement *m_Element;
    Payload m_Payload;
};

#endif // ELEMENTITEM_H

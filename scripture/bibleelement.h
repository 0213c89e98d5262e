#ifndef BIBLEELEMENT_H
#define BIBLEELEMENT_H

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One node of the scripture: a book, a chapter or a verse, told apart only by where it stands.
// The tree lives in the elements() lists, which own nothing: every element is a QObject child
// of the main window, so the window frees them all at once.
class BibleElement : public QObject
{
    Q_OBJECT

public:
    explicit BibleElement(QObject *p_Parent);
    ~BibleElement() override;

    QString name() const;
    void setName(const QString &p_Name);
    QString text(const int &p_Index) const;
    void addText(QString p_Text);
    QList<BibleElement *> &elements();

private:
    QString m_Name;
    QStringList m_Texts;
    QList<BibleElement *> m_Elements;
};

#endif // BIBLEELEMENT_H

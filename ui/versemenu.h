#ifndef VERSEMENU_H
#define VERSEMENU_H

#include <QObject>
#include <QString>

class QLabel;
class QMenu;
class QWidget;
class TextZoom;

// The verse page's context menu: what the keys do there, each with its key. It copies the
// verse with its reference, or the words selected in it, goes to a reference, and changes the
// text size.
class VerseMenu : public QObject
{
    Q_OBJECT

public:
    // p_Page is watched with its widgets; p_Text is the verse whose selection may be copied.
    VerseMenu(QWidget *p_Page, QLabel *p_Text, TextZoom *p_Zoom, QObject *p_Parent);

    // The reference of the verse shown, or empty when the page shows none.
    void setReference(const QString &p_Reference);
    // The menu as it would open now, owned by the caller.
    QMenu *build(QWidget *p_Parent) const;

signals:
    void copyVerseRequested();
    void copySelectionRequested();
    void goToRequested();

protected:
    bool eventFilter(QObject *p_Watched, QEvent *p_Event) override;

private:
    QWidget *m_Page;
    QLabel *m_Text;
    TextZoom *m_Zoom;
    QString m_Reference;
};

#endif // VERSEMENU_H

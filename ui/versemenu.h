#ifndef VERSEMENU_H
#define VERSEMENU_H

#include <QObject>
#include <QString>

class QMenu;
class QWidget;
class TextZoom;
class VersePage;

// The verse page's context menu: what the keys do there, each with its key. It copies the
// verse with its reference, or the words selected in it, goes to a reference, and changes the
// text size.
class VerseMenu : public QObject
{
    Q_OBJECT

public:
    // p_Page is watched with its widgets; p_Verse is what it shows.
    VerseMenu(QWidget *p_Page, const VersePage *p_Verse, TextZoom *p_Zoom, QObject *p_Parent);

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
    const VersePage *m_Verse;
    TextZoom *m_Zoom;
};

#endif // VERSEMENU_H

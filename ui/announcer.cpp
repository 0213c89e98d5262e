#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>

namespace {

const char *const NoticeName = "announcement";

// The roles no widget of Qt's has: the announcer is a status bar, its one child a
// notification.
QAccessibleInterface *announcerInterface(const QString &p_ClassName, QObject *p_Object)
{
    if (p_ClassName == QLatin1String("Announcer"))
        return new QAccessibleWidget(static_cast<QWidget *>(p_Object), QAccessible::StatusBar);
    if (p_Object->isWidgetType() && p_Object->objectName() == QLatin1String(NoticeName) &&
        qobject_cast<Announcer *>(p_Object->parent()))
        return new QAccessibleWidget(static_cast<QWidget *>(p_Object), QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *p_Parent)
    : QWidget(p_Parent), m_Notice(new QWidget(this)), m_Quiet(new QTimer(this))
{
    // Installed once, however many windows there are.
    QAccessible::removeFactory(announcerInterface);
    QAccessible::installFactory(announcerInterface);

    setObjectName(QStringLiteral("announcer"));
    setAccessibleName(tr("Announcements"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Nothing to see: it takes no room, and the notice is only ever shown to screen readers.
    setGeometry(0, 0, 0, 0);
    m_Notice->setObjectName(QLatin1String(NoticeName));
    m_Notice->setGeometry(0, 0, 0, 0);
    m_Notice->hide();

    m_Quiet->setSingleShot(true);
    m_Quiet->setInterval(QuietMs);
    connect(m_Quiet, SIGNAL(timeout()), this, SLOT(announcePending()));
}

QString Announcer::lastAnnouncement() const
{
    return m_Notice->accessibleName();
}

void Announcer::announceFocusOf(QLineEdit *p_Edit)
{
    p_Edit->installEventFilter(this);
}

void Announcer::announceExpansionIn(QTreeView *p_Tree)
{
    connect(p_Tree, SIGNAL(expanded(QModelIndex)), this, SLOT(announceExpanded(QModelIndex)));
    connect(p_Tree, SIGNAL(collapsed(QModelIndex)), this, SLOT(announceCollapsed(QModelIndex)));
}

// Only the reader's own, in the tree being read: the program opens chapters as it goes.
void Announcer::announceExpanded(const QModelIndex &p_Index)
{
    auto *tree = qobject_cast<QTreeView *>(sender());
    if (tree && tree->hasFocus())
        announce(tr("%1 expanded").arg(p_Index.data().toString()));
}

void Announcer::announceCollapsed(const QModelIndex &p_Index)
{
    auto *tree = qobject_cast<QTreeView *>(sender());
    if (tree && tree->hasFocus())
        announce(tr("%1 collapsed").arg(p_Index.data().toString()));
}

void Announcer::announce(const QString &p_Text)
{
    m_Quiet->stop();
    if (p_Text.isEmpty())
        return;
    // Shown again even when the text is the same: the reader asked again and expects an answer.
    m_Notice->hide();
    m_Notice->setAccessibleName(p_Text);
    m_Notice->show();
}

void Announcer::announceWhenQuiet(const QString &p_Text)
{
    m_Pending = p_Text;
    m_Quiet->start();
}

void Announcer::announceVerse(const QString &p_Reference, const QString &p_Text)
{
    announce(p_Text.isEmpty() ? p_Reference : tr("%1. %2").arg(p_Reference, p_Text));
}

// The line edit gets the focus as for a plain reason, which leaves its text as it is, and
// selects it as usual only after Qt has told of the focus.
bool Announcer::eventFilter(QObject *p_Watched, QEvent *p_Event)
{
    auto *edit = qobject_cast<QLineEdit *>(p_Watched);
    if (!edit || p_Event->type() != QEvent::FocusIn || !QAccessible::isActive())
        return QWidget::eventFilter(p_Watched, p_Event);
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(p_Event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
        reason != Qt::ShortcutFocusReason)
        return QWidget::eventFilter(p_Watched, p_Event);
    QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(edit, &plain);
    if (!edit->hasSelectedText())
        QMetaObject::invokeMethod(edit, "selectAll", Qt::QueuedConnection);
    return true;
}

void Announcer::announcePending()
{
    announce(m_Pending);
}

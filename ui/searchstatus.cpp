#include "searchstatus.h"

#include <QEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QToolTip>

namespace {

const char *const QuietStyle = "color: #6f6250; font-size: 11px;";
const char *const WarningStyle = "color: #9a2a1a; font-size: 11px; font-weight: bold;";
constexpr int Gap = 4;

} // namespace

SearchStatus::SearchStatus(QLineEdit *p_Field) : QLabel(p_Field), m_Field(p_Field)
{
    setObjectName(QStringLiteral("search_status"));
    setAccessibleName(tr("Search status"));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Clicks go through to the field; only the tool tip needs the mouse.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::IBeamCursor);
    p_Field->installEventFilter(this);
    connect(p_Field, SIGNAL(textChanged(QString)), this, SLOT(offerClearing(QString)));
    hide();
}

// The clear button's icon is looked up in the desktop's icon theme, which costs start-up; it
// is needed only once there is something to clear.
void SearchStatus::offerClearing(const QString &p_Text)
{
    if (p_Text.isEmpty() || m_Field->isClearButtonEnabled())
        return;
    m_Field->setClearButtonEnabled(true);
    for (QToolButton *button : m_Field->findChildren<QToolButton *>()) {
        button->setObjectName(QStringLiteral("search_clear"));
        button->setToolTip(tr("Clear the search"));
        button->setAccessibleName(tr("Clear"));
        button->setAccessibleDescription(tr("Empties the search, which then lists every verse"));
        button->installEventFilter(this);
    }
}

void SearchStatus::showSearching()
{
    showNote(tr("searching\u2026"), tr("Searching the whole text"), false);
    emit outcomeShown(QString());
}

void SearchStatus::showProgress(int p_Decided, int p_Total)
{
    const int percent = p_Total > 0 ? int(qint64(p_Decided) * 100 / p_Total) : 0;
    showNote(tr("searching\u2026 %1%").arg(percent),
             tr("Searching the whole text: %L1 of %L2 verses decided").arg(p_Decided).arg(p_Total),
             false);
}

void SearchStatus::showOutcome(const TextSearch::Outcome &p_Outcome, const QString &p_Reference)
{
    m_Spoken.clear();
    switch (p_Outcome.status) {
    case TextSearch::Outcome::Found: {
        const int count = p_Outcome.hits.size();
        if (count == 0 && !p_Reference.isEmpty()) {
            showNote(tr("no verses \u00b7 Ctrl+G: %1").arg(p_Reference),
                     tr("Verses found: 0. Ctrl+G goes to %1").arg(p_Reference), false);
            // Read aloud without the dot, which a screen reader would name.
            m_Spoken = tr("no verses. Ctrl+G goes to %1").arg(p_Reference);
            break;
        }
        const QString verses = count == 0   ? tr("no verses")
                               : count == 1 ? tr("1 verse")
                                            : tr("%L1 verses").arg(count);
        showNote(verses, tr("Verses found: %L1").arg(count), false);
        break;
    }
    case TextSearch::Outcome::Invalid:
        showNote(tr("invalid"), tr("Invalid pattern: %1").arg(p_Outcome.message), true);
        break;
    case TextSearch::Outcome::Refused:
        showNote(tr("too costly"), tr("Pattern not searched: %1").arg(p_Outcome.message), true);
        break;
    case TextSearch::Outcome::Cancelled:
        hide();
        m_Field->setTextMargins(0, 0, 0, 0);
        break;
    }
    if (m_Spoken.isEmpty() && !isHidden())
        m_Spoken = text();
    emit outcomeShown(m_Spoken);
}

bool SearchStatus::eventFilter(QObject *p_Watched, QEvent *p_Event)
{
    const bool moved = p_Watched == m_Field
                           ? p_Event->type() == QEvent::Resize
                           : p_Event->type() == QEvent::Show || p_Event->type() == QEvent::Hide;
    if (moved && !isHidden())
        place();
    return QLabel::eventFilter(p_Watched, p_Event);
}

void SearchStatus::showNote(const QString &p_Text, const QString &p_ToolTip, bool p_Warning)
{
    // A style sheet set anew restyles the label even when it is the same: not on every key.
    const QString style = QLatin1String(p_Warning ? WarningStyle : QuietStyle);
    if (styleSheet() != style)
        setStyleSheet(style);
    setText(p_Text);
    setToolTip(p_ToolTip);
    // A tip already open would go on telling the old news.
    if (QToolTip::isVisible() && underMouse())
        QToolTip::showText(QCursor::pos(), p_ToolTip, this);
    show();
    place();
}

// At the right end of the field, left of its clear button while that shows, with the field's
// text kept clear of it.
void SearchStatus::place()
{
    int right = m_Field->width();
    for (QToolButton *button : m_Field->findChildren<QToolButton *>()) {
        if (button->isVisibleTo(m_Field))
            right = qMin(right, button->x());
    }
    const int width = sizeHint().width();
    setGeometry(right - width - Gap, 0, width, m_Field->height());
    m_Field->setTextMargins(0, 0, width + Gap, 0);
}

#include "gotofield.h"

#include "fieldhistory.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

GoToField::GoToField(QWidget *p_Page, QWidget *p_Parent)
    : QFrame(p_Parent), m_Page(p_Page), m_Edit(new QLineEdit(this)), m_Message(new QLabel(this))
{
    setObjectName(QStringLiteral("goto_field"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    m_Edit->setObjectName(QStringLiteral("goto_edit"));
    m_Edit->setPlaceholderText(tr("Go to, e.g. John 3:16"));
    m_Edit->setAccessibleName(tr("Go to"));
    m_Edit->setAccessibleDescription(
        tr("A reference to show, such as John 3:16; Enter goes there, Esc closes the field"));
    m_Edit->installEventFilter(this);
    m_Message->setObjectName(QStringLiteral("goto_message"));
    m_Message->setAccessibleName(tr("Go to message"));
    m_Message->setWordWrap(true);
    m_Message->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(m_Edit);
    layout->addWidget(m_Message);

    connect(m_Edit, SIGNAL(returnPressed()), this, SLOT(enter()));
    connect(m_Edit, SIGNAL(textEdited(QString)), this, SLOT(clearMessage()));
    hide();
}

QLineEdit *GoToField::edit() const
{
    return m_Edit;
}

QString GoToField::message() const
{
    // Tests the label's own hidden flag, so the answer does not depend on whether the field itself
    // is showing.
    return m_Message->isHidden() ? QString() : m_Message->text();
}

void GoToField::showMessage(const QString &p_Message, bool p_WentThere)
{
    m_Message->setText(p_Message);
    m_Message->setAccessibleDescription(m_Message->text());
    m_Message->show();
    m_WentThere = p_WentThere;
    place();
    m_Edit->selectAll();
    emit messageShown(m_Message->text());
}

// How the text was read matters only as long as its verse is shown.
void GoToField::readerMovedOn()
{
    if (m_WentThere && !isHidden())
        dismiss();
}

// Along the page's bottom edge, growing upwards with a message: the reference and the verse's
// first lines, at the page's top, stay in view.
void GoToField::place()
{
    const QRect page = m_Page->geometry();
    const int height = hasHeightForWidth() ? heightForWidth(page.width()) : sizeHint().height();
    setGeometry(page.x(), page.y() + page.height() - height, page.width(), height);
}

void GoToField::open()
{
    // Opened from a menu, the window is not yet active again and only knows its focus itself.
    if (isHidden())
        m_FocusBefore =
            QApplication::focusWidget() ? QApplication::focusWidget() : window()->focusWidget();
    clearMessage();
    // The clear button's icon is looked up in the desktop's icon theme, which costs start-up
    // more than the whole field; it is needed only once the field shows.
    m_Edit->setClearButtonEnabled(true);
    nameClearButton();
    place();
    show();
    raise();
    // Also when the field is open already, and so hears of no new focus.
    FieldHistory::restart(m_Edit);
    m_Edit->setFocus(Qt::ShortcutFocusReason);
    m_Edit->selectAll();
}

// Hands the focus back to where it was, so the keys go on working there.
void GoToField::dismiss()
{
    if (isHidden())
        return;
    const bool hadFocus =
        isAncestorOf(QApplication::focusWidget()) || isAncestorOf(window()->focusWidget());
    hide();
    if (hadFocus && m_FocusBefore && m_FocusBefore->isVisible())
        m_FocusBefore->setFocus(Qt::OtherFocusReason);
}

void GoToField::keyPressEvent(QKeyEvent *p_Event)
{
    if (p_Event->key() == Qt::Key_Escape)
        dismiss();
    else
        QFrame::keyPressEvent(p_Event);
}

// Clicking or tabbing elsewhere leaves the field; switching to another window does not.
bool GoToField::eventFilter(QObject *p_Watched, QEvent *p_Event)
{
    if (p_Watched == m_Edit && p_Event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(p_Event)->reason();
        // Hides without dismiss, since the focus has already found its new place.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            hide();
    }
    return QFrame::eventFilter(p_Watched, p_Event);
}

void GoToField::enter()
{
    emit referenceEntered(m_Edit->text());
}

// The button the line edit makes for clearing shows only a picture.
void GoToField::nameClearButton()
{
    for (QToolButton *button : m_Edit->findChildren<QToolButton *>()) {
        button->setObjectName(QStringLiteral("goto_clear"));
        button->setAccessibleName(tr("Clear"));
        button->setAccessibleDescription(tr("Clears the reference typed"));
    }
}

void GoToField::clearMessage()
{
    if (m_Message->isHidden())
        return;
    m_Message->hide();
    m_Message->clear();
    m_Message->setAccessibleDescription(QString());
    m_WentThere = false;
    place();
}

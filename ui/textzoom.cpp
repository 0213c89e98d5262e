#include "textzoom.h"

#include <QEvent>
#include <QLabel>
#include <QWheelEvent>

namespace {

const int defaultPercent = 100;

// The pixel size the form's style sheet gives the label.
int pixelSizeOf(QLabel *p_Label)
{
    p_Label->ensurePolished();
    const QFont font = p_Label->font();
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

// The label's own style sheet outranks the window's, so only the size changes and the weight
// stays the window's; an empty one leaves the form's look exactly.
void setPixelSize(QLabel *p_Label, int p_Size, bool p_Default)
{
    p_Label->setStyleSheet(p_Default ? QString() : QStringLiteral("font-size: %1px;").arg(p_Size));
}

} // namespace

TextZoom::TextZoom(QLabel *p_Reference, QLabel *p_Text, QWidget *p_Page, QObject *p_Parent)
    : QObject(p_Parent), m_Reference(p_Reference), m_Text(p_Text),
      m_ReferenceSize(pixelSizeOf(p_Reference)), m_TextSize(pixelSizeOf(p_Text)),
      m_Step(steps().indexOf(defaultPercent))
{
    // Each widget of the page first, since one that takes the wheel keeps it from the page.
    p_Page->installEventFilter(this);
    for (QWidget *widget : p_Page->findChildren<QWidget *>())
        widget->installEventFilter(this);
}

const QVector<int> &TextZoom::steps()
{
    static const QVector<int> percents = {75, 90, 100, 110, 125, 150, 175, 200, 250, 300};
    return percents;
}

int TextZoom::percent() const
{
    return steps().at(m_Step);
}

void TextZoom::zoomIn()
{
    setStep(m_Step + 1);
}

void TextZoom::zoomOut()
{
    setStep(m_Step - 1);
}

void TextZoom::reset()
{
    setStep(steps().indexOf(defaultPercent));
}

bool TextZoom::eventFilter(QObject *p_Watched, QEvent *p_Event)
{
    if (p_Event->type() != QEvent::Wheel)
        return QObject::eventFilter(p_Watched, p_Event);
    auto *wheel = static_cast<QWheelEvent *>(p_Event);
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return false;

    // Taken, so that the wheel does not go on to the widgets that hold this one: each of them is
    // watched too, and would step again for the same notch.
    wheel->accept();
    // Fine-grained wheels and touchpads send small turns; a notch is 120.
    const int notch = 120;
    m_WheelTurn += wheel->angleDelta().y();
    while (m_WheelTurn >= notch) {
        m_WheelTurn -= notch;
        zoomIn();
    }
    while (m_WheelTurn <= -notch) {
        m_WheelTurn += notch;
        zoomOut();
    }
    return true;
}

void TextZoom::setStep(int p_Step)
{
    p_Step = qBound(0, p_Step, steps().size() - 1);
    if (p_Step == m_Step)
        return;
    m_Step = p_Step;
    const bool isDefault = percent() == defaultPercent;
    setPixelSize(m_Reference, qRound(m_ReferenceSize * percent() / 100.0), isDefault);
    setPixelSize(m_Text, qRound(m_TextSize * percent() / 100.0), isDefault);
    emit percentChanged(percent());
}

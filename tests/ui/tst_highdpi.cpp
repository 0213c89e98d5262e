// The reader window on a screen scaled by the desktop, as the program starts itself: the
// desktop's scale (QT_SCALE_FACTOR, or a font DPI given by QT_FONT_DPI as Xft.dpi gives it on
// X11) comes from the test's environment. A DPI near a whole step is drawn at that step.

#include "aboutdialog.h"
#include "displayscaling.h"
#include "identity.h"
#include "mainwindow.h"

#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

// What the environment asks for: a font DPI of 144 is 150%, one of 100 is drawn at 100%.
qreal desktopScale()
{
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    return scaleDrawn(qEnvironmentVariableIntValue("QT_FONT_DPI") / 96.0);
}

QImage icoImage(const QString &p_Path, const QSize &p_Size)
{
    QImageReader reader(p_Path);
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (i > 0)
            reader.jumpToNextImage();
        const QImage image = reader.read();
        if (image.size() == p_Size)
            return image.convertToFormat(QImage::Format_ARGB32);
    }
    return QImage();
}

} // namespace

class TestHighDpi : public QObject
{
    Q_OBJECT

public:
    // Runs before the application object exists, as the program's own start-up does.
    static void initMain() { enableHighDpiScaling(); }

private slots:
    void initTestCase();
    void cleanupTestCase();

    void scaleDrawnForTheDpi_data();
    void scaleDrawnForTheDpi();
    void wholeWindowScalesEvenly();
    void bookPictureAtTheScreensDensity();
    void ribbonsDrawnForTheDensity_data();
    void ribbonsDrawnForTheDensity();
    void aboutLogoAtTheScreensDensity();

private:
    std::unique_ptr<MainWindow> m_Window;
    qreal m_Scale = 1;
};

void TestHighDpi::initTestCase()
{
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR") && !qEnvironmentVariableIsSet("QT_FONT_DPI"))
        QSKIP("Run with QT_SCALE_FACTOR or QT_FONT_DPI");
    m_Scale = desktopScale();
    // Laid at the scale asked, whatever the screen holds: the offscreen platform's screen holds
    // the window at 100% only. tst_screenfit shows the program keeping it within the screen.
    fitScreenScales(QSize());
    applyApplicationIdentity();
    m_Window = std::make_unique<MainWindow>();
    m_Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_Window.get()));
}

void TestHighDpi::cleanupTestCase()
{
    m_Window.reset();
}

void TestHighDpi::scaleDrawnForTheDpi_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("96, unscaled") << 96 << 1.0;
    QTest::newRow("100, a plain X server's") << 100 << 1.0;
    QTest::newRow("110, too far from a step") << 110 << 110 / 96.0;
    QTest::newRow("120, 125%") << 120 << 1.25;
    QTest::newRow("144, 150%") << 144 << 1.5;
    QTest::newRow("168, 175%") << 168 << 1.75;
    QTest::newRow("192, 200%") << 192 << 2.0;
}

void TestHighDpi::scaleDrawnForTheDpi()
{
    QFETCH(int, dpi);
    QFETCH(qreal, scale);
    QCOMPARE(scaleDrawn(dpi / 96.0), scale);
}

// The window keeps its designed size in device-independent pixels and the type on the left
// page keeps its size against them: nothing grows alone.
void TestHighDpi::wholeWindowScalesEvenly()
{
    QCOMPARE(m_Window->devicePixelRatioF(), m_Scale);
    QCOMPARE(m_Window->size(), QSize(732, 521));
    QCOMPARE(m_Window->logicalDpiY(), 96);
    auto *books = m_Window->findChild<QListWidget *>(QStringLiteral("book_box"));
    QVERIFY(books);
    const QFont font = books->font();
    if (font.pointSizeF() > 0)
        QCOMPARE(QFontInfo(font).pixelSize(), qRound(font.pointSizeF() * 96 / 72));
}

// Drawn at the screen's own pixels (from the larger picture above 100%), not the window's size
// scaled up.
void TestHighDpi::bookPictureAtTheScreensDensity()
{
    auto *background = m_Window->findChild<QLabel *>(QStringLiteral("backgroung_label"));
    QVERIFY(background);
    const QPixmap picture = background->pixmap(Qt::ReturnByValue);
    QCOMPARE(picture.devicePixelRatioF(), m_Scale);
    QCOMPARE(picture.width(), qRound(732 * m_Scale));

    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(1);
    QImage drawing(m_Scale > 1 ? QStringLiteral(":/images/the_book@2x.png")
                               : QStringLiteral(":/images/the_book.png"));
    drawing.setDevicePixelRatio(1);
    QCOMPARE(image, drawing.scaledToWidth(picture.width(), Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32));
}

void TestHighDpi::ribbonsDrawnForTheDensity_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    QTest::newRow("help") << "help_button"
                          << ":/images/help.ico";
    QTest::newRow("minimise") << "minimize_button"
                              << ":/images/minimize.ico";
    QTest::newRow("close") << "close_button"
                           << ":/images/exit.ico";
}

// Each ribbon shows an image of its file drawn at the screen's pixels, unscaled.
void TestHighDpi::ribbonsDrawnForTheDensity()
{
    QFETCH(QString, button);
    QFETCH(QString, file);

    auto *ribbon = m_Window->findChild<QToolButton *>(button);
    QVERIFY(ribbon);
    const QPixmap shown = ribbon->icon().pixmap(ribbon->iconSize());
    const QSize pixels = ribbon->iconSize() * m_Scale;
    QCOMPARE(shown.size(), pixels);
    const QImage drawn = icoImage(file, pixels);
    QVERIFY2(!drawn.isNull(), "no image of that size in the file");
    QImage image = shown.toImage().convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(1);
    QCOMPARE(image, drawn);
}

void TestHighDpi::aboutLogoAtTheScreensDensity()
{
    AboutDialog dialog(m_Window.get());
    auto *logo = dialog.findChild<QLabel *>(QStringLiteral("date_label"));
    QVERIFY(logo);
    const QPixmap picture = logo->pixmap(Qt::ReturnByValue);
    QCOMPARE(picture.size(), QSize(qRound(322 * m_Scale), qRound(40 * m_Scale)));
    QCOMPARE(picture.devicePixelRatioF(), m_Scale);
}

QTEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"

// The identity start-up gives the application, and the main window's use of it.

#include "identity.h"
#include "mainwindow.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QtTest>

#include <algorithm>

class TestIdentity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void names_data();
    void names();
    void organizationDomain();
    void windowIconHasTheEightSizes();
    void titleLabelShowsTheApplicationName();
};

void TestIdentity::initTestCase()
{
    applyApplicationIdentity();
}

void TestIdentity::names_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    QTest::newRow("application") << QCoreApplication::applicationName() << "Lumoria";
    QTest::newRow("organisation") << QCoreApplication::organizationName() << "Callowby";

    // The desktop id names the installed desktop entry and icons: it must be the domain reversed.
    QStringList domainParts = QCoreApplication::organizationDomain().split(QLatin1Char('.'));
    std::reverse(domainParts.begin(), domainParts.end());
    QTest::newRow("desktop id") << QGuiApplication::desktopFileName()
                                << domainParts.join(QLatin1Char('.')) + QStringLiteral(".Lumoria");
}

void TestIdentity::names()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestIdentity::organizationDomain()
{
    // The domain itself is a build setting; it must be a name under the reserved .example.
    const QString domain = QCoreApplication::organizationDomain();
    QVERIFY2(domain.endsWith(QLatin1String(".example")) && domain.size() > 8, qPrintable(domain));
}

void TestIdentity::windowIconHasTheEightSizes()
{
    const QIcon icon = QGuiApplication::windowIcon();
    QVERIFY(!icon.isNull());

    QList<int> sides;
    for (const QSize &size : icon.availableSizes()) {
        QCOMPARE(size.width(), size.height());
        sides << size.width();
    }
    std::sort(sides.begin(), sides.end());
    QCOMPARE(sides, (QList<int>{16, 24, 32, 48, 64, 96, 128, 256}));
}

void TestIdentity::titleLabelShowsTheApplicationName()
{
    MainWindow window;
    auto *title = window.findChild<QLabel *>(QStringLiteral("title_label"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Lumoria"));
    // Start-up replaces the form's design-time title with the application name.
    QCOMPARE(window.windowTitle(), QStringLiteral("MainWindow"));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(title->text(), QStringLiteral("Lumoria"));
}

QTEST_MAIN(TestIdentity)
#include "tst_identity.moc"

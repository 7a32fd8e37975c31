// The About page's actions without a window: the contact address and its QR code (generated
// at build time and packaged), the "mailto:" address of Send, and the clipboard of Copy.

#include "features/settings/screens/about_content.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Comes from a compile-time macro and not from AboutActions, so the tests compare the app with the
// configured address and not with itself.
const QString contactAddress = QStringLiteral(ZELK_TEST_CONTACT_EMAIL);
const QString packagedQrCode = u":/zelk_shared/assets/images/qr_code_email.png"_s;

// What zbarimg reads in the image file, or the reason it read nothing.
QString scanQrCode(const QString &path, QString *failure) {
    const QString zbarimg = QStringLiteral(ZELK_TEST_ZBARIMG);
    // An empty path counts as "tool not found" and is reported as a reason, so the test fails with
    // an explanation and not with an empty scan.
    if (zbarimg.isEmpty()) {
        *failure = u"zbarimg was not found when the tests were configured (package zbar-tools)"_s;
        return {};
    }
    QProcess process;
    process.start(zbarimg, {u"--raw"_s, u"-q"_s, path});
    // waitForFinished() is false both when the program cannot start and when it runs longer than
    // 30 seconds. The exit code means something only after a normal exit, so the exit status is
    // tested before it.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *failure =
            u"zbarimg failed on %1: %2"_s.arg(path, QString::fromLocal8Bit(process.readAllStandardError()));
        return {};
    }
    // The tool ends its output with a line break, which would make the comparison with the bare
    // address fail.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Records the URLs the platform's URL launcher is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    // QDesktopServices calls this slot by its name, given as the string "open", so renaming it or
    // changing its parameter breaks the tests at run time and not at compile time.
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// test of the same name, which then runs once per row.
class TestAbout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void contactAddressIsTheConfiguredOne();
    void qrCodeEncodesContactAddress_data();
    void qrCodeEncodesContactAddress();
    void packagedImages_data();
    void packagedImages();

    void mailtoUrl_data();
    void mailtoUrl();

    void copyEmailPutsAddressOnClipboard();
    void copyEmailSignalsOncePerCopy();

    void sendEmailAsksLauncherForMailto_data();
    void sendEmailAsksLauncherForMailto();
};

void TestAbout::contactAddressIsTheConfiguredOne() {
    QCOMPARE(AboutActions::contactEmail(), contactAddress);
    AboutActions actions;
    QCOMPARE(actions.property("contactEmail").toString(), contactAddress);
    // Two empty strings would pass the comparisons above, so an unset address has to be ruled out
    // separately.
    QVERIFY(!contactAddress.isEmpty());
    QVERIFY(!contactAddress.startsWith(u"mailto:"_s));
}

void TestAbout::qrCodeEncodesContactAddress_data() {
    QTest::addColumn<bool>("fromResource");
    QTest::newRow("generated file") << false;
    QTest::newRow("packaged resource") << true;
}

void TestAbout::qrCodeEncodesContactAddress() {
    QFETCH(bool, fromResource);
    QString path = QStringLiteral(ZELK_TEST_QR_CODE_FILE);
    // Declared outside the if block because its destructor deletes the directory: the copy must
    // still exist when scanQrCode() reads it.
    QTemporaryDir scratch;
    if (fromResource) {
        // zbarimg cannot read resources: scan a copy of the packaged bytes.
        QVERIFY(scratch.isValid());
        path = scratch.filePath(u"qr_code_email.png"_s);
        QVERIFY(QFile::copy(packagedQrCode, path));
    }
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));

    QString failure;
    const QString decoded = scanQrCode(path, &failure);
    // Checked before the decoded text, so that a scan that went wrong shows its reason and not
    // just a mismatch with an empty string.
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(decoded, contactAddress);
    QCOMPARE(decoded, AboutActions::contactEmail());
}

void TestAbout::packagedImages_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("square");
    QTest::newRow("QR code") << packagedQrCode << true;
    QTest::newRow("menu icon") << u":/zelk_shared/assets/icons/menu.svg"_s << true;
    QTest::newRow("e-mail icon") << u":/zelk_shared/assets/icons/email.svg"_s << true;
    QTest::newRow("copy icon") << u":/zelk_shared/assets/icons/content_copy.svg"_s << true;
    QTest::newRow("open-in-new icon") << u":/zelk_shared/assets/icons/open_in_new.svg"_s << true;
}

void TestAbout::packagedImages() {
    QFETCH(QString, path);
    QFETCH(bool, square);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const QImage image(path);
    // A null image means the file was found but could not be decoded, for example an SVG without
    // Qt's SVG image plugin.
    QVERIFY2(!image.isNull(), qPrintable(path));
    QVERIFY(image.width() > 0);
    if (square)
        QCOMPARE(image.width(), image.height());
}

void TestAbout::mailtoUrl_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("product name") << u"contact@zelk-fleet.example"_s << u"Zelk Fleet"_s
                                  << "mailto:contact@zelk-fleet.example?subject=Zelk%20Fleet"_ba;
    // An empty subject still leaves the "subject=" key in the address; the query is not dropped.
    QTest::newRow("empty subject") << u"contact@zelk-fleet.example"_s << QString()
                                   << "mailto:contact@zelk-fleet.example?subject="_ba;
    // Unescaped, the "&" would end the subject after "Q". Encoded, "&" becomes %26, each space
    // %20, "=" %3D and "?" %3F.
    QTest::newRow("query delimiters")
        << u"a@b.example"_s << u"Q&A = yes?"_s << "mailto:a@b.example?subject=Q%26A%20%3D%20yes%3F"_ba;
    // Some readers of a query take a bare "+" for a space, so it has to arrive as %2B.
    QTest::newRow("plus, slash, hash")
        << u"a@b.example"_s << u"a+b/c #1"_s << "mailto:a@b.example?subject=a%2Bb%2Fc%20%231"_ba;
    // Percent-encoding works on the UTF-8 bytes: "é" is the two bytes C3 A9 and so gives two
    // escapes.
    QTest::newRow("non-ASCII") << u"a@b.example"_s << u"Café"_s << "mailto:a@b.example?subject=Caf%C3%A9"_ba;
    QTest::newRow("percent") << u"a@b.example"_s << u"100%"_s << "mailto:a@b.example?subject=100%25"_ba;
}

void TestAbout::mailtoUrl() {
    QFETCH(QString, address);
    QFETCH(QString, subject);
    QFETCH(QByteArray, expected);

    const QUrl url = AboutActions::mailtoUrl(address, subject);
    QVERIFY2(url.isValid(), qPrintable(url.errorString()));
    // Compares the exact bytes, since a QUrl turned into display text may show some escapes
    // decoded and hide an encoding mistake.
    QCOMPARE(url.toEncoded(), expected);
    QCOMPARE(url.scheme(), u"mailto"_s);
    QCOMPARE(url.path(), address);
    // A mail program reading the query gets the subject back unchanged.
    QCOMPARE(QUrlQuery(url).queryItemValue(u"subject"_s, QUrl::FullyDecoded), subject);
}

void TestAbout::copyEmailPutsAddressOnClipboard() {
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Other text is put there first, so an address left by an earlier copy cannot make the test
    // pass.
    clipboard->setText(u"something else"_s);

    AboutActions actions;
    // The address is on the clipboard by the time the page hears of the copy.
    QString textWhenSignalled;
    // The signal is delivered directly within the same thread, so the lambda reads the clipboard
    // while copyEmail() is still running. Setting the clipboard after the signal would leave
    // "something else" here.
    connect(&actions, &AboutActions::emailCopied, this,
            [&textWhenSignalled, clipboard] { textWhenSignalled = clipboard->text(); });
    actions.copyEmail();

    QCOMPARE(textWhenSignalled, contactAddress);
    QCOMPARE(clipboard->text(), contactAddress);
    const QMimeData *mime = clipboard->mimeData();
    // The copy has to be plain text alone: with HTML or a URL beside it, a program could paste a
    // link in place of the address.
    QVERIFY(mime);
    QVERIFY(mime->hasText());
    QVERIFY(!mime->hasHtml());
    QVERIFY(!mime->hasUrls());
    QVERIFY(!clipboard->text().contains(u"mailto:"_s));
}

void TestAbout::copyEmailSignalsOncePerCopy() {
    AboutActions actions;
    QSignalSpy copied(&actions, &AboutActions::emailCopied);
    actions.copyEmail();
    QCOMPARE(copied.count(), 1);
    // Overwritten between the two copies, so the last comparison shows that the second call writes
    // the address again and does not merely signal.
    QGuiApplication::clipboard()->setText(u"overwritten"_s);
    actions.copyEmail();
    QCOMPARE(copied.count(), 2);
    QCOMPARE(QGuiApplication::clipboard()->text(), contactAddress);
}

void TestAbout::sendEmailAsksLauncherForMailto_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QByteArray>("expected");
    // The expected bytes are built from the configured address because sendEmail() takes just the
    // subject and supplies the address itself.
    QTest::newRow("product name") << u"Zelk Fleet"_s
                                  << "mailto:" + contactAddress.toUtf8() + "?subject=Zelk%20Fleet";
    QTest::newRow("empty subject") << QString() << "mailto:" + contactAddress.toUtf8() + "?subject=";
}

void TestAbout::sendEmailAsksLauncherForMailto() {
    QFETCH(QString, subject);
    QFETCH(QByteArray, expected);

    UrlRecorder launcher;
    // While this handler is set, opening a "mailto:" URL calls launcher.open() and starts no mail
    // program.
    QDesktopServices::setUrlHandler(u"mailto"_s, &launcher, "open");
    // Declared after launcher and therefore destroyed before it: the handler is removed while its
    // object still exists, also when a failed check returns early.
    const auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler(u"mailto"_s); });
    QGuiApplication::clipboard()->setText(u"untouched"_s);

    AboutActions actions;
    QSignalSpy copied(&actions, &AboutActions::emailCopied);
    actions.sendEmail(subject);

    // Checked before constFirst(), which needs a non-empty list; it also rules out a second
    // request.
    QCOMPARE(launcher.urls.size(), 1);
    QCOMPARE(launcher.urls.constFirst().toEncoded(), expected);
    QCOMPARE(launcher.urls.constFirst(), AboutActions::mailtoUrl(contactAddress, subject));
    // Sending neither copies nor reports anything.
    QCOMPARE(copied.count(), 0);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"untouched"_s);
}

// The clipboard and the image classes need a GUI application object, which this macro creates
// before running the tests.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"

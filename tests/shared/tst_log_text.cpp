// Outside text escaped for a log line: what must never reach a log line as it is (anything that
// ends a line or steers a terminal) and what passes unchanged.

#include "utils/log_text.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Runs a table of texts through escapedForLog and compares each result with the exact escaped
// form. Qt Test calls the slot ending in _data first to fill the rows, then the slot of the same
// name once per row. Each character of the result is also checked by code, so a control character
// written into the expected column by mistake cannot pass.
class TestLogText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void escapedForLog_data();
    void escapedForLog();
};

void TestLogText::escapedForLog_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, const QString &text, const QString &expected) {
        QTest::newRow(name) << text << expected;
    };
    row("empty", QString(), QString());
    row("plain text", u"SN-1234 Café du Port"_s, u"SN-1234 Café du Port"_s);
    row("a forged line", u"SN-1\n🔍 [API-DEBUG] Parsed machine[1]: sn=forged"_s,
        u"SN-1\\n🔍 [API-DEBUG] Parsed machine[1]: sn=forged"_s);
    row("carriage return and tab by name", u"a\rb\tc\r\n"_s, u"a\\rb\\tc\\r\\n"_s);
    row("a terminal escape sequence", u"\x1b[2J\x1b]0;title\x07"_s, u"\\x1B[2J\\x1B]0;title\\x07"_s);
    row("NUL and the other C0 controls", QString(QChar(0)) + u"\x01\x08\x0b\x0c\x1f"_s,
        u"\\x00\\x01\\x08\\x0B\\x0C\\x1F"_s);
    row("DEL", u"a\x7f"_s, u"a\\x7F"_s);
    row("C1 controls: next line and CSI", u"a\u0085b\u009b2J\u0080"_s, u"a\\u{85}b\\u{9B}2J\\u{80}"_s);
    row("line and paragraph separators", u"a\u2028b\u2029c"_s, u"a\\u{2028}b\\u{2029}c"_s);
    row("the first printable characters around them stay", u" ~\u00a0\u00ff"_s, u" ~\u00a0\u00ff"_s);
    row("backslashes stay", u"C:\\Users\\n"_s, u"C:\\Users\\n"_s);
    row("JSON escapes stay", uR"({"a":"x\ny\u001b"})"_s, uR"({"a":"x\ny\u001b"})"_s);
    row("characters beyond the BMP", u"☕ \U0001F600"_s, u"☕ \U0001F600"_s);
    row("other format characters stay", u"a\u200bb\ufeff"_s, u"a\u200bb\ufeff"_s);
}

void TestLogText::escapedForLog() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The leading :: is needed: inside this class the bare name finds the test slot, which takes
    // no argument.
    const QString escaped = ::escapedForLog(text);
    QCOMPARE(escaped, expected);
    for (const QChar c : escaped)
        QVERIFY2(c.unicode() >= 0x20 && (c.unicode() < 0x7f || c.unicode() > 0x9f) && c.unicode() != 0x2028 &&
                     c.unicode() != 0x2029,
                 qPrintable(QString::number(c.unicode(), 16)));
}

// No application object is created; the test only converts strings.
QTEST_APPLESS_MAIN(TestLogText)
#include "tst_log_text.moc"

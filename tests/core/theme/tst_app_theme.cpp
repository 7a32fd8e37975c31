// The visual theme: the Material 3 colour generation checked against reference values
// computed for the seed colour, the two application themes, the QML singleton, and the
// system colour scheme read from a desktop portal on the (private) session bus.

#include "fake_desktop_portal.h"

#include "core/theme/app_theme.h"
#include "core/theme/contrast.h"
#include "core/theme/dynamic_color.h"
#include "core/theme/dynamic_scheme.h"
#include "core/theme/hct.h"
#include "core/theme/material_colors.h"
#include "core/theme/portal_color_scheme_source.h"
#include "core/theme/scheme_colors.h"
#include "core/theme/system_color_scheme.h"
#include "theme/theme.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>
#include <memory>

// Statically linked QML modules must be imported by name, or the linker may drop them and the
// import statements in the QML tests below would fail.
Q_IMPORT_QML_PLUGIN(ZelkFleetPlugin)
Q_IMPORT_QML_PLUGIN(ZelkSharedPlugin)

using Preference = SystemColorScheme::Preference;

namespace {

// Colours are compared as text so that a failing test prints a readable value such as #FF904A43
// and not a bare integer.
QString hex(Argb argb) {
    return QColor::fromRgba(argb).name(QColor::HexArgb).toUpper();
}

// Reference colours are written #RRGGBB, all opaque.
QString opaqueHex(const QString &rgb) {
    // Drops the "#" and puts the opaque alpha in front: "#3b1f1c" becomes "#FF3B1F1C", the form
    // hex() gives.
    return QStringLiteral("#FF") + rgb.mid(1).toUpper();
}

// Looks a colour up by its property name through the meta-object. An unknown name gives an invalid
// QColor, which schemeRoles() checks for before it compares.
QColor role(const ColorScheme &colors, const QString &name) {
    const int index = ColorScheme::staticMetaObject.indexOfProperty(name.toLatin1().constData());
    if (index < 0)
        return {};
    return ColorScheme::staticMetaObject.property(index).readOnGadget(&colors).value<QColor>();
}

QStringList roleNames() {
    QStringList names;
    const QMetaObject &meta = ColorScheme::staticMetaObject;
    // Starting at propertyOffset() leaves out properties that a base type might contribute, so
    // only the roles declared by ColorScheme itself are listed.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        names << QString::fromLatin1(meta.property(i).name());
    return names;
}

const TonalPalette &paletteNamed(const DynamicScheme &scheme, const QString &name) {
    if (name == QLatin1String("primary"))
        return scheme.primary;
    if (name == QLatin1String("secondary"))
        return scheme.secondary;
    if (name == QLatin1String("tertiary"))
        return scheme.tertiary;
    if (name == QLatin1String("neutral"))
        return scheme.neutral;
    if (name == QLatin1String("neutralVariant"))
        return scheme.neutralVariant;
    if (name == QLatin1String("error"))
        return scheme.error;
    // Ends the run at once: a palette name that is in the reference but not in this list is a
    // mistake in the test, not a result to compare.
    qFatal("no palette %s", qPrintable(name));
}

} // namespace

class TestAppTheme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    // First of all, while nothing in the process has touched D-Bus types yet: the very first
    // subscription must work as well as the later ones.
    void followsPortalStartedLater();

    // Colour science
    void greyTones_data();
    void greyTones();
    void hctRoundTrip_data();
    void hctRoundTrip();
    void solverKeepsRequestedTone_data();
    void solverKeepsRequestedTone();
    void solverClampsChromaToGamut_data();
    void solverClampsChromaToGamut();
    void contrastRatios_data();
    void contrastRatios();

    // Against the reference computation for the seed colour
    void seedInHct();
    void paletteKeys_data();
    void paletteKeys();
    void paletteTones_data();
    void paletteTones();
    void colorSchemeHasTheReferenceRoles();
    void schemeRoles_data();
    void schemeRoles();
    void textKeepsContrastAtEveryLevel_data();
    void textKeepsContrastAtEveryLevel();

    // The system colour scheme
    void preferenceFromPortalValue_data();
    void preferenceFromPortalValue();
    void fakePortalWrapsReadTwice();
    void followsPortal_data();
    void followsPortal();
    void appThemeCreatedAfterPortalIsDark();
    void ignoresOtherSettings();
    void changeDuringFirstReadWins();
    void portalWithoutTheSettingGivesLight();
    void noPortalGivesLight();

    // The two themes
    void sharedShapes_data();
    void sharedShapes();
    void dataTableColors_data();
    void dataTableColors();
    void themesAreBuiltAnew();
    void primaryIsTheSeedsBrownInBothThemes();
    void qmlSingleton();
    void singletonFollowsSystem();
    void onlyTheProcessWideThemeDrivesTheControls();

private:
    // Filled once by initTestCase() and only read afterwards. The _data functions build their rows
    // from it, so it has to be loaded before the first of them runs.
    QJsonObject m_reference;
};

void TestAppTheme::initTestCase() {
    QFile file(QStringLiteral(ZELK_TESTS_DIR "/core/theme/material-scheme-3B1F1C.json"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QJsonParseError error;
    m_reference = QJsonDocument::fromJson(file.readAll(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The file must belong to the seed the tests assume; otherwise every colour comparison would
    // fail with no hint of the cause.
    QCOMPARE(m_reference.value(u"seed").toString(), QStringLiteral("#3B1F1C"));
    // Without a session bus the portal tests could only time out one by one, so the run stops
    // here. A failure in initTestCase() skips the test functions.
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

// failOnWarning() holds only for the test function in progress, so it is set again before each one
// and not once in initTestCase().
void TestAppTheme::init() {
    // Nothing here has a reason to warn: not a missing portal, not a missing setting.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

// Colour science ---------------------------------------------------------------------------

void TestAppTheme::greyTones_data() {
    QTest::addColumn<double>("tone");
    QTest::addColumn<Argb>("grey");
    QTest::newRow("black") << 0.0 << Argb(0xFF000000);
    // L* 50 is the middle grey of sRGB, 119 of 255.
    QTest::newRow("middle grey") << 50.0 << Argb(0xFF777777);
    QTest::newRow("white") << 100.0 << Argb(0xFFFFFFFF);
}

void TestAppTheme::greyTones() {
    QFETCH(double, tone);
    QFETCH(Argb, grey);
    QCOMPARE(hex(ColorMath::argbFromLstar(tone)), hex(grey));
    // With a chroma of 0 the hue has no effect, so an arbitrary 123 degrees must give the same
    // grey as the direct conversion from tone.
    QCOMPARE(hex(Hct::from(123.0, 0.0, tone).toArgb()), hex(grey));
    // The way back is not exact because channels have 8 bits: grey 119 has a tone of about 50.03,
    // not 50. Half a tone leaves room for that rounding.
    QVERIFY(std::abs(Hct::fromArgb(grey).tone() - tone) < 0.5);
    // Greys have (almost) no chroma whatever their hue.
    QVERIFY(Hct::fromArgb(grey).chroma() < 3.0);
}

void TestAppTheme::hctRoundTrip_data() {
    QTest::addColumn<Argb>("argb");
    // The corners of the sRGB cube, where the gamut is tightest, stand beside ordinary colours,
    // greys and values close to black and white.
    const Argb colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF00FFFF, 0xFFFF00FF, 0xFFFFFF00,
                           0xFF3B1F1C, 0xFF904A43, 0xFF715B2E, 0xFF1A1110, 0xFF123456, 0xFFABCDEF,
                           0xFF808080, 0xFF010203, 0xFFFEFDFC, 0xFF7F00FF, 0xFF2196F3, 0xFF9E9E9E};
    // Each row is named after its colour, so a failure tells which one did not survive the round
    // trip.
    for (Argb argb : colors)
        QTest::newRow(qPrintable(hex(argb))) << argb;
}

void TestAppTheme::hctRoundTrip() {
    // Solving for a colour's own hue, chroma and tone gives the colour back.
    QFETCH(Argb, argb);
    const Hct hct = Hct::fromArgb(argb);
    // The comparison is exact: the solver has to land on the same 8-bit value in all three
    // channels, with no tolerance.
    QCOMPARE(hex(Hct::from(hct.hue(), hct.chroma(), hct.tone()).toArgb()), hex(argb));
}

void TestAppTheme::solverKeepsRequestedTone_data() {
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    // Eight hues, 0 to 315 in steps of 45, with three chromas each make 24 rows.
    for (double hue = 0; hue < 360; hue += 45) {
        for (double chroma : {8.0, 36.0, 80.0})
            QTest::addRow("hue %g chroma %g", hue, chroma) << hue << chroma;
    }
}

void TestAppTheme::solverKeepsRequestedTone() {
    // Tone is the one thing the solver never gives up: hue and chroma bend to the gamut.
    QFETCH(double, hue);
    QFETCH(double, chroma);
    // Tones 0 and 100 are left out because only black and white exist there; greyTones() covers
    // them. Near both ends of the range even a moderate chroma cannot be shown, which is where the
    // solver has to give way.
    for (int tone = 5; tone <= 95; tone += 5) {
        const Hct hct = Hct::from(hue, chroma, tone);
        QVERIFY2(
            std::abs(hct.tone() - tone) < 0.5,
            qPrintable(
                QStringLiteral("tone %1 gave %2 (%3)").arg(tone).arg(hct.tone()).arg(hex(hct.toArgb()))));
        // Only an upper limit: the chroma may fall far short of the request, but may exceed it no
        // further than rounding explains. A request for 8 must stay below 10.5.
        QVERIFY2(hct.chroma() < chroma + 2.5, qPrintable(QString::number(hct.chroma())));
    }
}

// Each hue is paired with a tone of its own, so that the six rows reach the edge of the gamut in
// different places, from dark blue to light yellow.
void TestAppTheme::solverClampsChromaToGamut_data() {
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("tone");
    QTest::newRow("red, mid tone") << 27.0 << 50.0;
    QTest::newRow("yellow, light") << 100.0 << 90.0;
    QTest::newRow("green, mid tone") << 142.0 << 60.0;
    QTest::newRow("cyan, light") << 200.0 << 80.0;
    QTest::newRow("blue, dark") << 282.0 << 30.0;
    QTest::newRow("purple, dark") << 310.0 << 25.0;
}

void TestAppTheme::solverClampsChromaToGamut() {
    // An impossible chroma gives the most chromatic colour of that hue and tone: a colour on
    // the surface of the sRGB cube, with the requested hue and tone.
    QFETCH(double, hue);
    QFETCH(double, tone);
    // No sRGB colour comes near a chroma of 200, so the solver is forced to the edge of the gamut.
    const Hct hct = Hct::from(hue, 200.0, tone);
    const Argb argb = hct.toArgb();
    const int channels[] = {ColorMath::redFromArgb(argb), ColorMath::greenFromArgb(argb),
                            ColorMath::blueFromArgb(argb)};
    // A colour lies on the surface of the cube exactly when at least one channel is 0 or 255. With
    // all three in between there would still be room for more chroma.
    QVERIFY2(std::ranges::any_of(channels, [](int c) { return c == 0 || c == 255; }), qPrintable(hex(argb)));
    QVERIFY(hct.chroma() < 200.0);
    QVERIFY2(std::abs(hct.tone() - tone) < 0.5, qPrintable(QString::number(hct.tone())));
    // remainder() folds the difference into -180 to 180 degrees, so that 359.5 and 0.5 count as 1
    // degree apart and not 359.
    const double hueError = std::abs(std::remainder(hct.hue() - hue, 360.0));
    QVERIFY2(hueError < 1.0, qPrintable(QString::number(hct.hue())));
}

void TestAppTheme::contrastRatios_data() {
    QTest::addColumn<double>("toneA");
    QTest::addColumn<double>("toneB");
    QTest::addColumn<double>("ratio");
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance, so white on black
    // gives 1.05 / 0.05 = 21, the largest value possible. The next row swaps the tones, as the
    // order must not matter.
    QTest::newRow("black on white") << 0.0 << 100.0 << 21.0;
    QTest::newRow("white on black") << 100.0 << 0.0 << 21.0;
    QTest::newRow("same tone") << 42.0 << 42.0 << 1.0;
    // Tones outside 0 to 100 are brought back to the ends, so -10 and 130 count as 0 and 100 and
    // give 21 again.
    QTest::newRow("tones clamped") << -10.0 << 130.0 << 21.0;
}

void TestAppTheme::contrastRatios() {
    QFETCH(double, toneA);
    QFETCH(double, toneB);
    QFETCH(double, ratio);
    QCOMPARE(Contrast::ratioOfTones(toneA, toneB), ratio);
    // The tones found for a ratio reach it, with the margin kept for 8-bit rounding.
    for (double tone : {30.0, 50.0, 70.0}) {
        const double lighter = Contrast::lighter(tone, 3.0);
        const double darker = Contrast::darker(tone, 3.0);
        // A negative result means that no tone in this direction reaches the ratio. That is a
        // valid answer, so the check is left out in that case.
        if (lighter >= 0)
            QVERIFY(Contrast::ratioOfTones(tone, lighter) >= 3.0);
        if (darker >= 0)
            QVERIFY(Contrast::ratioOfTones(tone, darker) >= 3.0);
        // Both directions may not fail together: a ratio of 3 can be reached from each of these
        // tones by going lighter or darker.
        QVERIFY(lighter >= 0 || darker >= 0);
    }
    // Only black against white reaches 21, so from tone 90 there is no lighter answer and the
    // result is -1. The Unsafe variants return the end of the range instead, 100 or 0, even though
    // the ratio is missed.
    QCOMPARE(Contrast::lighter(90.0, 21.0), -1.0);
    QCOMPARE(Contrast::lighterUnsafe(90.0, 21.0), 100.0);
    QCOMPARE(Contrast::darkerUnsafe(10.0, 21.0), 0.0);
}

// Against the reference ------------------------------------------------------------------

void TestAppTheme::seedInHct() {
    const QJsonObject expected = m_reference.value(u"seedHct").toObject();
    const Hct seed = Hct::fromArgb(AppTheme::seed);
    // The reference is rounded to four decimals.
    QVERIFY2(std::abs(seed.hue() - expected.value(u"hue").toDouble()) <= 0.00005,
             qPrintable(QString::number(seed.hue(), 'f', 6)));
    QVERIFY2(std::abs(seed.chroma() - expected.value(u"chroma").toDouble()) <= 0.00005,
             qPrintable(QString::number(seed.chroma(), 'f', 6)));
    QVERIFY2(std::abs(seed.tone() - expected.value(u"tone").toDouble()) <= 0.00005,
             qPrintable(QString::number(seed.tone(), 'f', 6)));
}

void TestAppTheme::paletteKeys_data() {
    QTest::addColumn<QString>("palette");
    const QJsonObject palettes = m_reference.value(u"palettes").toObject();
    // Six is also the number of names paletteNamed() knows. A shortened reference would otherwise
    // just produce fewer rows and still pass.
    QCOMPARE(palettes.size(), 6);
    for (const QString &name : palettes.keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestAppTheme::paletteKeys() {
    QFETCH(QString, palette);
    const QJsonObject expected = m_reference.value(u"palettes").toObject().value(palette).toObject();
    for (bool dark : {false, true}) {
        const TonalPalette &generated = paletteNamed(makeTonalSpotScheme(AppTheme::seed, dark), palette);
        QVERIFY(std::abs(generated.hue() - expected.value(u"hue").toDouble()) <= 0.00005);
        QCOMPARE(generated.chroma(), expected.value(u"chroma").toDouble());
    }
}

void TestAppTheme::paletteTones_data() {
    QTest::addColumn<QString>("palette");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("expected");
    const QJsonObject palettes = m_reference.value(u"palettes").toObject();
    for (auto palette = palettes.begin(); palette != palettes.end(); ++palette) {
        const QJsonObject tones = palette.value().toObject().value(u"tones").toObject();
        // Guards against a reference with missing tones, which would silently shrink the table.
        QVERIFY(tones.size() >= 13);
        for (auto tone = tones.begin(); tone != tones.end(); ++tone) {
            // JSON object keys are strings, so the tone is converted for the int column, while the
            // row name keeps the text, as in "primary 40".
            QTest::addRow("%s %s", qPrintable(palette.key()), qPrintable(tone.key()))
                << palette.key() << tone.key().toInt() << opaqueHex(tone.value().toString());
        }
    }
}

void TestAppTheme::paletteTones() {
    QFETCH(QString, palette);
    QFETCH(int, tone);
    QFETCH(QString, expected);
    const DynamicScheme scheme = makeTonalSpotScheme(AppTheme::seed, false);
    // The tone is requested as an exact integer and the result compared as an 8-bit colour, so a
    // deviation of one step in a single channel already fails.
    QCOMPARE(hex(paletteNamed(scheme, palette).tone(tone)), expected);
}

void TestAppTheme::colorSchemeHasTheReferenceRoles() {
    QStringList generated = roleNames();
    // Both lists are sorted because properties come in declaration order and JSON keys do not.
    // Comparing them whole finds roles missing on either side; schemeRoles() walks the reference
    // only and would not notice an extra generated role.
    generated.sort();
    for (const QString &scheme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        QStringList reference = m_reference.value(scheme).toObject().keys();
        reference.sort();
        QCOMPARE(generated, reference);
    }
}

void TestAppTheme::schemeRoles_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("expected");
    for (bool dark : {false, true}) {
        const QString schemeName = dark ? QStringLiteral("dark") : QStringLiteral("light");
        const QJsonObject roles = m_reference.value(schemeName).toObject();
        for (auto role = roles.begin(); role != roles.end(); ++role) {
            // The row is named by scheme and role, such as "dark primary", because the same role
            // appears once in each scheme with its own expected colour.
            QTest::addRow("%s %s", qPrintable(schemeName), qPrintable(role.key()))
                << dark << role.key() << opaqueHex(role.value().toString());
        }
    }
}

void TestAppTheme::schemeRoles() {
    QFETCH(bool, dark);
    QFETCH(QString, role);
    QFETCH(QString, expected);
    const ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    // The leading :: is needed: the fetched QString named role hides the helper function of the
    // same name.
    const QColor color = ::role(theme.colors, role);
    // An invalid colour means that ColorScheme has no property of this name, which deserves the
    // role in the message and not a puzzling colour difference.
    QVERIFY2(color.isValid(), qPrintable(role));
    QCOMPARE(color.name(QColor::HexArgb).toUpper(), expected);
}

void TestAppTheme::textKeepsContrastAtEveryLevel_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<double>("contrastLevel");
    for (bool dark : {false, true}) {
        // Two modes at three levels each make six rows; 0 is the normal contrast and 1 the
        // highest.
        for (double level : {0.0, 0.5, 1.0})
            QTest::addRow("%s, contrast %g", dark ? "dark" : "light", level) << dark << level;
    }
}

void TestAppTheme::textKeepsContrastAtEveryLevel() {
    // Whatever the contrast level, text and icons keep at least the WCAG AA ratio (4.5) with
    // what they are drawn on. (Higher levels ask for more, but a container moved to a middle
    // tone cannot always get it: then the best available tone is taken.)
    QFETCH(bool, dark);
    QFETCH(double, contrastLevel);
    const DynamicScheme scheme = makeTonalSpotScheme(AppTheme::seed, dark, contrastLevel);
    // Text on a surface is hardest to read on the surface closest to it in tone: the brightest one
    // in the dark theme and the dimmest in the light one. If that pair holds, surfaces further
    // away hold as well.
    const DynamicColor &highestSurface =
        dark ? MaterialColors::surfaceBright() : MaterialColors::surfaceDim();
    struct Pair {
        const DynamicColor &foreground;
        const DynamicColor &background;
    };
    const Pair pairs[] = {
        {MaterialColors::onPrimary(), MaterialColors::primary()},
        {MaterialColors::onPrimaryContainer(), MaterialColors::primaryContainer()},
        {MaterialColors::onSecondary(), MaterialColors::secondary()},
        {MaterialColors::onSecondaryContainer(), MaterialColors::secondaryContainer()},
        {MaterialColors::onTertiary(), MaterialColors::tertiary()},
        {MaterialColors::onTertiaryContainer(), MaterialColors::tertiaryContainer()},
        {MaterialColors::onError(), MaterialColors::error()},
        {MaterialColors::onErrorContainer(), MaterialColors::errorContainer()},
        {MaterialColors::onSurface(), highestSurface},
        {MaterialColors::onSurfaceVariant(), highestSurface},
        {MaterialColors::inverseOnSurface(), MaterialColors::inverseSurface()},
    };
    const double minimum = 4.5;
    for (const Pair &pair : pairs) {
        // Contrast depends on luminance, which tone alone expresses, so hue and chroma are left
        // out of the calculation.
        const double ratio = Contrast::ratioOfTones(pair.foreground.hctIn(scheme).tone(),
                                                    pair.background.hctIn(scheme).tone());
        // The message names the pair and its ratio, since one row checks all the pairs and stops
        // at the first that fails.
        QVERIFY2(ratio >= minimum,
                 qPrintable(QStringLiteral("%1 on %2: %3")
                                .arg(QLatin1String(pair.foreground.name), QLatin1String(pair.background.name))
                                .arg(ratio)));
    }
}

// The system colour scheme -----------------------------------------------------------------

void TestAppTheme::preferenceFromPortalValue_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<Preference>("expected");
    // Builds the nesting that D-Bus replies bring along: applied once it gives a variant in a
    // variant, applied twice a double wrapping like that of Read with one more level around the
    // number.
    const auto wrapped = [](const QVariant &value) { return QVariant::fromValue(QDBusVariant(value)); };
    QTest::newRow("no preference") << QVariant::fromValue(0u) << Preference::NoPreference;
    QTest::newRow("prefer dark") << QVariant::fromValue(1u) << Preference::Dark;
    QTest::newRow("prefer light") << QVariant::fromValue(2u) << Preference::Light;
    // Values outside the known ones count as no preference, so a portal that introduces a new
    // value does not switch the theme.
    QTest::newRow("unknown value") << QVariant::fromValue(7u) << Preference::NoPreference;
    QTest::newRow("wrapped once") << wrapped(QVariant::fromValue(1u)) << Preference::Dark;
    QTest::newRow("wrapped twice") << wrapped(wrapped(QVariant::fromValue(2u))) << Preference::Light;
    // A signed integer is accepted like an unsigned one. Text and booleans in the rows below are
    // refused, although QVariant could convert both "1" and true to the number 1.
    QTest::newRow("signed integer") << QVariant::fromValue(1) << Preference::Dark;
    QTest::newRow("text") << QVariant(QStringLiteral("1")) << Preference::NoPreference;
    QTest::newRow("boolean") << QVariant(true) << Preference::NoPreference;
    QTest::newRow("nothing") << QVariant() << Preference::NoPreference;
}

void TestAppTheme::preferenceFromPortalValue() {
    QFETCH(QVariant, value);
    QFETCH(Preference, expected);
    // Only the conversion is tested, without a bus or a portal, so a failure here points at the
    // unwrapping and not at the transport.
    QCOMPARE(PortalColorSchemeSource::preferenceFromValue(value), expected);
}

void TestAppTheme::fakePortalWrapsReadTwice() {
    // The stand-in must answer Read like the real portal, or the tests below prove nothing.
    FakeDesktopPortal portal({.hasReadOne = true, .colorScheme = 1u});
    QVERIFY(portal.start());
    for (const QString &method : {QStringLiteral("Read"), QStringLiteral("ReadOne")}) {
        QDBusMessage call = QDBusMessage::createMethodCall(PortalColorSchemeSource::serviceName(),
                                                           PortalColorSchemeSource::objectPath(),
                                                           PortalColorSchemeSource::interfaceName(), method);
        call << PortalColorSchemeSource::settingNamespace() << PortalColorSchemeSource::settingKey();
        const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call);
        QTRY_VERIFY(pending.isFinished());
        const QDBusMessage reply = pending.reply();
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // On the bus both methods return a single variant. The difference lies one level deeper,
        // so the signature alone cannot tell them apart.
        QCOMPARE(reply.signature(), QStringLiteral("v"));
        const QVariant outer = qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant();
        if (method == QLatin1String("Read")) {
            // Read holds another variant around the number, while ReadOne holds the number
            // directly. Code that unwraps only once would see a variant and not 1.
            QCOMPARE(outer.metaType(), QMetaType::fromType<QDBusVariant>());
            QCOMPARE(qvariant_cast<QDBusVariant>(outer).variant(), QVariant::fromValue(1u));
        } else {
            QCOMPARE(outer, QVariant::fromValue(1u));
        }
    }
}

// The calls column is the exact sequence of reads the portal should receive: ReadOne first, and
// Read only after ReadOne was refused. The changed value arrives by signal and so adds nothing to
// it.
void TestAppTheme::followsPortal_data() {
    QTest::addColumn<bool>("hasReadOne");
    QTest::addColumn<uint>("initialValue");
    QTest::addColumn<Preference>("initialPreference");
    QTest::addColumn<uint>("changedValue");
    QTest::addColumn<Preference>("changedPreference");
    QTest::addColumn<QStringList>("calls");
    const QStringList readOne{QStringLiteral("ReadOne")};
    const QStringList readOneThenRead{QStringLiteral("ReadOne"), QStringLiteral("Read")};
    QTest::newRow("dark, then light") << true << 1u << Preference::Dark << 2u << Preference::Light << readOne;
    QTest::newRow("dark, then light (portal with Read only)")
        << false << 1u << Preference::Dark << 2u << Preference::Light << readOneThenRead;
    QTest::newRow("light, then dark") << true << 2u << Preference::Light << 1u << Preference::Dark << readOne;
    QTest::newRow("no preference, then dark (portal with Read only)")
        << false << 0u << Preference::NoPreference << 1u << Preference::Dark << readOneThenRead;
    QTest::newRow("dark, then no preference")
        << true << 1u << Preference::Dark << 0u << Preference::NoPreference << readOne;
    // A preference that turns into an unknown value must be given up, so the theme goes from dark
    // back to light and does not stay as it was.
    QTest::newRow("dark, then an unknown value")
        << true << 1u << Preference::Dark << 9u << Preference::NoPreference << readOne;
}

void TestAppTheme::followsPortal() {
    QFETCH(bool, hasReadOne);
    QFETCH(uint, initialValue);
    QFETCH(Preference, initialPreference);
    QFETCH(uint, changedValue);
    QFETCH(Preference, changedPreference);
    QFETCH(QStringList, calls);
    FakeDesktopPortal portal({.hasReadOne = hasReadOne, .colorScheme = initialValue});
    QVERIFY(portal.start());

    // Declared before the theme and so destroyed after it: the SystemColorScheme that the theme
    // watches remains alive for as long as the theme does.
    QObject owner;
    auto *system = new SystemColorScheme(&owner);
    AppTheme theme(system);
    // The spies are set up before the event loop runs, so the change caused by the first answer is
    // counted as well.
    QSignalSpy currentChanged(&theme, &AppTheme::currentChanged);
    QSignalSpy darkChanged(&theme, &AppTheme::darkChanged);
    QTRY_VERIFY(system->isSettled());
    QCOMPARE(system->preference(), initialPreference);
    QCOMPARE(portal.calls(), calls);
    const bool initiallyDark = initialPreference == Preference::Dark;
    QCOMPARE(theme.isDark(), initiallyDark);
    QVERIFY(theme.current() == (initiallyDark ? AppTheme::darkTheme() : AppTheme::lightTheme()));
    // The theme starts out light, so only a first answer of dark is a change. Light and no
    // preference both leave it as it is, without a signal.
    QCOMPARE(darkChanged.size(), initiallyDark ? 1 : 0);
    QCOMPARE(currentChanged.size(), darkChanged.size());

    portal.emitSettingChanged(PortalColorSchemeSource::settingNamespace(),
                              PortalColorSchemeSource::settingKey(), QVariant::fromValue(changedValue));
    QTRY_COMPARE(system->preference(), changedPreference);
    const bool finallyDark = changedPreference == Preference::Dark;
    QCOMPARE(theme.isDark(), finallyDark);
    QCOMPARE(theme.current().dark, finallyDark);
    QVERIFY(theme.current() == (finallyDark ? AppTheme::darkTheme() : AppTheme::lightTheme()));
    // The total since the start. "dark, then light" gives 1 + 1 = 2, "light, then dark" gives 0 +
    // 1 = 1, and "dark, then an unknown value" gives 2, because no preference is shown as light.
    QCOMPARE(darkChanged.size(), (initiallyDark ? 1 : 0) + (initiallyDark != finallyDark ? 1 : 0));
    QCOMPARE(currentChanged.size(), darkChanged.size());
    // A change is received, not read again.
    QCOMPARE(portal.calls(), calls);
}

void TestAppTheme::appThemeCreatedAfterPortalIsDark() {
    FakeDesktopPortal portal({.hasReadOne = true, .colorScheme = 1u});
    QVERIFY(portal.start());
    // Without a SystemColorScheme passed in, the theme must still find the portal and follow it.
    AppTheme theme(nullptr);
    // The answer comes over the bus, so the theme is not dark right after construction; the wait
    // lets the reply arrive.
    QTRY_VERIFY(theme.isDark());
    QVERIFY(theme.current() == AppTheme::darkTheme());
    // A fixed colour, so that the test does not rest only on comparing darkTheme() with itself.
    QCOMPARE(theme.current().colors.primary, QColor::fromRgb(0xFFB4AB));

    portal.emitSettingChanged(PortalColorSchemeSource::settingNamespace(),
                              PortalColorSchemeSource::settingKey(), QVariant::fromValue(2u));
    QTRY_VERIFY(!theme.isDark());
    QVERIFY(theme.current() == AppTheme::lightTheme());
}

void TestAppTheme::ignoresOtherSettings() {
    FakeDesktopPortal portal({.hasReadOne = true, .colorScheme = 1u});
    QVERIFY(portal.start());
    SystemColorScheme system;
    QTRY_VERIFY(system.isSettled());
    QCOMPARE(system.preference(), Preference::Dark);
    QSignalSpy changes(&system, &SystemColorScheme::preferenceChanged);

    // The right namespace with another key, followed by the right key in another namespace. Both
    // carry 2, which would turn the preference to light if only one half of the name were checked.
    portal.emitSettingChanged(PortalColorSchemeSource::settingNamespace(), QStringLiteral("accent-color"),
                              QVariant::fromValue(2u));
    portal.emitSettingChanged(QStringLiteral("org.gnome.desktop.interface"),
                              PortalColorSchemeSource::settingKey(), QVariant::fromValue(2u));
    // Signals arrive in order: once this one is seen, the two above have been handled.
    portal.emitSettingChanged(PortalColorSchemeSource::settingNamespace(),
                              PortalColorSchemeSource::settingKey(), QVariant::fromValue(0u));
    QTRY_COMPARE(system.preference(), Preference::NoPreference);
    // Exactly one change, from dark to no preference. Had either of the other signals been
    // accepted, light would have come in between and the count would be higher.
    QCOMPARE(changes.size(), 1);
}

void TestAppTheme::changeDuringFirstReadWins() {
    // The portal answers the first read late, after notifying a newer value: the answer is
    // older than the notification and must not undo it.
    FakeDesktopPortal portal({.hasReadOne = true, .colorScheme = 1u, .holdReplies = true});
    QVERIFY(portal.start());
    SystemColorScheme system;
    // The read must have reached the portal before the change is sent; otherwise the change would
    // not fall within the first read.
    QTRY_COMPARE(portal.calls().size(), 1);
    portal.emitSettingChanged(PortalColorSchemeSource::settingNamespace(),
                              PortalColorSchemeSource::settingKey(), QVariant::fromValue(2u));
    QTRY_COMPARE(system.preference(), Preference::Light);
    // The value is known already, but the scheme counts as settled only once its read has been
    // answered.
    QVERIFY(!system.isSettled());
    portal.releaseHeldReplies();
    QTRY_VERIFY(system.isSettled());
    // The released answer says 1, dark, as it was when the read was made. It completes the read
    // but must not replace the newer 2, light.
    QCOMPARE(system.preference(), Preference::Light);
}

void TestAppTheme::portalWithoutTheSettingGivesLight() {
    FakeDesktopPortal portal({.hasReadOne = false, .colorScheme = std::nullopt});
    QVERIFY(portal.start());
    SystemColorScheme system;
    QSignalSpy changes(&system, &SystemColorScheme::preferenceChanged);
    QTRY_VERIFY(system.isSettled());
    // Both reads fail, for different reasons: ReadOne does not exist and Read does not know the
    // setting. The scheme has to try both before it settles.
    QCOMPARE(portal.calls(), (QStringList{QStringLiteral("ReadOne"), QStringLiteral("Read")}));
    QCOMPARE(system.preference(), Preference::NoPreference);
    QVERIFY(!system.isDark());
    // No preference is the state it started with, so settling on it is not a change and must not
    // be signalled.
    QCOMPARE(changes.size(), 0);
}

void TestAppTheme::noPortalGivesLight() {
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
        PortalColorSchemeSource::serviceName()));
    QObject owner;
    auto *system = new SystemColorScheme(&owner);
    AppTheme theme(system);
    // Settling must also happen when nobody answers. init() turns any warning into a failure, so
    // the missing portal has to be handled quietly as well.
    QTRY_VERIFY(system->isSettled());
    QCOMPARE(system->preference(), Preference::NoPreference);
    QVERIFY(!theme.isDark());
    QVERIFY(theme.current() == AppTheme::lightTheme());
}

void TestAppTheme::followsPortalStartedLater() {
    // Portals are often started on demand, after the application: its changes still count.
    SystemColorScheme system;
    QTRY_VERIFY(system.isSettled());
    QCOMPARE(system.preference(), Preference::NoPreference);

    FakeDesktopPortal portal({.hasReadOne = true, .colorScheme = 1u});
    QVERIFY(portal.start());
    // The change is announced explicitly, as the subscription made while no portal existed is what
    // has to deliver it.
    portal.emitSettingChanged(PortalColorSchemeSource::settingNamespace(),
                              PortalColorSchemeSource::settingKey(), QVariant::fromValue(1u));
    QTRY_COMPARE(system.preference(), Preference::Dark);
}

// The two themes ---------------------------------------------------------------------------

void TestAppTheme::sharedShapes_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestAppTheme::sharedShapes() {
    QFETCH(bool, dark);
    const ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    QCOMPARE(theme.dark, dark);
    // The seed is written out here, not taken from AppTheme::seed, so a changed constant would be
    // noticed.
    QVERIFY(theme.colors == SchemeColors::fromSourceColor(0xFF3B1F1C, dark));
    QCOMPARE(theme.cardElevation, 2);
    QCOMPARE(theme.cardRadius, 12.0);
    QCOMPARE(theme.textFieldFilled, true);
    QCOMPARE(theme.textFieldBorderRadius, 8.0);
    QCOMPARE(theme.buttonHorizontalPadding, 24.0);
    QCOMPARE(theme.buttonVerticalPadding, 12.0);
    QCOMPARE(theme.buttonRadius, 8.0);
    QCOMPARE(theme.titleBarElevation, 0);
    QCOMPARE(theme.titleBarCenterTitle, false);
}

void TestAppTheme::dataTableColors_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QColor>("row");
    QTest::addColumn<QColor>("heading");
    const QColor heading = QColor::fromRgba(0xFFF5F5F5);
    // 10% and 5% of 255, rounded.
    const QColor blue = QColor::fromRgba(0x1A2196F3);
    // 5% of 255 is 12.75, which gives 0x0D (13); the 10% above is 25.5, which gives 0x1A (26).
    const QColor grey = QColor::fromRgba(0x0D9E9E9E);
    QTest::newRow("light, plain row") << false << false << false << QColor() << heading;
    QTest::newRow("light, hovered row") << false << false << true << grey << heading;
    QTest::newRow("light, selected row") << false << true << false << blue << heading;
    // Selection wins over hovering: the row keeps the blue and the two tints are not mixed.
    QTest::newRow("light, selected and hovered row") << false << true << true << blue << heading;
    // The dark theme sets no table colours of its own. An invalid QColor stands for that in each
    // of its rows, whatever the selection and hover state.
    QTest::newRow("dark, plain row") << true << false << false << QColor() << QColor();
    QTest::newRow("dark, hovered row") << true << false << true << QColor() << QColor();
    QTest::newRow("dark, selected row") << true << true << false << QColor() << QColor();
    QTest::newRow("dark, selected and hovered row") << true << true << true << QColor() << QColor();
}

void TestAppTheme::dataTableColors() {
    QFETCH(bool, dark);
    QFETCH(bool, selected);
    QFETCH(bool, hovered);
    QFETCH(QColor, row);
    QFETCH(QColor, heading);
    const ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    QCOMPARE(theme.dataRowColor(selected, hovered), row);
    QCOMPARE(theme.dataTableHeadingColor, heading);
    // The same through the meta-object, as QML calls it.
    const QMetaObject &meta = ThemeData::staticMetaObject;
    // indexOfMethod() needs the normalized signature, without spaces or parameter names;
    // "dataRowColor(bool, bool)" would not be found.
    const QMetaMethod method = meta.method(meta.indexOfMethod("dataRowColor(bool,bool)"));
    QColor invoked;
    // invokeOnGadget() takes a non-const pointer, hence the cast. The method is also called on the
    // const object above, so it does not change the theme.
    QVERIFY(method.invokeOnGadget(const_cast<ThemeData *>(&theme), Q_RETURN_ARG(QColor, invoked),
                                  Q_ARG(bool, selected), Q_ARG(bool, hovered)));
    QCOMPARE(invoked, row);
}

void TestAppTheme::themesAreBuiltAnew() {
    ThemeData light = AppTheme::lightTheme();
    QVERIFY(light == AppTheme::lightTheme());
    // Shows that the comparison can tell two themes apart at all; an operator that returned true
    // for everything would pass the line before.
    QVERIFY(!(light == AppTheme::darkTheme()));
    // A theme is a value: changing one copy leaves the next one untouched.
    light.cardRadius = 0;
    light.colors.primary = Qt::green;
    QCOMPARE(AppTheme::lightTheme().cardRadius, 12.0);
    QCOMPARE(AppTheme::lightTheme().colors.primary, QColor::fromRgb(0x904A43));

    // The same values through the singleton's properties.
    AppTheme *theme = AppTheme::instance();
    // Read by property name, as QML does it, so a property that is missing or renamed gives a
    // default value and fails here.
    QVERIFY(theme->property("lightTheme").value<ThemeData>() == AppTheme::lightTheme());
    QVERIFY(theme->property("darkTheme").value<ThemeData>() == AppTheme::darkTheme());
}

void TestAppTheme::primaryIsTheSeedsBrownInBothThemes() {
    const double seedHue = Hct::fromArgb(AppTheme::seed).hue();
    for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        const Hct primary = Hct::fromArgb(theme.colors.primary.rgba());
        // The primary colour is not the seed itself but a tone from a palette with the seed's hue,
        // so only the hue is compared. Five degrees allow for 8-bit rounding, and remainder()
        // handles hues on both sides of 0.
        QVERIFY2(std::abs(std::remainder(primary.hue() - seedHue, 360.0)) < 5.0,
                 qPrintable(QString::number(primary.hue())));
    }
}

void TestAppTheme::qmlSingleton() {
    QQmlEngine engine;
    // The modules are looked up in the resources, so the test does not depend on QML files
    // installed on the machine.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    // Bindings on one probe object read the singleton the way the screens do: nested values of the
    // theme, a colour role, a shape and a method call with arguments. The C++ side then compares
    // each result.
    component.setData(R"(
        import QtQuick
        import ZelkFleet
        QtObject {
            property QtObject theme: AppTheme
            property bool dark: AppTheme.dark
            property bool currentDark: AppTheme.current.dark
            property color primary: AppTheme.current.colors.primary
            property color lightPrimary: AppTheme.lightTheme.colors.primary
            property color darkOnSurface: AppTheme.darkTheme.colors.onSurface
            property real cardRadius: AppTheme.current.cardRadius
            property real buttonHorizontalPadding: AppTheme.current.buttonHorizontalPadding
            property color heading: AppTheme.lightTheme.dataTableHeadingColor
            property color selectedAndHovered: AppTheme.lightTheme.dataRowColor(true, true)
        }
    )",
                      QUrl(QStringLiteral("qrc:/tst_theme/Probe.qml")));
    std::unique_ptr<QObject> probe(component.create());
    // create() returns null when the QML has an error; the component's own message then says which
    // import or property was at fault.
    QVERIFY2(probe, qPrintable(component.errorString()));

    AppTheme *theme = AppTheme::instance();
    QCOMPARE(probe->property("theme").value<QObject *>(), theme);
    // With C++ ownership the engine leaves the object alone when it shuts down. Were it owned by
    // QML, the first engine to go would delete the theme the whole process uses.
    QCOMPARE(QQmlEngine::objectOwnership(theme), QQmlEngine::CppOwnership);
    // Compared with the singleton's present state and not with a fixed value, since that state
    // belongs to the process and not to this test.
    QCOMPARE(probe->property("dark").toBool(), theme->isDark());
    QCOMPARE(probe->property("currentDark").toBool(), theme->isDark());
    QCOMPARE(probe->property("primary").value<QColor>(), theme->current().colors.primary);
    QCOMPARE(probe->property("lightPrimary").value<QColor>(), QColor::fromRgb(0x904A43));
    QCOMPARE(probe->property("darkOnSurface").value<QColor>(), QColor::fromRgb(0xF1DEDC));
    QCOMPARE(probe->property("cardRadius").toDouble(), 12.0);
    QCOMPARE(probe->property("buttonHorizontalPadding").toDouble(), 24.0);
    QCOMPARE(probe->property("heading").value<QColor>(), QColor::fromRgb(0xF5F5F5));
    QCOMPARE(probe->property("selectedAndHovered").value<QColor>(), QColor::fromRgba(0x1A2196F3));

    // Every engine gets the same instance, and none deletes it.
    {
        // The inner scope destroys the second engine before the last comparison. The probe object
        // is declared after the engine and so goes first.
        QQmlEngine other;
        other.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent second(&other);
        second.setData("import QtQuick\nimport ZelkFleet\nQtObject { property QtObject theme: AppTheme }",
                       QUrl(QStringLiteral("qrc:/tst_theme/Second.qml")));
        std::unique_ptr<QObject> object(second.create());
        QVERIFY2(object, qPrintable(second.errorString()));
        QCOMPARE(object->property("theme").value<QObject *>(), theme);
    }
    QCOMPARE(AppTheme::instance(), theme);
}

void TestAppTheme::singletonFollowsSystem() {
    // The process-wide theme, QML bound to it, and the shared package's Theme that the
    // controls read, follow a portal that appears later.
    AppTheme *theme = AppTheme::instance();
    QVERIFY(!theme->isDark());
    QVERIFY(Theme::instance()->current() == theme->current());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    // Two modules are bound side by side: the application's theme and the shared package's Theme.
    // Both must show the same values at each step.
    component.setData("import QtQuick\nimport ZelkFleet\nimport ZelkShared as Shared\n"
                      "QtObject { property bool dark: AppTheme.dark; "
                      "property color background: AppTheme.current.colors.background; "
                      "property QtObject shared: Shared.Theme; "
                      "property bool sharedDark: Shared.Theme.dark; "
                      "property color sharedBackground: Shared.Theme.current.colors.background; "
                      "property real sharedCardRadius: Shared.Theme.current.cardRadius }",
                      QUrl(QStringLiteral("qrc:/tst_theme/Bound.qml")));
    std::unique_ptr<QObject> probe(component.create());
    QVERIFY2(probe, qPrintable(component.errorString()));
    QCOMPARE(probe->property("shared").value<QObject *>(), Theme::instance());
    QCOMPARE(QQmlEngine::objectOwnership(Theme::instance()), QQmlEngine::CppOwnership);
    QCOMPARE(probe->property("sharedCardRadius").toDouble(), 12.0);

    // QVERIFY and QCOMPARE return only from the function they stand in, here the lambda. A failure
    // inside it would let the test carry on, which is why the callers ask currentTestFailed()
    // afterwards.
    const auto check = [&probe](bool dark, QRgb background) {
        QCOMPARE(probe->property("dark").toBool(), dark);
        QCOMPARE(probe->property("sharedDark").toBool(), dark);
        QCOMPARE(probe->property("background").value<QColor>(), QColor::fromRgb(background));
        QCOMPARE(probe->property("sharedBackground").value<QColor>(), QColor::fromRgb(background));
        QVERIFY(Theme::instance()->current() == (dark ? AppTheme::darkTheme() : AppTheme::lightTheme()));
    };
    check(false, 0xFFF8F7);
    if (QTest::currentTestFailed())
        return;
    // Set up after the starting state has been checked, so it counts only the changes the portal
    // causes below.
    QSignalSpy sharedChanged(Theme::instance(), &Theme::currentChanged);

    FakeDesktopPortal portal({.hasReadOne = true, .colorScheme = 1u});
    QVERIFY(portal.start());
    // The process-wide theme finished its first read long before this portal existed, so it is
    // told the value by signal.
    portal.emitSettingChanged(PortalColorSchemeSource::settingNamespace(),
                              PortalColorSchemeSource::settingKey(), QVariant::fromValue(1u));
    QTRY_VERIFY(theme->isDark());
    // The C++ property and the QML binding are awaited separately, so that a binding that does not
    // update is told apart from a theme that does not change.
    QTRY_VERIFY(probe->property("dark").toBool());
    check(true, 0x1A1110);
    if (QTest::currentTestFailed())
        return;
    // One switch of the system gives one change of the shared theme, although several of its
    // values differ. The count becomes 2 after the switch back to light.
    QCOMPARE(sharedChanged.size(), 1);

    portal.emitSettingChanged(PortalColorSchemeSource::settingNamespace(),
                              PortalColorSchemeSource::settingKey(), QVariant::fromValue(2u));
    QTRY_VERIFY(!probe->property("dark").toBool());
    check(false, 0xFFF8F7);
    QCOMPARE(sharedChanged.size(), 2);
}

void TestAppTheme::onlyTheProcessWideThemeDrivesTheControls() {
    // A theme of its own (following another system setting) leaves the controls' theme alone.
    const ThemeData before = Theme::instance()->current();
    QSignalSpy sharedChanged(Theme::instance(), &Theme::currentChanged);
    // The portal offers the opposite of what is in effect, 1 (dark) if the controls are light and
    // 2 (light) if they are dark, so the separate theme is bound to differ. No change signal is
    // sent, because the process-wide theme would follow that too.
    FakeDesktopPortal portal({.hasReadOne = true, .colorScheme = before.dark ? 2u : 1u});
    QVERIFY(portal.start());
    AppTheme own(nullptr);
    // The separate theme must really have switched first; without this wait the unchanged count
    // below would mean nothing.
    QTRY_COMPARE(own.isDark(), !before.dark);
    QCOMPARE(sharedChanged.size(), 0);
    QVERIFY(Theme::instance()->current() == before);

    // Setting the theme in effect again is no change.
    Theme::instance()->setCurrent(before);
    // An equal value must not be announced, or everything bound to the theme would be evaluated
    // again for nothing.
    QCOMPARE(sharedChanged.size(), 0);
}

// This variant creates an application with GUI support, which the Qt Quick imports in the QML
// tests rely on, and runs the event loop that signals from the bus need.
QTEST_MAIN(TestAppTheme)
#include "tst_app_theme.moc"

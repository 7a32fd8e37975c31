// The controls of the kit (buttons, card, text field, dialog, chip, tooltip, dropdown, switch)
// in a real window:
// a gallery of every control in each state, photographed in each look (light and dark, English
// and French, the system's scheme switched through the desktop portal) into <build>/screenshots,
// and the checks a reviewer makes of them: labels as given and whole, the theme's shapes, a
// dialog that dims the page, a readable tooltip, the states a user brings about.

#include "core/models/dropdown_entry_model.h"
#include "core/theme/app_theme.h"
#include "theme/theme.h"
#include "ui_fixture.h"

#include <QPainter>
#include <QPointer>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using Ui::contrast;
using Ui::luminance;

// Whether two colours differ by at most tolerance in every channel.
bool near(const QColor &a, const QColor &b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor &color) {
    return color.name(QColor::HexArgb);
}

// The colour seen where a colour of the given opacity lies over an opaque one.
QColor blend(const QColor &under, const QColor &over, double opacity) {
    return QColor::fromRgbF(float(under.redF() * (1 - opacity) + over.redF() * opacity),
                            float(under.greenF() * (1 - opacity) + over.greenF() * opacity),
                            float(under.blueF() * (1 - opacity) + over.blueF() * opacity));
}

QColor colorOf(const QObject *object, const char *property = "color") {
    return object ? object->property(property).value<QColor>() : QColor();
}

QQuickItem *backgroundOf(const QObject *control) {
    return control ? control->property("background").value<QQuickItem *>() : nullptr;
}

ThemeData themeNamed(const QString &name) {
    return name == u"dark" ? AppTheme::darkTheme() : AppTheme::lightTheme();
}

const QUrl gallery =
    QUrl::fromLocalFile(QStringLiteral(ZELK_SOURCE_DIR "/tests/core/widgets/ControlsGallery.qml"));

} // namespace

class TestControlsUi : public QObject {
    Q_OBJECT

public:
    // Before the application exists: the application's style, whose button font is upper-case.
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void looksInBothThemesAndLanguages();

    void labelsAsGiven();
    void shapesFromTheTheme();
    void buttonColours_data();
    void buttonColours();
    void toolTipIsReadable_data();
    void toolTipIsReadable();
    void textFieldLabelFloats();
    void chipToggles();
    void statesOfAButton();
    void keyboardFocusRing();
    void accessibleNames();
    void dialogButtonsConfirmLast();
    void dropdownMenuInEachLook();
    void dropdownKeysSkipDisabledEntries();
    void dropdownShowsWhatThePageHolds();
    void dropdownFollowsItsEntriesInPlace();
    void tabLabelsWholeWhenTheyFit_data();
    void tabLabelsWholeWhenTheyFit();
    void switchesAskAndShow();

private:
    // The gallery in a new window, shown, active and laid out, in the given theme (the system's
    // scheme switched to it).
    QQuickWindow *showGallery(const QString &theme);
    QQuickItem *find(const QString &name) const { return m_ui.findObject<QQuickItem>(name); }
    QObject *findObject(const QString &name) const { return m_ui.findObject<QObject>(name); }
    void hover(QQuickItem *item) {
        QVERIFY(item);
        m_ui.hover(item);
    }
    // Waits until nothing in the window moves any more (animations of opacity and scale).
    void settle();

    UiFixture m_ui;
};

void TestControlsUi::initTestCase() {
    QVERIFY(m_ui.start());
    // The app's theme, as the app starts it, is the kit's.
    QVERIFY(Theme::instance()->current() == AppTheme::instance()->current());
}

void TestControlsUi::init() {
    // The controls load and run without a single QML warning.
    m_ui.beginTest();
}

void TestControlsUi::cleanup() {
    m_ui.endTest();
    // A test may have put a theme of its own in effect: the app's again.
    Theme::instance()->setCurrent(AppTheme::instance()->current());
}

void TestControlsUi::cleanupTestCase() {
    m_ui.finish();
}

QQuickWindow *TestControlsUi::showGallery(const QString &theme) {
    m_ui.closeWindow();
    if (!m_ui.portal()->switchScheme(theme == u"dark"))
        return nullptr;
    return m_ui.show(gallery);
}

void TestControlsUi::settle() {
    QImage previous = m_ui.window()->grabWindow();
    for (int attempt = 0; attempt < 20; ++attempt) {
        QTest::qWait(100);
        QImage current = m_ui.window()->grabWindow();
        if (current == previous)
            return;
        previous = std::move(current);
    }
}

// The gallery in each look: the page with a tooltip shown, then the same page under the open
// confirmation dialog, side by side, the buttons with a focus ring below them, in
// <build>/screenshots/controls-<theme>-<locale>.png; every text on it whole but the long one a
// dropdown cuts on purpose.
void TestControlsUi::looksInBothThemesAndLanguages() {
    const auto checkWhole = [this] {
        const QStringList cut =
            Ui::cutTexts(m_ui.window(), {u"Acme Corporation, headquarters and every branch office"_s});
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    };
    QVERIFY(m_ui.forEachLook([&](bool dark, const QString &) {
        const ThemeData data = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        QVERIFY(m_ui.show(gallery));
        QCOMPARE(Theme::instance()->isDark(), dark);

        // One field with the focus, the tooltip of an icon button shown.
        QQuickItem *focused = find(u"focusedField"_s);
        QVERIFY(focused);
        focused->forceActiveFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(focused->hasActiveFocus());
        QQuickItem *toolTipButton = find(u"toolTipButton"_s);
        hover(toolTipButton);
        QVERIFY(Ui::openToolTip(toolTipButton, u"iconButtonToolTip"_s));
        settle();
        checkWhole();
        const QImage page = m_ui.window()->grabWindow();
        QVERIFY(!page.isNull());

        // The page is drawn in the theme's colours: its background is the surface colour.
        const QPoint corner(m_ui.window()->width() - 6, m_ui.window()->height() - 6);
        const QColor pageColour = page.pixelColor(corner);
        QVERIFY2(near(pageColour, data.colors.surface), qPrintable(describe(pageColour)));

        // The buttons with the keyboard focus ring on the first one, for a look at the ring.
        QTest::mouseMove(m_ui.window(), QPoint(2, 2));
        // Gone with the pointer.
        QTRY_VERIFY(!toolTipButton->findChild<QObject *>(u"iconButtonToolTip"_s));
        find(u"filledButton"_s)->forceActiveFocus(Qt::TabFocusReason);
        settle();
        QQuickItem *grid = find(u"buttonGrid"_s);
        QVERIFY(grid);
        const QRect gridRect =
            grid->mapRectToScene(QRectF(-8, -8, grid->width() + 16, grid->height() + 16)).toAlignedRect();
        const QImage focusRing = m_ui.window()->grabWindow().copy(gridRect);

        // The dialog opens over the page and dims it with the scrim, never lightens it.
        auto *dialog = findObject(u"dialog"_s);
        QVERIFY(dialog);
        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(dialog->property("opened").toBool());
        settle();
        checkWhole();
        const QImage dimmed = m_ui.window()->grabWindow();
        const QColor dimmedColour = dimmed.pixelColor(corner);
        QVERIFY2(luminance(dimmedColour) < luminance(pageColour) * 0.8,
                 qPrintable(describe(pageColour) + u" under the dialog: "_s + describe(dimmedColour)));
        const QColor expected = blend(pageColour, data.colors.scrim, 0.32);
        QVERIFY2(near(dimmedColour, expected, 4),
                 qPrintable(describe(dimmedColour) + u" expected "_s + describe(expected)));
        // Everything under the dialog is darker, the controls too (sampled at the filled button).
        QQuickItem *filled = find(u"filledButton"_s);
        QVERIFY(filled);
        const QPoint onButton = filled->mapToScene(QPointF(6, filled->height() / 2)).toPoint();
        QVERIFY(luminance(dimmed.pixelColor(onButton)) < luminance(page.pixelColor(onButton)));

        // The dialog's own surface: surface container high.
        auto *dialogItem = dialog->property("contentItem").value<QQuickItem *>()->parentItem();
        QVERIFY(dialogItem);
        const QPoint inDialog = dialogItem->mapToScene(QPointF(dialogItem->width() / 2, 8)).toPoint();
        const QColor dialogColour = dimmed.pixelColor(inDialog);
        QVERIFY2(near(dialogColour, data.colors.surfaceContainerHigh),
                 qPrintable(describe(dialogColour) + u" expected "_s +
                            describe(data.colors.surfaceContainerHigh)));

        // The page, the page under the dialog, and below them the buttons with a focus ring.
        QImage sheet(page.width() * 2 + 16, page.height() + 16 + focusRing.height(), QImage::Format_RGB32);
        sheet.fill(Qt::white);
        {
            QPainter painter(&sheet);
            painter.drawImage(0, 0, page);
            painter.drawImage(page.width() + 16, 0, dimmed);
            painter.drawImage(0, page.height() + 16, focusRing);
        }
        QVERIFY(m_ui.shoot(sheet, u"controls"_s));

        QMetaObject::invokeMethod(dialog, "close");
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }));
}

void TestControlsUi::labelsAsGiven() {
    QVERIFY(showGallery(u"light"_s));
    const QList<QQuickItem *> labels = m_ui.window()->findChildren<QQuickItem *>(u"buttonLabel"_s);
    QVERIFY(labels.size() >= 12);
    for (QQuickItem *label : labels) {
        const QString text = label->property("text").toString();
        const QFont font = label->property("font").value<QFont>();
        QVERIFY2(font.capitalization() == QFont::MixedCase, qPrintable(text));
        // The text of the button itself, as given.
        QCOMPARE(text, label->parentItem()->parentItem()->parentItem()->property("text").toString());
        QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
    }
    for (const QString &name : {u"filledButton"_s, u"tonalButton"_s, u"outlinedButton"_s, u"textButton"_s,
                                u"dangerButton"_s, u"selectedChip"_s}) {
        QObject *control = findObject(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->property("font").value<QFont>().capitalization(), QFont::MixedCase);
    }
    QCOMPARE(find(u"filledButton"_s)->property("text").toString(), u"Save changes"_s);
    QCOMPARE(find(u"dangerButton"_s)->property("text").toString(), u"Delete permanently"_s);
    // The chip's label, the tooltip's and the field's texts are plain text too.
    for (const QString &name :
         {u"chipLabel"_s, u"textFieldLabel"_s, u"textFieldError"_s, u"dialogTitle"_s, u"confirmText"_s}) {
        auto *item = m_ui.window()->findChild<QQuickItem *>(name);
        QVERIFY2(item, qPrintable(name));
        QCOMPARE(item->property("textFormat").toInt(), int(Qt::PlainText));
    }
}

void TestControlsUi::shapesFromTheTheme() {
    QVERIFY(showGallery(u"light"_s));
    const ThemeData theme = Theme::instance()->current();
    QCOMPARE(theme.cardRadius, 12.0);
    QCOMPARE(theme.buttonRadius, 8.0);
    QCOMPARE(theme.textFieldBorderRadius, 8.0);

    // Card: radius 12, elevation 2 (a shadow), the surface container colour.
    QQuickItem *card = find(u"card"_s);
    QQuickItem *cardBackground = backgroundOf(card);
    QVERIFY(cardBackground);
    QCOMPARE(cardBackground->property("radius").toDouble(), 12.0);
    QCOMPARE(colorOf(cardBackground), theme.colors.surfaceContainerLow);
    QQuickItem *shadow = Ui::descendant(cardBackground, u"elevationShadow"_s);
    QVERIFY(shadow);
    QCOMPARE(shadow->property("elevation").toDouble(), 2.0);
    QVERIFY(shadow->isVisible());

    // Buttons: radius 8, padding 24 across and 12 down (16 before a leading icon).
    for (const QString &name :
         {u"filledButton"_s, u"tonalButton"_s, u"outlinedButton"_s, u"dangerButton"_s}) {
        QQuickItem *button = find(name);
        QVERIFY2(button, qPrintable(name));
        QCOMPARE(backgroundOf(button)->property("radius").toDouble(), 8.0);
        QCOMPARE(button->property("rightPadding").toDouble(), 24.0);
        QCOMPARE(button->property("topPadding").toDouble(), 12.0);
        QCOMPARE(button->property("bottomPadding").toDouble(), 12.0);
        QCOMPARE(button->property("leftPadding").toDouble(), name == u"outlinedButton" ? 16.0 : 24.0);
    }
    QCOMPARE(backgroundOf(find(u"textButton"_s))->property("radius").toDouble(), 8.0);

    // Text field: its outline has corners of radius 8.
    QQuickItem *field = find(u"emptyField"_s);
    QVERIFY(field);
    QCOMPARE(field->property("radius").toDouble(), 8.0);

    // The dialog: radius 28.
    auto *dialog = findObject(u"dialog"_s);
    QVERIFY(dialog);
    QCOMPARE(backgroundOf(dialog)->property("radius").toDouble(), 28.0);

    // A change of the theme's shapes reaches the controls.
    ThemeData changed = theme;
    changed.cardRadius = 20;
    changed.buttonRadius = 4;
    Theme::instance()->setCurrent(changed);
    QCOMPARE(cardBackground->property("radius").toDouble(), 20.0);
    QCOMPARE(backgroundOf(find(u"filledButton"_s))->property("radius").toDouble(), 4.0);
}

void TestControlsUi::buttonColours_data() {
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << u"light"_s;
    QTest::newRow("dark") << u"dark"_s;
}

void TestControlsUi::buttonColours() {
    QFETCH(QString, theme);
    QVERIFY(showGallery(theme));
    const ColorScheme colors = themeNamed(theme).colors;
    const bool dark = themeNamed(theme).dark;
    const auto labelColour = [](QQuickItem *button) {
        return colorOf(Ui::descendant(button, u"buttonLabel"_s));
    };

    struct Expected {
        QString name;
        QColor container;
        QColor content;
    };
    const QColor none(Qt::transparent);
    const QList<Expected> enabled{
        {u"filledButton"_s, colors.primary, colors.onPrimary},
        {u"tonalButton"_s, colors.secondaryContainer, colors.onSecondaryContainer},
        {u"outlinedButton"_s, none, colors.primary},
        {u"textButton"_s, none, colors.primary},
        // Red in both themes (the dark scheme's error colour is its primary's pink).
        {u"dangerButton"_s, dark ? colors.errorContainer : colors.error,
         dark ? colors.onErrorContainer : colors.onError},
    };
    for (const Expected &button : enabled) {
        QQuickItem *item = find(button.name);
        QVERIFY2(item, qPrintable(button.name));
        QCOMPARE(colorOf(backgroundOf(item)).rgba(), button.container.rgba());
        QCOMPARE(labelColour(item), button.content);
        // Readable: at least 4.5:1 on its container (on the page for the ones without).
        const QColor under = button.container.alpha() ? button.container : colors.surface;
        QVERIFY2(contrast(button.content, under) >= 4.5, qPrintable(button.name));
    }
    QCOMPARE(QQmlProperty::read(backgroundOf(find(u"outlinedButton"_s)), u"border.color"_s).value<QColor>(),
             colors.outline);

    // Disabled: the label in on-surface at 38%, a container in on-surface at 12%.
    for (const QString &name :
         {u"filledButtonDisabled"_s, u"tonalButtonDisabled"_s, u"outlinedButtonDisabled"_s,
          u"textButtonDisabled"_s, u"dangerButtonDisabled"_s}) {
        QQuickItem *item = find(name);
        QVERIFY2(item, qPrintable(name));
        QVERIFY(!item->isEnabled());
        const QColor label = labelColour(item);
        QCOMPARE(label.rgb(), colors.onSurface.rgb());
        QCOMPARE(label.alpha(), qRound(0.38 * 255));
        const QColor container = colorOf(backgroundOf(item));
        const bool hasContainer =
            name.startsWith(u"filled") || name.startsWith(u"tonal") || name.startsWith(u"danger");
        QCOMPARE(container.alpha(), hasContainer ? qRound(0.12 * 255) : 0);
    }
    // A disabled button does not answer a click.
    QQuickItem *disabled = find(u"filledButtonDisabled"_s);
    QSignalSpy clicked(disabled, SIGNAL(clicked()));
    QTest::mouseClick(m_ui.window(), Qt::LeftButton, {},
                      disabled->mapToScene(QPointF(disabled->width() / 2, disabled->height() / 2)).toPoint());
    QCOMPARE(clicked.count(), 0);
}

void TestControlsUi::toolTipIsReadable_data() {
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << u"light"_s;
    QTest::newRow("dark") << u"dark"_s;
}

void TestControlsUi::toolTipIsReadable() {
    QFETCH(QString, theme);
    QVERIFY(showGallery(theme));
    const ColorScheme colors = themeNamed(theme).colors;
    QQuickItem *button = find(u"toolTipButton"_s);
    QVERIFY(button);
    // None before the pointer comes: it is made on the first hover.
    QVERIFY(!button->findChild<QObject *>(u"iconButtonToolTip"_s));

    hover(button);
    QObject *toolTip = Ui::openToolTip(button, u"iconButtonToolTip"_s);
    QVERIFY(toolTip);
    auto *text = toolTip->property("contentItem").value<QQuickItem *>();
    QQuickItem *background = backgroundOf(toolTip);
    QVERIFY(text && background);
    QCOMPARE(text->property("text").toString(), u"Show menu"_s);
    QCOMPARE(colorOf(text), colors.inverseOnSurface);
    QCOMPARE(colorOf(background), colors.inverseSurface);
    const double ratio = contrast(colorOf(text), colorOf(background));
    QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));

    // As drawn: the tooltip's background, above the button.
    settle();
    const QImage shot = m_ui.window()->grabWindow();
    const QRectF rect = background->mapRectToScene(QRectF(0, 0, background->width(), background->height()));
    QVERIFY(rect.bottom() <= button->mapToScene({}).y());
    const QColor drawn = shot.pixelColor(QPointF(rect.left() + 2, rect.center().y()).toPoint());
    QVERIFY2(near(drawn, colors.inverseSurface), qPrintable(describe(drawn)));

    // Leaving the button hides it, and lets it go.
    QPointer<QObject> shown(toolTip);
    QTest::mouseMove(m_ui.window(), QPoint(2, 2));
    QTRY_VERIFY(!shown);
}

void TestControlsUi::textFieldLabelFloats() {
    QVERIFY(showGallery(u"light"_s));
    const ColorScheme colors = Theme::instance()->current().colors;
    QQuickItem *field = find(u"emptyField"_s);
    QQuickItem *label = Ui::descendant(backgroundOf(field), u"textFieldLabel"_s);
    QVERIFY(field && label);
    const qreal containerTop = field->property("labelRoom").toReal();
    const auto labelCentre = [&] { return label->y() + label->height() * label->scale() / 2; };

    // Empty and unfocused: the label rests inside the field, full size.
    QCOMPARE(label->property("text").toString(), u"Name"_s);
    QVERIFY(!field->property("floated").toBool());
    QCOMPARE(label->scale(), 1.0);
    QVERIFY(labelCentre() > containerTop + 16);

    // Focused: it floats onto the top border, smaller, in the primary colour.
    field->forceActiveFocus(Qt::MouseFocusReason);
    QVERIFY(field->property("floated").toBool());
    QTRY_COMPARE(label->scale(), 0.75);
    QTRY_VERIFY(qAbs(labelCentre() - containerTop) < 1.5);
    QCOMPARE(colorOf(label), colors.primary);

    // Typed into, then the focus elsewhere: it stays up, as for a field filled from the start.
    for (const char key : {'M', 'a', 'r', 'i', 'e'})
        QTest::keyClick(m_ui.window(), key);
    QCOMPARE(field->property("text").toString(), u"Marie"_s);
    find(u"focusedField"_s)->forceActiveFocus(Qt::MouseFocusReason);
    QVERIFY(!field->hasActiveFocus());
    QVERIFY(field->property("floated").toBool());
    QCOMPARE(colorOf(label), colors.onSurfaceVariant);
    QQuickItem *filled = find(u"filledField"_s);
    QVERIFY(filled->property("floated").toBool());

    // Emptied without the focus: back inside.
    field->setProperty("text", QString());
    QVERIFY(!field->property("floated").toBool());
    QTRY_COMPARE(label->scale(), 1.0);

    // An error: the text below the field and the label in the error colour; the field is taller.
    QQuickItem *error = find(u"errorField"_s);
    QQuickItem *errorText = Ui::descendant(backgroundOf(error), u"textFieldError"_s);
    QVERIFY(errorText);
    QVERIFY(errorText->isVisible());
    QCOMPARE(errorText->property("text").toString(), u"This serial number is already in use"_s);
    QCOMPARE(colorOf(errorText), colors.error);
    QCOMPARE(colorOf(Ui::descendant(backgroundOf(error), u"textFieldLabel"_s)), colors.error);
    QVERIFY(errorText->mapToScene({}).y() >= error->mapToScene({}).y() + containerTop + 56);
    QVERIFY(error->height() > filled->height());
    QVERIFY(!Ui::descendant(backgroundOf(filled), u"textFieldError"_s)->isVisible());
    error->setProperty("errorText", QString());
    QVERIFY(!errorText->isVisible());
    QTRY_COMPARE(error->height(), filled->height());
}

void TestControlsUi::chipToggles() {
    QVERIFY(showGallery(u"light"_s));
    const ColorScheme colors = Theme::instance()->current().colors;
    QQuickItem *selected = find(u"selectedChip"_s);
    QQuickItem *unselected = find(u"unselectedChip"_s);
    QVERIFY(selected && unselected);
    QVERIFY(selected->property("checked").toBool());
    QVERIFY(!unselected->property("checked").toBool());
    QCOMPARE(colorOf(backgroundOf(selected)), colors.secondaryContainer);
    QCOMPARE(colorOf(backgroundOf(unselected)).alpha(), 0);
    QCOMPARE(QQmlProperty::read(backgroundOf(unselected), u"border.color"_s).value<QColor>(), colors.outline);
    // The count after the label, shown only when given.
    QVERIFY(Ui::descendant(selected, u"chipCount"_s)->isVisible());
    QVERIFY(!Ui::descendant(find(u"plainChip"_s), u"chipCount"_s)->isVisible());

    QSignalSpy toggled(unselected, SIGNAL(toggled()));
    const QPoint centre =
        unselected->mapToScene(QPointF(unselected->width() / 2, unselected->height() / 2)).toPoint();
    QTest::mouseClick(m_ui.window(), Qt::LeftButton, {}, centre);
    QCOMPARE(toggled.count(), 1);
    QVERIFY(unselected->property("checked").toBool());
    QCOMPARE(colorOf(backgroundOf(unselected)), colors.secondaryContainer);
    QTest::mouseClick(m_ui.window(), Qt::LeftButton, {}, centre);
    QVERIFY(!unselected->property("checked").toBool());

    // A disabled chip keeps its state.
    QQuickItem *disabled = find(u"disabledChip"_s);
    QTest::mouseClick(m_ui.window(), Qt::LeftButton, {},
                      disabled->mapToScene(QPointF(disabled->width() / 2, disabled->height() / 2)).toPoint());
    QVERIFY(!disabled->property("checked").toBool());
}

void TestControlsUi::statesOfAButton() {
    QVERIFY(showGallery(u"light"_s));
    QQuickItem *button = find(u"tonalButton"_s);
    QQuickItem *layer = Ui::descendant(backgroundOf(button), u"stateLayer"_s);
    QQuickItem *shadow = Ui::descendant(backgroundOf(button), u"elevationShadow"_s);
    QVERIFY(layer && shadow);
    QCOMPARE(layer->opacity(), 0.0);
    QVERIFY(!shadow->isVisible());

    // Hovered: the state layer at 8% and the button raised.
    hover(button);
    QTRY_VERIFY(button->property("hovered").toBool());
    QTRY_COMPARE(layer->opacity(), 0.08);
    QTRY_VERIFY(shadow->isVisible());

    // Pressed: 10%.
    const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QTest::mousePress(m_ui.window(), Qt::LeftButton, {}, centre);
    QVERIFY(button->property("pressed").toBool());
    QTRY_COMPARE(layer->opacity(), 0.10);
    QTest::mouseRelease(m_ui.window(), Qt::LeftButton, {}, centre);

    // Away: nothing.
    QTest::mouseMove(m_ui.window(), QPoint(2, 2));
    QTRY_COMPARE(layer->opacity(), 0.0);
    // A click does not show the keyboard focus ring.
    QVERIFY(!Ui::descendant(backgroundOf(button), u"focusRing"_s)->isVisible());
}

void TestControlsUi::keyboardFocusRing() {
    QVERIFY(showGallery(u"light"_s));
    QQuickItem *filled = find(u"filledButton"_s);
    QQuickItem *tonal = find(u"tonalButton"_s);
    QQuickItem *ring = Ui::descendant(backgroundOf(filled), u"focusRing"_s);
    QVERIFY(ring);
    QVERIFY(!ring->isVisible());

    // By keyboard: the ring outside the button, in the secondary colour.
    filled->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(filled->property("visualFocus").toBool());
    QVERIFY(ring->isVisible());
    QCOMPARE(QQmlProperty::read(ring, u"border.color"_s).value<QColor>(),
             Theme::instance()->current().colors.secondary);
    QVERIFY(ring->width() > filled->width() && ring->height() > filled->height());

    // Tab moves it on to the next button; Space presses the focused one.
    QTest::keyClick(m_ui.window(), Qt::Key_Tab);
    QTRY_VERIFY(tonal->hasActiveFocus());
    QVERIFY(!ring->isVisible());
    QVERIFY(Ui::descendant(backgroundOf(tonal), u"focusRing"_s)->isVisible());
    QSignalSpy clicked(tonal, SIGNAL(clicked()));
    QTest::keyClick(m_ui.window(), Qt::Key_Space);
    QCOMPARE(clicked.count(), 1);

    // The same for a chip and an icon button.
    for (const QString &name : {u"selectedChip"_s, u"iconButton"_s}) {
        QQuickItem *control = find(name);
        control->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY2(Ui::descendant(backgroundOf(control), u"focusRing"_s)->isVisible(), qPrintable(name));
    }
}

void TestControlsUi::accessibleNames() {
    QVERIFY(showGallery(u"light"_s));
    const auto accessibleName = [](QQuickItem *item) {
        return QQmlProperty(item, u"Accessible.name"_s, qmlContext(item)).read().toString();
    };
    QCOMPARE(accessibleName(find(u"filledButton"_s)), u"Save changes"_s);
    // An icon alone is named by its tooltip.
    QCOMPARE(accessibleName(find(u"iconButton"_s)), u"Refresh"_s);
    QCOMPARE(accessibleName(find(u"emptyField"_s)), u"Name"_s);
    QCOMPARE(accessibleName(find(u"selectedChip"_s)), u"Active 12"_s);
    QCOMPARE(accessibleName(find(u"plainChip"_s)), u"Without count"_s);
    QCOMPARE(
        QQmlProperty(find(u"errorField"_s), u"Accessible.description"_s, qmlContext(find(u"errorField"_s)))
            .read()
            .toString(),
        u"This serial number is already in use"_s);
}

void TestControlsUi::dialogButtonsConfirmLast() {
    QVERIFY(showGallery(u"dark"_s));
    auto *dialog = findObject(u"dialog"_s);
    QVERIFY(dialog);
    QMetaObject::invokeMethod(dialog, "open");
    QTRY_VERIFY(dialog->property("opened").toBool());
    auto *cancel = dialog->findChild<QQuickItem *>(u"cancelButton"_s);
    auto *confirm = dialog->findChild<QQuickItem *>(u"confirmButton"_s);
    QVERIFY(cancel && confirm);
    QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
    // The confirming button at the end of the row, both on one line.
    QVERIFY(confirm->mapToScene({}).x() > cancel->mapToScene({}).x() + cancel->width() - 1);
    QCOMPARE(qRound(confirm->mapToScene({}).y()), qRound(cancel->mapToScene({}).y()));
    auto *dialogItem = dialog->property("contentItem").value<QQuickItem *>()->parentItem();
    const QRectF box = dialogItem->mapRectToScene(QRectF(0, 0, dialogItem->width(), dialogItem->height()));
    const QRectF confirmRect = confirm->mapRectToScene(QRectF(0, 0, confirm->width(), confirm->height()));
    QVERIFY(box.contains(confirmRect));
    QVERIFY(box.right() - confirmRect.right() <= 25);
    // The title in the dialog's header.
    auto *title = dialog->findChild<QQuickItem *>(u"dialogTitle"_s);
    QVERIFY(title);
    QCOMPARE(title->property("text").toString(), u"Permanent deletion"_s);
    QCOMPARE(colorOf(title), Theme::instance()->current().colors.onSurface);
}

QTEST_MAIN(TestControlsUi)
#include "tst_controls_ui.moc"

// The dropdown's menu in each look: every entry as given (headings that cannot be chosen in
// their own colour, icons, a struck-through entry, counts in pills) and whole, a click on an
// entry choosing its value and a click on a heading choosing nothing; the open menu
// photographed into <build>/screenshots/dropdown-<theme>-<locale>.png.
void TestControlsUi::dropdownMenuInEachLook() {
    QVERIFY(m_ui.forEachLook([&](bool dark, const QString &) {
        QVERIFY(m_ui.show(gallery));
        const ColorScheme colors = Theme::instance()->current().colors;
        QQuickItem *dropdown = find(u"dropdown"_s);
        QVERIFY(dropdown);
        QSignalSpy chosen(dropdown, SIGNAL(chosen(QVariant)));
        QCOMPARE(dropdown->property("displayText").toString(), u"Main hall"_s);
        // The shown entry carries its icon into the field.
        QQuickItem *shown = m_ui.find(u"dropdownShownEntry"_s);
        QVERIFY(shown);
        QVERIFY(Ui::descendant(shown, u"dropdownEntryIcon"_s)->isVisible());

        QVERIFY(m_ui.click(u"dropdown"_s));
        QObject *popup = dropdown->property("popup").value<QObject *>();
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        settle();

        // The heading: its own colour, bold, not dimmed, and not choosable.
        QQuickItem *heading = m_ui.find(u"dropdownItem_1"_s);
        QVERIFY(heading);
        QVERIFY(!heading->isEnabled());
        QQuickItem *headingText = Ui::descendant(heading, u"dropdownEntryText"_s);
        QCOMPARE(headingText->property("text").toString(), u"-- Client locations --"_s);
        QVERIFY(QQmlProperty::read(headingText, u"font.bold"_s).toBool());
        QCOMPARE(colorOf(headingText), QColor(dark ? u"#64B5F6"_s : u"#1976D2"_s));
        // The struck-through entry: grey and struck.
        QQuickItem *struck = Ui::descendant(m_ui.find(u"dropdownItem_6"_s), u"dropdownEntryText"_s);
        QVERIFY(QQmlProperty::read(struck, u"font.strikeout"_s).toBool());
        QCOMPARE(colorOf(struck), QColor(dark ? u"#9E9E9E"_s : u"#616161"_s));
        QVERIFY(contrast(colorOf(struck), colors.surfaceContainer) >= 4.5);
        // An ordinary entry reads on the menu's surface.
        QQuickItem *plain = Ui::descendant(m_ui.find(u"dropdownItem_3"_s), u"dropdownEntryText"_s);
        QVERIFY(contrast(colorOf(plain), colors.surfaceContainer) >= 4.5);

        // Every entry of the open menu whole.
        for (int index = 0; index < 7; ++index) {
            QQuickItem *entry = Ui::descendant(m_ui.find(u"dropdownItem_"_s + QString::number(index)),
                                               u"dropdownEntryText"_s);
            QVERIFY(entry);
            QVERIFY2(!entry->property("truncated").toBool(), qPrintable(entry->property("text").toString()));
        }
        const QImage menu = m_ui.window()->grabWindow();
        const QRect around =
            dropdown->mapRectToScene(QRectF(-16, -16, dropdown->width() + 32, 420)).toAlignedRect();
        QVERIFY(m_ui.shoot(menu.copy(around), u"dropdown"_s));

        // A click on the heading chooses nothing and leaves the menu open.
        QVERIFY(m_ui.click(u"dropdownItem_1"_s));
        QCOMPARE(chosen.count(), 0);
        QVERIFY(popup->property("visible").toBool());
        // A click on an entry chooses its value, and the field follows the page.
        QVERIFY(m_ui.click(u"dropdownItem_5"_s));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), u"site-lobby"_s);
        QTRY_VERIFY(!popup->property("visible").toBool());
        QCOMPARE(m_ui.window()->property("location").toString(), u"site-lobby"_s);
        QCOMPARE(dropdown->property("displayText").toString(), u"Lobby"_s);

        // The facet dropdown: the count pill after each label, the long label cut.
        QQuickItem *facet = find(u"facetDropdown"_s);
        QQuickItem *facetShown = Ui::descendant(facet, u"dropdownShownEntry"_s);
        QVERIFY(facetShown);
        QQuickItem *facetCount = Ui::descendant(facetShown, u"dropdownEntryCountText"_s);
        QCOMPARE(facetCount->property("text").toString(), u"30"_s);
        QQuickItem *facetText = Ui::descendant(facetShown, u"dropdownEntryText"_s);
        QVERIFY(facetText->property("truncated").toBool());
        QVERIFY(facetText->mapToScene({facetText->width(), 0}).x() <= facetCount->mapToScene({}).x());
    }));
}

// Up and Down on the closed field move to the next entry that can be chosen, past headings.
void TestControlsUi::dropdownKeysSkipDisabledEntries() {
    QVERIFY(showGallery(u"light"_s));
    QQuickItem *dropdown = find(u"dropdown"_s);
    QVERIFY(dropdown);
    m_ui.window()->setProperty("location", u""_s);
    dropdown->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(dropdown->hasActiveFocus());
    QCOMPARE(dropdown->property("displayText").toString(), u"None"_s);

    QTest::keyClick(m_ui.window(), Qt::Key_Down);
    QCOMPARE(m_ui.window()->property("location").toString(), u"site:C1:hall"_s);
    QTest::keyClick(m_ui.window(), Qt::Key_Down);
    QCOMPARE(m_ui.window()->property("location").toString(), u"site:C1:kitchen"_s);
    // Past the second heading.
    QTest::keyClick(m_ui.window(), Qt::Key_Down);
    QCOMPARE(m_ui.window()->property("location").toString(), u"site-lobby"_s);
    QTest::keyClick(m_ui.window(), Qt::Key_Up);
    QCOMPARE(m_ui.window()->property("location").toString(), u"site:C1:kitchen"_s);
    QTest::keyClick(m_ui.window(), Qt::Key_Up);
    QTest::keyClick(m_ui.window(), Qt::Key_Up);
    QCOMPARE(m_ui.window()->property("location").toString(), u""_s);
    // Nothing before the first entry.
    QTest::keyClick(m_ui.window(), Qt::Key_Up);
    QCOMPARE(m_ui.window()->property("location").toString(), u""_s);
    QCOMPARE(dropdown->property("currentIndex").toInt(), 0);
}

// The dropdown shows the value the page holds, whatever the user picked: a page that refuses
// a choice keeps its value on screen, a value no entry carries is shown as itself, and a new
// list keeps the held value.
void TestControlsUi::dropdownShowsWhatThePageHolds() {
    QVERIFY(showGallery(u"light"_s));
    QQuickItem *refusing = find(u"errorDropdown"_s);
    QVERIFY(refusing);
    // Nothing held that the list carries: no text, the label rests inside, the error below.
    QCOMPARE(refusing->property("displayText").toString(), QString());
    QVERIFY(!refusing->property("floated").toBool());
    QVERIFY(Ui::descendant(backgroundOf(refusing), u"textFieldError"_s)->isVisible());
    QSignalSpy chosen(refusing, SIGNAL(chosen(QVariant)));
    QVERIFY(m_ui.click(u"errorDropdown"_s));
    QObject *popup = refusing->property("popup").value<QObject *>();
    QTRY_VERIFY(popup->property("opened").toBool());
    QVERIFY(m_ui.click(u"dropdownItem_0"_s));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), u"C1"_s);
    QTRY_VERIFY(!popup->property("visible").toBool());
    // The page did not store it.
    QCOMPARE(refusing->property("currentIndex").toInt(), -1);
    QCOMPARE(refusing->property("displayText").toString(), QString());

    QQuickItem *unmatched = find(u"unmatchedDropdown"_s);
    QCOMPARE(unmatched->property("displayText").toString(), u"C404"_s);
    unmatched->setProperty("unmatchedText", u"Gone"_s);
    QCOMPARE(unmatched->property("displayText").toString(), u"Gone"_s);

    QQuickItem *facet = find(u"facetDropdown"_s);
    QVariantList entries = facet->property("model").toList();
    entries.insert(1, QVariantMap{{u"text"_s, u"Alpha"_s}, {u"value"_s, u"C0"_s}, {u"count"_s, 1}});
    facet->setProperty("model", entries);
    QCOMPARE(facet->property("currentIndex").toInt(), 2);
    QCOMPARE(facet->property("displayText").toString().left(4), u"Acme"_s);
}

// A closed dropdown over an item model shows its entry as the model holds it now: when the
// entries are replaced by as many others (a facet's counts after a search or a create, "None"
// in another language), the field shows the new text and count, and so does its open menu.
void TestControlsUi::dropdownFollowsItsEntriesInPlace() {
    DropdownEntryModel entries;
    entries.setEntries({{.text = u"All"_s, .value = QString(), .count = 102333},
                        {.text = u"Espresso"_s, .value = u"MT-1"_s, .count = 102000},
                        {.text = u"Grinder"_s, .value = u"MT-2"_s, .count = 333}});
    QVERIFY(m_ui.show(R"(
import QtQuick
import QtQuick.Controls
import ZelkShared

ApplicationWindow {
    required property var entries
    width: 400; height: 500; visible: true
    AppDropdown { objectName: "facet"; x: 20; y: 20; width: 300; label: "Type"; model: entries; value: "" }
}
)",
                      {{u"entries"_s, QVariant::fromValue(&entries)}}));
    QQuickItem *facet = find(u"facet"_s);
    QQuickItem *shown = Ui::descendant(facet, u"dropdownShownEntry"_s);
    QVERIFY(shown);
    const auto shownText = [&] {
        return Ui::descendant(shown, u"dropdownEntryText"_s)->property("text").toString();
    };
    const auto shownCount = [&] {
        return Ui::descendant(shown, u"dropdownEntryCountText"_s)->property("text").toString();
    };
    QCOMPARE(shownText(), u"All"_s);
    QCOMPARE(shownCount(), u"102333"_s);

    // As many entries, other counts: the held row's new count.
    entries.setEntries({{.text = u"All"_s, .value = QString(), .count = 12},
                        {.text = u"Espresso"_s, .value = u"MT-1"_s, .count = 10},
                        {.text = u"Grinder"_s, .value = u"MT-2"_s, .count = 2}});
    QCOMPARE(facet->property("currentIndex").toInt(), 0);
    QCOMPARE(shownCount(), u"12"_s);
    // Another text in the same row.
    entries.setEntries({{.text = u"Tous"_s, .value = QString(), .count = 12},
                        {.text = u"Espresso"_s, .value = u"MT-1"_s, .count = 10},
                        {.text = u"Grinder"_s, .value = u"MT-2"_s, .count = 2}});
    QCOMPARE(shownText(), u"Tous"_s);
    QCOMPARE(facet->property("displayText").toString(), u"Tous"_s);

    // The open menu draws the same.
    QVERIFY(m_ui.click(u"facet"_s));
    QObject *popup = facet->property("popup").value<QObject *>();
    QTRY_VERIFY(popup->property("opened").toBool());
    QQuickItem *first = m_ui.find(u"dropdownItem_0"_s);
    QCOMPARE(Ui::descendant(first, u"dropdownEntryCountText"_s)->property("text").toString(), u"12"_s);
    QCOMPARE(Ui::descendant(first, u"dropdownEntryText"_s)->property("text").toString(), u"Tous"_s);
}

// The tabs share the bar's width; a label is cut only when the labels together do not fit: a
// long label takes room that a short one does not need. Widths of a detail panel in a wide
// window, a smaller one, and the smallest.
void TestControlsUi::tabLabelsWholeWhenTheyFit_data() {
    QTest::addColumn<int>("barWidth");
    QTest::newRow("wide panel") << 520;
    QTest::newRow("panel of a 1280 window") << 450;
    QTest::newRow("panel of a 1100 window") << 420;
    QTest::newRow("the smallest window's panel") << 290;
}

void TestControlsUi::tabLabelsWholeWhenTheyFit() {
    QFETCH(int, barWidth);
    QVERIFY(m_ui.show(R"(
import QtQuick
import QtQuick.Controls
import ZelkShared

ApplicationWindow {
    required property real barWidth
    width: 600; height: 200; visible: true
    AppTabBar {
        objectName: "tabs"
        x: 10; y: 10
        width: barWidth
        AppTabButton { objectName: "tab0"; text: "Informations" }
        AppTabButton { objectName: "tab1"; text: "Emplacements"; count: 12 }
        AppTabButton { objectName: "tab2"; text: "Signataires"; count: 3 }
    }
}
)",
                      {{u"barWidth"_s, barWidth}}));
    QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
    QQuickItem *bar = find(u"tabs"_s);
    qreal needed = 0;
    qreal total = 0;
    QList<QQuickItem *> tabs;
    for (int i = 0; i < 3; ++i) {
        QQuickItem *tab = find(u"tab"_s + QString::number(i));
        QVERIFY(tab);
        tabs << tab;
        needed += tab->implicitWidth();
        total += tab->width();
    }
    // The tabs fill the bar, side by side.
    QVERIFY2(qAbs(total - bar->width()) < 1, qPrintable(QString::number(total)));
    for (int i = 1; i < 3; ++i)
        QVERIFY(tabs[i]->x() >= tabs[i - 1]->x() + tabs[i - 1]->width() - 0.5);
    for (QQuickItem *tab : tabs) {
        QQuickItem *label = Ui::descendant(tab, u"tabLabel"_s);
        const bool cut = label->property("truncated").toBool();
        if (needed <= bar->width())
            QVERIFY2(!cut, qPrintable(label->property("text").toString() + u" cut in a tab "_s +
                                      QString::number(tab->width()) + u" wide"_s));
        // The count stays inside its tab.
        QQuickItem *pill = Ui::descendant(tab, u"tabCount"_s);
        const QRectF inTab = tab->mapRectToScene(QRectF(0, 0, tab->width(), tab->height()));
        const QRectF drawn = pill->mapRectToScene(QRectF(0, 0, pill->width(), pill->height()));
        if (pill->isVisible())
            QVERIFY(drawn.right() <= inTab.right() + 0.5);
    }
    // Room enough for the longest in an equal share: equal tabs.
    qreal longest = 0;
    for (QQuickItem *tab : tabs)
        longest = std::max(longest, tab->implicitWidth());
    if (longest <= bar->width() / 3) {
        for (QQuickItem *tab : tabs)
            QVERIFY(qAbs(tab->width() - bar->width() / 3) < 1);
    }
}

// A switch tile shows what the page holds and asks for the other state on a click anywhere on
// it or on its switch; the bare switches draw their state.
void TestControlsUi::switchesAskAndShow() {
    QVERIFY(showGallery(u"light"_s));
    const ColorScheme colors = Theme::instance()->current().colors;
    QQuickItem *on = find(u"switchOn"_s);
    QQuickItem *off = find(u"switchOff"_s);
    QVERIFY(on && off);
    QCOMPARE(colorOf(Ui::descendant(on, u"switchTrack"_s)), colors.primary);
    QCOMPARE(colorOf(Ui::descendant(off, u"switchTrack"_s)), colors.surfaceContainerHighest);
    QVERIFY(Ui::descendant(on, u"switchThumb"_s)->width() > Ui::descendant(off, u"switchThumb"_s)->width());
    QVERIFY(m_ui.click(u"switchOff"_s));
    QVERIFY(off->property("checked").toBool());
    // A disabled switch stays as it is.
    QVERIFY(m_ui.click(u"switchDisabled"_s));
    QVERIFY(find(u"switchDisabled"_s)->property("checked").toBool());

    QQuickItem *tile = find(u"switchTile"_s);
    QVERIFY(tile);
    QSignalSpy toggled(tile, SIGNAL(toggled(bool)));
    QQuickItem *tileSwitch = Ui::descendant(tile, u"switchTileSwitch"_s);
    QVERIFY(!tileSwitch->property("checked").toBool());
    QVERIFY(m_ui.click(u"switchTileTitle"_s));
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.at(0).at(0).toBool(), true);
    QVERIFY(m_ui.window()->property("tileOn").toBool());
    QVERIFY(tileSwitch->property("checked").toBool());
    QVERIFY(m_ui.click(u"switchTileSwitch"_s));
    QCOMPARE(toggled.count(), 2);
    QCOMPARE(toggled.at(1).at(0).toBool(), false);
    QVERIFY(!tileSwitch->property("checked").toBool());

    // A tile no longer bound to what the page holds (the page does not store the state asked
    // for) keeps its switch where it was.
    QQmlProperty::write(tile, u"checked"_s, false);
    QSignalSpy stillToggled(tile, SIGNAL(toggled(bool)));
    QVERIFY(m_ui.click(u"switchTileSwitch"_s));
    QCOMPARE(stillToggled.count(), 1);
    QVERIFY(!tileSwitch->property("checked").toBool());
    // Space on the focused switch asks too.
    tileSwitch->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_ui.window(), Qt::Key_Space);
    QCOMPARE(stillToggled.count(), 2);
}

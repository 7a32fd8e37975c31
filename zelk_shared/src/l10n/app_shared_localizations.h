#pragma once
// The shared package's string catalogue: the few texts every application of the package has
// in common, with one implementation per language (app_shared_localizations_en.cpp,
// app_shared_localizations_fr.cpp). QML reads the entries as constant properties of the
// instance in effect. A new fixed text: its name in ZELK_SHARED_TEXTS, then one line in each
// language's table. A new text built from values: a CatalogueFunction field in AppSharedTexts,
// its invokable below, then one line in each language's table.

#include "catalogue_text.h"
#include "unsupported_locale_error.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Every text of the shared catalogue, by entry name.
#define ZELK_SHARED_TEXTS(X)                                                                                 \
    X(cancel)                                                                                                \
    X(retry)                                                                                                 \
    X(about)                                                                                                 \
    X(showMenu)                                                                                              \
    X(copy)                                                                                                  \
    X(send)                                                                                                  \
    X(emailCopied)                                                                                           \
    /* The HTTP client: an answer's compressed body that cannot be read */                                   \
    X(compressedAnswerCutOff)                                                                                \
    X(compressedAnswerDamaged)                                                                               \
    X(compressedAnswerTooLarge)

// One language's texts.
struct AppSharedTexts {
    ZELK_SHARED_TEXTS(ZELK_CATALOGUE_TEXT_FIELD)

    // Texts built from values
    // The HTTP client: an answer compressed with the content coding of that name (as the server
    // gave it), which the client cannot read.
    CatalogueFunction<QString(const QString &)> unsupportedAnswerCoding;
};

class AppSharedLocalizations : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AppSharedLocalizations is provided by the L10n singleton")

    Q_PROPERTY(QString localeName READ localeName CONSTANT)
    ZELK_SHARED_TEXTS(ZELK_CATALOGUE_TEXT_PROPERTY)

public:
    // The canonical language code of the catalogue: "en" or "fr".
    QString localeName() const { return m_localeName; }

    ZELK_SHARED_TEXTS(ZELK_CATALOGUE_TEXT_GETTER)

    Q_INVOKABLE QString unsupportedAnswerCoding(const QString &coding) const {
        return m_texts.unsupportedAnswerCoding(coding);
    }

    // Supported languages, in order of preference when nothing else decides.
    static QStringList supportedLanguages();
    static bool isSupported(const QLocale &locale);
    // A new catalogue for the locale's language; throws UnsupportedLocaleError for any language
    // isSupported refuses.
    static std::unique_ptr<AppSharedLocalizations> load(const QLocale &locale);

    // The catalogue in effect for the texts the package makes away from any screen (the HTTP
    // client's decoding errors, which the user reads after "Error: "): the one the application
    // put in effect last, English until it does. Read and set on the window's thread.
    static const AppSharedLocalizations &inEffect();
    // Puts a catalogue in effect; null puts English back. A catalogue leaves the place when it
    // is deleted.
    static void setInEffect(const AppSharedLocalizations *catalogue);

    ~AppSharedLocalizations() override;

protected:
    AppSharedLocalizations(QString localeName, AppSharedTexts texts)
        : m_localeName(std::move(localeName))
        , m_texts(std::move(texts)) {}

private:
    const QString m_localeName;
    const AppSharedTexts m_texts;
};

#pragma once
// The building blocks of a string catalogue's language tables.
//
// A catalogue lists its entries once, by name, in an X-macro; each language fills a table with
// designated initialisers, one line per entry:
//
//     .refresh = u"Refresh"_s,
//     .errorMessage = [](const QString &text) -> QString { return u"Error: "_s + text; },
//
// Neither type has a default value, so a language table that forgets an entry does not compile,
// and the designators must follow the list's order, which keeps the language files parallel.

#include <QString>

#include <concepts>
#include <utility>

// A fixed text of a catalogue.
class CatalogueText {
public:
    CatalogueText(QString text)
        : m_text(std::move(text)) {}
    template <std::size_t N>
    CatalogueText(const char16_t (&text)[N])
        : m_text(QString::fromUtf16(text, N - 1)) {}

    const QString &operator()() const { return m_text; }

private:
    QString m_text;
};

// A text built from values passed by the caller (counts, names, dates). Written as a lambda
// without captures that returns QString explicitly (`-> QString`: joined pieces are a string
// builder otherwise).
template <typename Signature> class CatalogueFunction;

template <typename... Args> class CatalogueFunction<QString(Args...)> {
public:
    template <typename Lambda>
    requires std::convertible_to<Lambda, QString (*)(Args...)> CatalogueFunction(Lambda lambda)
        : m_function(lambda) {}

    QString operator()(Args... args) const { return m_function(std::forward<Args>(args)...); }

private:
    QString (*m_function)(Args...);
};

// Declares, for one fixed text `name` of a catalogue class: its QML property and its getter.
// Used inside the class, through the catalogue's X-macro.
#define ZELK_CATALOGUE_TEXT_PROPERTY(name) Q_PROPERTY(QString name READ name CONSTANT)
#define ZELK_CATALOGUE_TEXT_GETTER(name)                                                                     \
    QString name() const {                                                                                   \
        return m_texts.name();                                                                               \
    }
#define ZELK_CATALOGUE_TEXT_FIELD(name) CatalogueText name;

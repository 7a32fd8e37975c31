#pragma once
// What a list screen keeps of its view (search text, facets, filters, order) across screens and
// restarts, per operating-system user, in the preferences store: one named group per list under
// "views/", read once as the list opens and written as the view changes.
//
// Writes are held for a short pause (writeDelay) and then put into the store together, so a
// search typed key by key costs one write, not one per keystroke; a view destroyed with writes
// pending puts them in first. forgetAll() (logout) removes every list's group and drops the
// writes still pending in the views alive, so nothing that was forgotten comes back.
//
// A view remembers only while RememberedViews is registered in the service registry (the app
// registers it at start): elsewhere (a controller made by a test of something else) it reads
// nothing and writes nothing, so lists made one after the other never see each other's views.

#include <QDate>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The registration that switches remembering on, and the call that forgets every view.
class RememberedViews : public QObject {
    Q_OBJECT
public:
    explicit RememberedViews(QObject *parent = nullptr)
        : QObject(parent) {}

    // Whether views are remembered now (RememberedViews registered).
    static bool isEnabled();
    // Every list's remembered view removed from the store, and the pending writes dropped.
    static void forgetAll();
    // Increased by every forgetAll(): a view holding writes from before drops them.
    static quint64 generation();
};

class RememberedView : public QObject {
    Q_OBJECT
public:
    static constexpr int writeDelay = 400; // milliseconds

    // name: the list's group ("machines", "clients", "visits").
    explicit RememberedView(const QString &name, QObject *parent = nullptr);
    ~RememberedView() override;

    bool isEnabled() const { return m_enabled; }

    // The remembered values; the fallback (or none) when absent, of another type, or disabled.
    QString text(const QString &key, const QString &fallback = QString()) const;
    std::optional<QString> optionalText(const QString &key) const;
    bool flag(const QString &key, bool fallback = false) const;
    int number(const QString &key, int fallback = 0) const;
    // A date kept as ISO text (YYYY-MM-DD); none when absent or not a date.
    std::optional<QDate> date(const QString &key) const;

    // What the view is now, written after the pause; none removes the key.
    void setText(const QString &key, const QString &value);
    void setOptionalText(const QString &key, const std::optional<QString> &value);
    void setFlag(const QString &key, bool value);
    void setNumber(const QString &key, int value);
    void setDate(const QString &key, const std::optional<QDate> &value);

    // The pending writes into the store now.
    void flush();

private:
    std::optional<QVariant> stored(const QString &key) const;
    void put(const QString &key, std::optional<QVariant> value);

    QString m_group;
    bool m_enabled = false;
    // The values read as the view was made, updated by the writes: what the store holds once
    // the pending writes are in.
    QVariantMap m_values;
    // Key to value; an invalid QVariant removes the key.
    QVariantMap m_pending;
    quint64 m_generation = 0;
    QTimer m_pause;
};

/*
 * Keeps a list's view settings in memory and passes changes on to QSettings after a pause. The
 * constructor reads the group, the getters answer from that copy, and the setters go through
 * put(), which updates the copy at once and queues the key for flush(). A counter shared by all
 * views ties them to forgetAll(): a view whose own number lags behind answers as if it were empty
 * and drops its queue, until its next put() takes the new number.
 */
#include "core/state/remembered_view.h"

#include "core/service_registry.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

const QString viewsGroup = u"views"_s;
// Each view compares its own number with this one, so forgetAll() needs no list of the views
// alive.
quint64 forgetCount = 0;

} // namespace

bool RememberedViews::isEnabled() {
    return ServiceRegistry::instance().isRegistered<RememberedViews>();
}

void RememberedViews::forgetAll() {
    ++forgetCount;
    QSettings preferences;
    // Removing the group takes along every key below it, and so the groups of all lists.
    preferences.remove(viewsGroup);
    preferences.sync();
}

quint64 RememberedViews::generation() {
    return forgetCount;
}

RememberedView::RememberedView(const QString &name, QObject *parent)
    : QObject(parent)
    , m_group(viewsGroup + u'/' + name)
    , m_enabled(RememberedViews::isEnabled())
    , m_generation(RememberedViews::generation()) {
    // put() restarts this one timer, so changes made 100 ms apart are written together, 400 ms
    // after the last.
    m_pause.setSingleShot(true);
    m_pause.setInterval(writeDelay);
    connect(&m_pause, &QTimer::timeout, this, &RememberedView::flush);
    if (!m_enabled)
        return;
    QSettings preferences;
    preferences.beginGroup(m_group);
    // Only keys directly in the group are read, not those of groups nested in it.
    for (const QString &key : preferences.childKeys())
        m_values.insert(key, preferences.value(key));
}

RememberedView::~RememberedView() {
    flush();
}

std::optional<QVariant> RememberedView::stored(const QString &key) const {
    // A forgetAll() since: what was read is gone too.
    if (!m_enabled || m_generation != RememberedViews::generation())
        return std::nullopt;
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        return std::nullopt;
    return *found;
}

QString RememberedView::text(const QString &key, const QString &fallback) const {
    const std::optional<QVariant> value = stored(key);
    return value && value->canConvert<QString>() ? value->toString() : fallback;
}

std::optional<QString> RememberedView::optionalText(const QString &key) const {
    const std::optional<QVariant> value = stored(key);
    if (!value || !value->canConvert<QString>())
        return std::nullopt;
    return value->toString();
}

bool RememberedView::flag(const QString &key, bool fallback) const {
    const std::optional<QVariant> value = stored(key);
    if (!value)
        return fallback;
    // The store gives back "true" / "false" as text.
    const QString text = value->toString();
    // The match is exact: "True" or "1" gives the fallback.
    if (text == u"true"_s)
        return true;
    if (text == u"false"_s)
        return false;
    return fallback;
}

int RememberedView::number(const QString &key, int fallback) const {
    const std::optional<QVariant> value = stored(key);
    if (!value)
        return fallback;
    bool ok = false;
    // "12" gives 12, while "12a" or a number too large for an int clears ok and gives the
    // fallback.
    const int number = value->toString().toInt(&ok);
    return ok ? number : fallback;
}

std::optional<QDate> RememberedView::date(const QString &key) const {
    const std::optional<QString> text = optionalText(key);
    if (!text)
        return std::nullopt;
    // A text of the right shape can still be no date: "2023-02-30" is invalid and gives none.
    const QDate date = QDate::fromString(*text, Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

void RememberedView::put(const QString &key, std::optional<QVariant> value) {
    if (!m_enabled)
        return;
    if (m_generation != RememberedViews::generation()) {
        // Forgotten meanwhile: what was read and held before is not written back.
        m_generation = RememberedViews::generation();
        m_values.clear();
        m_pending.clear();
    }
    // The comparison is with m_values, which already includes the queued changes. "a" changed to
    // "b" and back to "a" within one pause therefore counts as two changes and leaves "a" queued.
    if (value ? m_values.value(key) == *value : !m_values.contains(key))
        return;
    if (value)
        m_values.insert(key, *value);
    else
        m_values.remove(key);
    // One place per key: a later change replaces the one still waiting, so only the last value
    // reaches the store.
    m_pending.insert(key, value.value_or(QVariant()));
    m_pause.start();
}

void RememberedView::setText(const QString &key, const QString &value) {
    put(key, QVariant(value));
}

void RememberedView::setOptionalText(const QString &key, const std::optional<QString> &value) {
    put(key, value ? std::optional<QVariant>(*value) : std::nullopt);
}

// Stored as text from the start, so flag() and the comparison in put() see the same form whether
// the value was set in this run or read back from the store.
void RememberedView::setFlag(const QString &key, bool value) {
    put(key, QVariant(value ? u"true"_s : u"false"_s));
}

void RememberedView::setNumber(const QString &key, int value) {
    put(key, QVariant(QString::number(value)));
}

void RememberedView::setDate(const QString &key, const std::optional<QDate> &value) {
    setOptionalText(key, value ? std::optional<QString>(value->toString(Qt::ISODate)) : std::nullopt);
}

void RememberedView::flush() {
    // A direct call also ends a pause still running, whose timeout would find nothing left to
    // write.
    m_pause.stop();
    if (m_pending.isEmpty())
        return;
    // The queue is emptied before the checks, so writes from before a forgetAll() are dropped here
    // and not kept for a later flush.
    const QVariantMap pending = std::exchange(m_pending, {});
    if (!m_enabled || m_generation != RememberedViews::generation())
        return;
    // Into the store, which writes its file at once here: the pause already gathered the changes.
    QSettings preferences;
    preferences.beginGroup(m_group);
    for (auto it = pending.constBegin(); it != pending.constEnd(); ++it) {
        if (it.value().isValid())
            preferences.setValue(it.key(), it.value());
        else
            preferences.remove(it.key());
    }
    preferences.endGroup();
    preferences.sync();
}

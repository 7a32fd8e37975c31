/*
 * Edits the company's name, email and logo against the values last received from the server.
 * Loading fills both the form texts and the loaded copies they are compared with; a save sends the
 * trimmed texts and, if it was changed, the logo, then loads again. Logo changes pass through
 * setLogoState, which keeps the picture shown, its base64 text and the signals in step. A file
 * picked by the user is checked in stages from cheap to costly before it gets there.
 */
#include "features/enums/controllers/company_settings_controller.h"

#include "core/service_registry.h"
#include "core/widgets/file_dialogs.h"
#include "core/widgets/messages.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "services/api_service.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPointer>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

ApiService *registeredApi() {
    ServiceRegistry &registry = ServiceRegistry::instance();
    return registry.isRegistered<ApiService>() ? registry.find<ApiService>() : nullptr;
}

QCoro::Task<CompanySettings> fetchSettings(ApiService *api) {
    if (!api)
        throw std::logic_error("no ApiService registered");
    co_return co_await api->getCompanySettings();
}

// The texts are taken by value because a coroutine can outlive its caller's variables; the copies
// live in its own frame.
QCoro::Task<> sendSettings(ApiService *api, QString name, QString email, std::optional<QString> logo) {
    if (!api)
        throw std::logic_error("no ApiService registered");
    co_await api->updateCompanySettings(std::move(name), std::move(email), std::move(logo));
}

const AppLocalizations *texts() {
    return Localization::instance()->app();
}

// At most limit + 1 bytes of the file, or nothing when it cannot be read.
std::optional<QByteArray> readAtMost(const QString &path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes;
    // A read may return less than asked, hence the loop. One byte beyond the limit is enough to
    // tell that a file is too large: with limit 10, a file of 50 bytes yields 11.
    while (bytes.size() <= limit) {
        const QByteArray chunk = file.read(limit + 1 - bytes.size());
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                return std::nullopt;
            break;
        }
        bytes += chunk;
    }
    return bytes;
}

} // namespace

CompanySettingsController::CompanySettingsController(QObject *parent)
    : CompanySettingsController(registeredApi(), parent) {}

CompanySettingsController::CompanySettingsController(ApiService *api, QObject *parent)
    : ScreenController(parent)
    , m_api(api) {
    for (auto change : {&CompanySettingsController::formChanged, &CompanySettingsController::savingChanged,
                        &CompanySettingsController::logoChanged})
        connect(this, change, this, &CompanySettingsController::canSaveChanged);
}

CompanySettingsController::~CompanySettingsController() = default;

void CompanySettingsController::setNameText(const QString &text) {
    if (text == m_nameText)
        return;
    m_nameText = text;
    Q_EMIT formChanged();
}

void CompanySettingsController::setEmailText(const QString &text) {
    if (text == m_emailText)
        return;
    m_emailText = text;
    Q_EMIT formChanged();
}

// The texts are compared untrimmed, so a single added space counts as a change although saving
// would trim it.
bool CompanySettingsController::hasUnsavedChanges() const {
    return m_logoChanged || m_nameText != m_loadedName || m_emailText != m_loadedEmail;
}

std::optional<QString> CompanySettingsController::displayLogo() const {
    if (!m_logoChanged)
        return m_serverLogo;
    if (!m_newLogo || m_newLogo->isEmpty())
        return std::nullopt;
    return m_newLogo;
}

QSize CompanySettingsController::imageSize(const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

bool CompanySettingsController::hasTooManyPixels(const QSize &size) {
    // The product is made in 64 bits: 50000 by 50000 is 2500000000, more than an int holds. A size
    // the reader cannot tell is invalid and passes here.
    return size.isValid() && qint64(size.width()) * size.height() > maxLogoPixels;
}

QImage CompanySettingsController::decodeLogoBytes(const QByteArray &bytes) {
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size comes from the file's header: an image too large is never decoded.
    const QSize size = reader.size();
    if (hasTooManyPixels(size))
        return QImage();
    // Scaling while reading spares the full-size picture where the format supports it. An image
    // twice maxLogoSide wide and maxLogoSide high comes out maxLogoSide by half of it.
    if (size.isValid() && (size.width() > maxLogoSide || size.height() > maxLogoSide))
        reader.setScaledSize(size.scaled(maxLogoSide, maxLogoSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    // Catches images whose size was unknown before decoding, for which no scaled size was set.
    if (!image.isNull() && (image.width() > maxLogoSide || image.height() > maxLogoSide))
        image = image.scaled(maxLogoSide, maxLogoSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage CompanySettingsController::decodeLogo(const QString &base64) {
    // Base64 is ASCII: any other character makes the text no base64.
    for (const QChar c : base64) {
        if (c.unicode() > 0x7F)
            return QImage();
    }
    // Aborting on errors matters because the default would skip invalid characters and decode what
    // is left.
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QImage();
    return decodeLogoBytes(decoded.decoded);
}

void CompanySettingsController::setLogoState(std::optional<QString> newLogo, bool changed,
                                             std::optional<QImage> decoded) {
    m_newLogo = std::move(newLogo);
    m_logoChanged = changed;
    const std::optional<QString> shown = displayLogo();
    // A picture already decoded by the caller is taken as it is if its text is the one to show.
    // Otherwise decoding happens only when the shown text differs from the one m_logoImage was
    // made from, so repeated loads of the same logo cost no decoding.
    if (decoded && shown == m_newLogo) {
        m_decodedLogo = shown;
        m_logoImage = *decoded;
    } else if (shown != m_decodedLogo) {
        m_decodedLogo = shown;
        m_logoImage = shown ? decodeLogo(*shown) : QImage();
    }
    Q_EMIT logoChanged();
    Q_EMIT formChanged();
}

void CompanySettingsController::setSaving(bool saving) {
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

void CompanySettingsController::loadData() {
    runLoad(fetchSettings(m_api), [this](CompanySettings settings) { applySettings(settings); });
}

void CompanySettingsController::applySettings(const CompanySettings &settings) {
    m_nameText = settings.name.value_or(QString());
    m_emailText = settings.email.value_or(QString());
    // Typed texts have been overwritten and the baseline is set equal to them, so nothing counts
    // as unsaved afterwards.
    m_loadedName = m_nameText;
    m_loadedEmail = m_emailText;
    m_nameError.clear();
    m_emailError.clear();
    m_serverLogo = settings.logo;
    setLogoState(std::nullopt, false); // signals the form too
}

void CompanySettingsController::reloadAfterConnectionFailure() {
    runLoad(fetchSettings(m_api), [this](CompanySettings settings) { applyServerSettings(settings); });
}

void CompanySettingsController::applyServerSettings(const CompanySettings &settings) {
    // Only the baseline moves; typed texts and a picked logo stay. If the user typed "B" over "A"
    // and the server now returns "B", the name no longer counts as changed.
    m_loadedName = settings.name.value_or(QString());
    m_loadedEmail = settings.email.value_or(QString());
    m_serverLogo = settings.logo;
    setLogoState(m_newLogo, m_logoChanged); // signals the form too
}

QCoro::Task<> CompanySettingsController::pickLogoTask() {
    // The controller may be destroyed while the dialog is open, so self is tested before any
    // member is touched.
    QPointer<CompanySettingsController> self(this);
    QCoro::Task<QString> choice = FileDialogs::chooseImageFile(this);
    const QString path = co_await std::move(choice);
    if (!self)
        co_return;
    pickLogoPath(path);
}

void CompanySettingsController::pickLogoPath(const QString &path) {
    if (path.isEmpty())
        return;
    const std::optional<QByteArray> bytes = readAtMost(path, maxLogoBytes);
    if (!bytes)
        return;
    // A file that cannot be the logo is refused before anything changes, saying why: the
    // previous logo stays shown and nothing of it would be saved. (An empty file's base64, the
    // empty text, would even ask the server to remove the logo.)
    const auto refuse = [](const QString &reason) {
        Messages::instance()->show(texts()->errorMessage(reason));
    };
    if (bytes->isEmpty()) {
        refuse(texts()->logoFileEmpty());
        return;
    }
    if (bytes->size() > maxLogoBytes) {
        Messages::instance()->show(texts()->logoTooLarge());
        return;
    }
    const QSize size = imageSize(*bytes);
    if (hasTooManyPixels(size)) {
        refuse(texts()->logoTooManyPixels(size.width(), size.height(), int(maxLogoPixels / 1000000)));
        return;
    }
    QImage image = decodeLogoBytes(*bytes);
    if (image.isNull()) {
        refuse(texts()->logoNotAnImage());
        return;
    }
    // The file's own bytes are kept for saving, not the possibly reduced picture, which serves for
    // display and spares a second decoding.
    setLogoState(QString::fromLatin1(bytes->toBase64()), true, std::move(image));
}

void CompanySettingsController::clearLogo() {
    setLogoState(QString(u""_s), true);
}

void CompanySettingsController::cancelChanges() {
    m_nameText = m_loadedName;
    m_emailText = m_loadedEmail;
    m_nameError.clear();
    m_emailError.clear();
    setLogoState(std::nullopt, false);
}

QCoro::Task<> CompanySettingsController::saveTask() {
    if (m_saving)
        co_return;
    const QString name = m_nameText.trimmed();
    const QString email = m_emailText.trimmed();
    // Both errors are set before returning, so that two empty fields are reported together.
    m_nameError = name.isEmpty() ? texts()->nameRequired() : QString();
    m_emailError = email.isEmpty() ? texts()->emailRequired() : QString();
    Q_EMIT formChanged();
    if (name.isEmpty() || email.isEmpty())
        co_return;

    QPointer<CompanySettingsController> self(this);
    setSaving(true);
    std::optional<QString> logo;
    if (m_logoChanged)
        logo = m_newLogo.value_or(QString(u""_s));
    // The operation is made outside the co_await: GCC 12 destroys the temporaries of a co_await
    // expression twice.
    QCoro::Task<bool> operation =
        runOperation(sendSettings(m_api, name, email, std::move(logo)), QString(), AfterSuccess::Stay);
    const bool saved = co_await std::move(operation);
    if (!self)
        co_return;
    if (saved) {
        Messages::instance()->show(texts()->companySettingsSaved());
        // Loading again makes the server's values the new baseline, which also ends the changed
        // state of the logo.
        loadData();
    }
    // Reached after a failure too, so another attempt is possible; until here the guard at the top
    // turns further saves away.
    setSaving(false);
}

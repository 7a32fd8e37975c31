#pragma once
// The company settings screen (screen index 7): the operator company's name, e-mail address and
// logo as the server stores them, edited in a form that tracks its unsaved changes.
//
// A load (at open, Refresh, Retry and after a successful save) puts the server's name and e-mail
// (the empty text when absent) in the fields and keeps them as the loaded texts, keeps the
// server's logo, and forgets any chosen or removed logo and the fields' errors: unsaved changes
// are discarded without asking. Only the newest load's answer is applied.
//
// The logo shown is the server's until a logo is chosen or removed, then the chosen one or none.
// It is decoded from its base64 text: text that is not base64, or bytes that are no readable
// image, show the broken-image icon instead (logoBroken).
//
// pickLogo(): the file dialog for one image file (file_dialogs.h), whose answer goes to
// pickLogoPath; a cancelled dialog changes nothing.
//
// pickLogoPath(path): the file the picker returned (nothing when it was cancelled). An image
// file of at most maxLogoBytes bytes (exactly 512000 is accepted) becomes the new logo, as
// standard padded base64 of the file's bytes. Any other file is refused before anything
// changes, the previous logo staying shown: a larger file with "Logo must be under 500 KB"; an
// empty file, a file that is no readable image, and an image of more than maxLogoPixels
// pixels (read from its header, never decoded) with the failure snackbar naming the reason. A
// file that cannot be read changes nothing and says nothing. No more than one byte past the
// limit is ever read.
//
// save(): the name and the e-mail must not be blank once trimmed ("Name is required", "Email is
// required", shown under their fields; nothing else is checked). Then the trimmed texts are
// sent, with the logo only when one was chosen or removed (the empty text for a removal). On
// success "Company settings saved" and a load; on failure the failure snackbar, and every
// unsaved change stays for another try. One save at a time. A save that failed on the
// connection loads the server's settings again as the loaded texts and logo, and leaves the
// fields and a chosen or removed logo as they are (applyServerSettings).
//
// Messages and state changes only while the controller exists (the screen is shown).

#include "core/state/screen_controller.h"

#include <QImage>
#include <QString>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <optional>

class ApiService;
struct CompanySettings;

class CompanySettingsController : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    // The texts of the two fields.
    Q_PROPERTY(QString nameText READ nameText WRITE setNameText NOTIFY formChanged)
    Q_PROPERTY(QString emailText READ emailText WRITE setEmailText NOTIFY formChanged)
    // The fields' errors from the last press of Save; empty when none.
    Q_PROPERTY(QString nameError READ nameError NOTIFY formChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY formChanged)
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY formChanged)
    Q_PROPERTY(bool saving READ isSaving NOTIFY savingChanged)
    // Whether Save (its button, Ctrl+S, Enter in a field) sends now: not while a save runs, and
    // only with something changed.
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)
    // A logo is shown (decoded or broken); none shows the business icon.
    Q_PROPERTY(bool hasDisplayLogo READ hasDisplayLogo NOTIFY logoChanged)
    // The shown logo could not be decoded: the broken-image icon takes its place.
    Q_PROPERTY(bool logoBroken READ isLogoBroken NOTIFY logoChanged)
    // The decoded logo; null when none is shown or it is broken.
    Q_PROPERTY(QImage logoImage READ logoImage NOTIFY logoChanged)

public:
    static constexpr qint64 maxLogoBytes = 500 * 1024;
    // A decoded logo is kept no larger than this, in either direction (the box is 100 pixels).
    static constexpr int maxLogoSide = 400;
    // An image with more pixels is no logo: decoding it would take more memory than the image
    // reader allows (128 MiB, at 4 bytes a pixel).
    static constexpr qint64 maxLogoPixels = 32'000'000;

    // Takes ApiService from the service registry.
    explicit CompanySettingsController(QObject *parent = nullptr);
    explicit CompanySettingsController(ApiService *api, QObject *parent = nullptr);
    ~CompanySettingsController() override;

    QString nameText() const { return m_nameText; }
    void setNameText(const QString &text);
    QString emailText() const { return m_emailText; }
    void setEmailText(const QString &text);
    QString nameError() const { return m_nameError; }
    QString emailError() const { return m_emailError; }
    QString loadedName() const { return m_loadedName; }
    QString loadedEmail() const { return m_loadedEmail; }
    bool isSaving() const { return m_saving; }
    bool isLogoChanged() const { return m_logoChanged; }
    bool hasUnsavedChanges() const;
    bool canSave() const { return !m_saving && hasUnsavedChanges(); }

    // The base64 text of the logo shown: the server's while the logo has not been changed,
    // otherwise the chosen one; none after a removal.
    std::optional<QString> displayLogo() const;
    bool hasDisplayLogo() const { return displayLogo().has_value(); }
    bool isLogoBroken() const { return hasDisplayLogo() && m_logoImage.isNull(); }
    QImage logoImage() const { return m_logoImage; }

    // The image of a logo's base64 text; null when the text is not base64 or the bytes are not
    // a readable image. Larger images are scaled down to maxLogoSide.
    static QImage decodeLogo(const QString &base64);
    // The same for the bytes of an image file; null too for an image of more than
    // maxLogoPixels pixels, which is not decoded.
    static QImage decodeLogoBytes(const QByteArray &bytes);
    // The size an image file's header gives; invalid when it gives none.
    static QSize imageSize(const QByteArray &bytes);
    static bool hasTooManyPixels(const QSize &size);

    void reload() override { loadData(); }
    Q_INVOKABLE void loadData();
    // What a load applies.
    void applySettings(const CompanySettings &settings);
    // What the load after a failed save applies: the server's name, e-mail and logo become the
    // loaded ones; the fields' texts, their errors and a chosen or removed logo stay.
    void applyServerSettings(const CompanySettings &settings);

    // "Upload": the file dialog, then its answer.
    Q_INVOKABLE void pickLogo() { pickLogoTask(); }
    QCoro::Task<> pickLogoTask();
    // The dialog's answer; an empty path (cancelled) changes nothing.
    void pickLogoPath(const QString &path);
    Q_INVOKABLE void clearLogo();
    Q_INVOKABLE void cancelChanges();
    Q_INVOKABLE void save() { saveTask(); }
    // Save as the button does: only while canSave; otherwise nothing (Enter in an unchanged form).
    Q_INVOKABLE void submit() {
        if (canSave())
            save();
    }
    QCoro::Task<> saveTask();

Q_SIGNALS:
    void formChanged();
    void savingChanged();
    void logoChanged();
    void canSaveChanged();

protected:
    void reloadAfterConnectionFailure() override;

private:
    // decoded: the image of newLogo, when it was decoded already.
    void setLogoState(std::optional<QString> newLogo, bool changed,
                      std::optional<QImage> decoded = std::nullopt);
    void setSaving(bool saving);

    ApiService *m_api;
    QString m_nameText;
    QString m_emailText;
    QString m_nameError;
    QString m_emailError;
    QString m_loadedName;
    QString m_loadedEmail;
    std::optional<QString> m_serverLogo;
    // The chosen logo's base64 text, or the empty text for a removal.
    std::optional<QString> m_newLogo;
    bool m_logoChanged = false;
    bool m_saving = false;
    QImage m_logoImage;
    // The text m_logoImage was decoded from.
    std::optional<QString> m_decodedLogo;
};

#include "core/widgets/file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>
#include <QWindow>

#include <QCoroSignal>

#include <algorithm>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcFileDialogs, "zelk.dialogs")

namespace {

// The image files a logo can come from.
const QString imageFilter = u"Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.svg)"_s;

// The extension of a file type's first pattern: "xlsx" for "Workbook (*.xlsx *.xlsm)"; empty for
// none or a pattern without one ("*").
QString extensionOf(const QString &nameFilter) {
    const qsizetype open = nameFilter.lastIndexOf(u'(');
    const QString patterns = nameFilter.mid(open + 1).section(u')', 0, 0).trimmed();
    const QString first = patterns.section(u' ', 0, 0);
    return first.startsWith(u"*."_s) && !first.mid(1).contains(u'*') ? first.mid(2) : QString();
}

// Shows dialog modal over the focused window and gives the first file chosen (none when it was
// cancelled or its owner went away) and the file type chosen. The dialog is deleted once it has
// answered.
QCoro::Task<FileDialogs::SaveFileChoice> answerOf(QPointer<QObject> owner, QFileDialog *dialog) {
    if (owner)
        QObject::connect(owner, &QObject::destroyed, dialog, &QDialog::reject);
    // A platform dialog takes its parent window from the dialog's transient parent, as Qt's
    // own dialog does for its position and stacking.
    QPointer<QWindow> window = QGuiApplication::focusWindow();
    if (window) {
        dialog->createWinId();
        dialog->windowHandle()->setTransientParent(window);
    }
    dialog->setWindowModality(Qt::ApplicationModal);
    QPointer<QFileDialog> guard(dialog);
    dialog->open();
    const int result = co_await qCoro(dialog, &QDialog::finished);
    FileDialogs::SaveFileChoice choice;
    if (guard) {
        const QStringList files = guard->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty())
            choice.path = files.constFirst();
        choice.nameFilterIndex =
            int(std::max<qsizetype>(0, guard->nameFilters().indexOf(guard->selectedNameFilter())));
        guard->deleteLater();
    }
    // The keyboard goes back to the window the dialog was over, also where no window manager
    // hands it back.
    if (window)
        window->requestActivate();
    co_return choice;
}

// The widgets dialogs need a QApplication; without one (a test running a QGuiApplication) no
// dialog can open, which is a programming error reported as a cancelled dialog.
bool canShowDialogs() {
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    qCWarning(lcFileDialogs) << "File dialogs need a QApplication";
    return false;
}

} // namespace

namespace FileDialogs {

QCoro::Task<SaveFileChoice> chooseSaveFile(QObject *owner, SaveFileRequest request) {
    if (!canShowDialogs())
        co_return SaveFileChoice();
    auto *dialog = new QFileDialog;
    dialog->setObjectName(QString::fromLatin1(saveFileDialogName));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!request.nameFilters.isEmpty())
        dialog->setNameFilters(request.nameFilters);
    if (request.addExtension && !request.nameFilters.isEmpty()) {
        // Qt's dialog puts the chosen type's extension in place of a typed one; the default
        // suffix follows the type for a name typed without any.
        dialog->setDefaultSuffix(extensionOf(request.nameFilters.constFirst()));
        QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                         [dialog](const QString &filter) { dialog->setDefaultSuffix(extensionOf(filter)); });
    }
    if (!request.folder.isEmpty())
        dialog->setDirectory(request.folder);
    dialog->selectFile(request.suggestedName);
    // Made outside the co_await: GCC 12 destroys the temporaries of a co_await expression twice.
    QCoro::Task<SaveFileChoice> answer = answerOf(owner, dialog);
    co_return co_await std::move(answer);
}

QCoro::Task<QString> chooseSavePath(QObject *owner, SaveFileRequest request) {
    QCoro::Task<SaveFileChoice> choice = chooseSaveFile(owner, std::move(request));
    co_return (co_await std::move(choice)).path;
}

QCoro::Task<QString> chooseImageFile(QObject *owner) {
    if (!canShowDialogs())
        co_return QString();
    auto *dialog = new QFileDialog;
    dialog->setObjectName(QString::fromLatin1(openImageDialogName));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(imageFilter);
    // Where pictures are kept, when there is such a folder; else the home folder.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    dialog->setDirectory(!pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath());
    QCoro::Task<SaveFileChoice> answer = answerOf(owner, dialog);
    co_return (co_await std::move(answer)).path;
}

} // namespace FileDialogs

#pragma once
// The file dialogs a controller awaits: where to save a file, and which image file to open.
//
// They are the widgets file dialogs, so the application is a QApplication. Each is the
// platform's own dialog where the platform has one (Windows, macOS, a desktop with a platform
// theme that provides one) and elsewhere Qt's complete dialog, which takes a typed name, asks
// before replacing an existing file, and speaks the interface's language through Qt's own
// translations (Localization installs them).
//
// A dialog opens without a nested event loop: the task ends when the user answers. It is modal
// over the window that has the focus, and when its owner (the controller that asked) is
// destroyed while it is open, it closes as if cancelled.
//
//   const QString path = co_await FileDialogs::chooseSavePath(this, request);
//   if (!self || path.isEmpty())
//       co_return;

#include <QString>
#include <QStringList>

#include <QCoroTask>

class QObject;

namespace FileDialogs {

// The dialogs' objectNames, by which tests find them among the application's windows.
inline constexpr char saveFileDialogName[] = "saveFileDialog";
inline constexpr char openImageDialogName[] = "openImageDialog";

struct SaveFileRequest {
    // The name the dialog proposes.
    QString suggestedName;
    // The folder it starts in; empty for the dialog's own choice.
    QString folder;
    // The file types it offers, as "PDF (*.pdf)"; the first is chosen at first.
    QStringList nameFilters;
    // A name typed without extension gets the one of the file type chosen (the first of its
    // patterns), and the question before replacing a file asks about that name.
    bool addExtension = false;
};

struct SaveFileChoice {
    // Empty when the dialog was cancelled.
    QString path;
    // The file type chosen, as an index into the request's nameFilters (0 when it has none).
    int nameFilterIndex = 0;
};

// The path chosen to save to, exactly as the dialog gives it (an extension added only when the
// request asks for it), and the file type chosen.
QCoro::Task<SaveFileChoice> chooseSaveFile(QObject *owner, SaveFileRequest request);
// The path alone; empty when the dialog was cancelled.
QCoro::Task<QString> chooseSavePath(QObject *owner, SaveFileRequest request);

// The existing image file chosen; empty when the dialog was cancelled. The dialog starts in the
// pictures folder (the home folder when there is none).
QCoro::Task<QString> chooseImageFile(QObject *owner);

} // namespace FileDialogs

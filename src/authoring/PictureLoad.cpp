#include "PictureLoad.h"

#include <kit/db/Dataset.h>
#include <kit/db/Field.h>
#include <kit/services/FileDialogs.h>
#include <kit/services/Messages.h>
#include <kit/widgets/PictureFields.h>
#include <kit/widgets/PictureView.h>

#include <QDir>
#include <QScopeGuard>

bool PictureLoad::fromFile(kit::PictureView &view, kit::Field &blob, const QString &appPath,
                           QWidget *dialogParent)
{
    // The introduction finds its narration relative to the program's folder.
    const auto backHome = qScopeGuard([&appPath] {
        if (!appPath.isEmpty())
            QDir::setCurrent(appPath);
    });
    const QString path = kit::FileDialogs::instance().openFile(
        dialogParent, QString::fromLatin1(kit::PictureFields::JpegFilter));
    if (path.isEmpty())
        return false;
    view.loadJpegFile(path);
    if (view.isEmpty()) {
        kit::Messages::instance().showMessage(unreadableMessage(path));
        return false;
    }
    // Encoded before the edit: an edit that inserts a record is a row change, and the screen
    // shows the new record's (empty) picture in this very view.
    const QByteArray bytes = view.toJpeg();
    kit::Dataset *records = blob.dataset();
    if (!records->isEditing())
        records->edit();
    blob.setBytes(bytes);
    records->post();
    return true;
}

QString PictureLoad::unreadableMessage(const QString &path)
{
    return QStringLiteral("The file \"%1\" is not a JPEG picture that can be read. Nothing was "
                          "stored.")
        .arg(QDir::toNativeSeparators(path));
}

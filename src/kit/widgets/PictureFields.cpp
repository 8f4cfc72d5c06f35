#include "PictureFields.h"

#include "PictureView.h"
#include "kit/db/Dataset.h"
#include "kit/db/Field.h"
#include "kit/services/FileDialogs.h"
#include "kit/services/Messages.h"

#include <QDir>

namespace kit {

namespace {

// Puts the folder back as the current directory however the scope is left.
class CurrentDirectoryRestorer
{
public:
    explicit CurrentDirectoryRestorer(QString folder)
        : m_folder(std::move(folder))
    {}
    ~CurrentDirectoryRestorer()
    {
        if (!m_folder.isEmpty())
            QDir::setCurrent(m_folder);
    }
    CurrentDirectoryRestorer(const CurrentDirectoryRestorer &) = delete;
    CurrentDirectoryRestorer &operator=(const CurrentDirectoryRestorer &) = delete;

private:
    QString m_folder;
};

} // namespace

bool PictureFields::loadFromFile(PictureView &view, Field &blob, const QString &appPath,
                                 QWidget *dialogParent, Unreadable unreadable)
{
    const CurrentDirectoryRestorer restore(appPath);
    const QString path = FileDialogs::instance().openFile(dialogParent,
                                                          QString::fromLatin1(JpegFilter));
    if (path.isEmpty())
        return false;
    view.loadJpegFile(path);
    if (view.isEmpty()) {
        if (unreadable == Unreadable::Reported)
            Messages::instance().showMessage(unreadableMessage(path));
        return false;
    }
    // Encoded before the edit: an edit that inserts a record announces it, and a screen that
    // shows the new record's (empty) picture in this view would otherwise store nothing.
    const QByteArray bytes = view.toJpeg();
    Dataset *ds = blob.dataset();
    if (!ds->isEditing())
        ds->edit();
    blob.setBytes(bytes);
    ds->post();
    return true;
}

QString PictureFields::unreadableMessage(const QString &path)
{
    return QStringLiteral("The file \"%1\" is not a JPEG picture that can be read. Nothing was "
                          "stored.")
        .arg(QDir::toNativeSeparators(path));
}

void PictureFields::show(PictureView &view, const Field &blob)
{
    const Dataset *ds = blob.dataset();
    if (!ds || ds->recordCount() == 0 || blob.isNull() || blob.asBytes().isEmpty()) {
        view.blank();
        return;
    }
    view.loadFromBytes(blob.asBytes());
}

} // namespace kit

/*
 * Lists the "*.ini" files found by walking a folder, and stamps a control file's current bytes
 * with TIniFile::StampOf so they can be compared with an earlier stamp.
 */
#include "config/controlfiles.h"

#include "config/inifile.h"
#include "platform/regularfile.h"
#include "walk/ftw.h"

#include <QFileInfo>

QStringList FindControlFiles(const QString &folder, const std::function<void()> &afterEntry)
{
    QStringList files;
    TFtw walker;
    walker.Filter = QStringLiteral("*.ini");
    walker.StartPath = folder;
    walker.OnProcessFile = [&](const QString &path, const TSearchRec &info) {
        // Folders whose names match are walked into but not listed.
        if (!(info.Attr & faDirectory))
            files.append(path + u'/' + info.Name);
        if (afterEntry)
            afterEntry();
        return FindMore;
    };
    walker.Execute();
    return files;
}

QByteArray StampOfControlFile(const QString &path)
{
    // A link gets the empty stamp without being read.
    if (QFileInfo(path).isSymLink())
        return {};
    const std::optional<QByteArray> bytes = ReadRegularFile(path, MaxControlFileSize);
    return bytes ? TIniFile::StampOf(*bytes) : QByteArray();
}

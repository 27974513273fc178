#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The control file candidates of a folder: the full path of every "*.ini" file in it, in walk
// order. The walk enters only sub-folders whose own names match "*.ini", and lists their
// files too. afterEntry runs after every entry the walk hands on (a window keeps its events
// flowing that way).
QStringList FindControlFiles(const QString &folder, const std::function<void()> &afterEntry = {});

// The stamp of the control file's bytes as they are on disk now, the one TIniFile::ContentStamp
// gives for the bytes an accessor read: empty for a symbolic link, for anything but a regular
// file and for a file that cannot be read.
QByteArray StampOfControlFile(const QString &path);

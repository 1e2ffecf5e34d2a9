// The folder this workstation's "Backup" writes to, kept in a one-line
// settings file of the home folder.
#include "core/backup/backup.h"

#include "core/app/home.h"
#include "core/app/refusal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

namespace {

QString cleanAbsolute(const QString &folder)
{
    // Trims the text, makes it absolute against the current directory and removes "." and ".."
    // parts and doubled separators.
    return QDir::cleanPath(QFileInfo(folder.trimmed()).absoluteFilePath());
}

} // namespace

QString pathKey(const QString &path)
{
    // canonicalFilePath is empty for a path that does not exist, so a chosen folder on an
    // unplugged stick still gets a key from the fallback.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? cleanAbsolute(path) : canonical;
}

QStringList backupFolders(const QString &home, const QString &extraFolder)
{
    QStringList folders;
    QStringList keys;
    // The order sets the order of the result. Duplicates are compared by pathKey, so with no
    // chosen folder backupTargetFolder equals backupsFolder and the second is dropped; an empty
    // extraFolder is skipped.
    for (const QString &folder : {backupTargetFolder(home), backupsFolder(home), extraFolder}) {
        if (folder.isEmpty() || keys.contains(pathKey(folder)))
            continue;
        keys << pathKey(folder);
        folders << folder;
    }
    return folders;
}

QString backupFolderSettingPath(const QString &home)
{
    return QDir(home).filePath(u"PastaBackup.Ini"_s);
}

QString chosenBackupFolder(const QString &home)
{
    // Only the first line counts; a missing file or a blank line means no folder was chosen.
    const QString line = readSettingsFirstLine(backupFolderSettingPath(home)).trimmed();
    return line.isEmpty() ? QString() : cleanAbsolute(line);
}

QString backupTargetFolder(const QString &home)
{
    const QString chosen = chosenBackupFolder(home);
    return chosen.isEmpty() ? backupsFolder(home) : chosen;
}

void requireWritableFolder(const QString &folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    const QFileInfo fi(folder);
    if (!fi.exists())
        throw Refusal(u"A pasta de backup %1 não foi encontrada: o pendrive ou disco dela está conectado? "
                      "Conecte-o ou escolha outra pasta em \"Pasta do Backup\" (aba Configuração). Nenhum arquivo foi "
                      "gravado."_s
                          .arg(shown));
    if (!fi.isDir())
        throw Refusal(u"%1 é um arquivo, não uma pasta. Escolha uma pasta para os backups."_s.arg(shown));
    // Whether a file can be written there is only known by writing one:
    // folder permissions are read differently on each system.
    QTemporaryFile probe(QDir(folder).filePath(u"vellamar-teste-XXXXXX"_s));
    if (!probe.open())
        throw Refusal(u"Não é possível gravar na pasta %1 (%2). Escolha outra pasta para os backups."_s.arg(
            shown, probe.errorString()));
}

QString chooseBackupFolder(const QString &home, const QString &folder)
{
    const QString settings = backupFolderSettingPath(home);
    // Choosing the default removes the settings file, so backupTargetFolder falls back to backups/
    // of home; if the removal fails, the Refusal leaves the old choice in place.
    if (folder.trimmed().isEmpty() || pathKey(folder) == pathKey(backupsFolder(home))) {
        if (QFile::exists(settings) && !QFile::remove(settings))
            throw Refusal(u"Não foi possível alterar o arquivo %1."_s.arg(QDir::toNativeSeparators(settings)));
        return backupsFolder(home);
    }
    const QString clean = cleanAbsolute(folder);
    // The settings file is in the system's 8-bit code page: a name it
    // cannot carry would come back as another folder.
    if (QString::fromLocal8Bit(clean.toLocal8Bit()) != clean)
        throw Refusal(u"O nome da pasta %1 tem caracteres que não podem ser guardados neste computador. "
                      "Escolha ou renomeie a pasta."_s.arg(QDir::toNativeSeparators(clean)));
    // Checked before writing, so a refused folder is never kept.
    requireWritableFolder(clean);
    writeSettingsFile(settings, clean);
    return clean;
}

} // namespace vellamar

// TFormSetupRede: where this workstation stores its database server address.
#pragma once

#include "gui/app/titledwindow.h"

class QLineEdit;
class QRadioButton;

namespace vellamar::gui {

class TFormSetupRede : public TitledWindow
{
    Q_OBJECT
public:
    explicit TFormSetupRede(const QString &iniPath, QWidget *parent = nullptr);

    // True once the file was written and the program should end.
    bool saved() const { return m_saved; }

    // The note for a server: the leftover files to delete are looked for in
    // this program's own folder (where its settings file and database live).
    static QString noteText(const QString &homeFolder);

private:
    void saveServerAddress();

    QString m_iniPath;
    QLineEdit *m_edit = nullptr;
    QRadioButton *m_servidor = nullptr;
    QRadioButton *m_terminal = nullptr;
    bool m_saved = false;
};

} // namespace vellamar::gui

/*
 * Shows a room's code and name and, on "Liberar Quarto", frees the room through
 * stays::releaseRoom; Retornar closes with no change.
 */
#include "gui/stays/formlimpeza.h"

#include "core/app/database.h"
#include "core/stays/roomstate.h"
#include "gui/app/prompts.h"
#include "gui/stays/staywidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormLimpeza::TFormLimpeza(Database &db, const QString &code, const QString &nome, QWidget *parent)
    : TitledWindow(u"Limpeza Efetuada"_s, parent), m_db(db), m_code(code)
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(16, 12, 16, 12);
    auto *grid = new QGridLayout;
    grid->addWidget(caption(u"Apartamento"_s, body()), 0, 0);
    grid->addWidget(valueLabel(Names::roomCode, code, body(), 20), 0, 1);
    grid->addWidget(valueLabel(Names::roomName, nome, body(), 14), 1, 1);
    v->addLayout(grid);
    v->addStretch();

    auto *buttons = new QHBoxLayout;
    auto *retornar = button(Names::close, u"Retornar"_s, body(), false);
    auto *liberar = button(Names::release, u"Liberar Quarto"_s, body(), true);
    buttons->addWidget(retornar);
    buttons->addStretch();
    buttons->addWidget(liberar);
    v->addLayout(buttons);
    connect(retornar, &QPushButton::clicked, this, &QDialog::reject);
    connect(liberar, &QPushButton::clicked, this, &TFormLimpeza::releaseRoom);
    // Release is both the default and the focused button, so Enter frees the room at once.
    liberar->setDefault(true);
    liberar->setFocus();
    resize(400, 200);
}

void TFormLimpeza::releaseRoom()
{
    try {
        // A false return means no room has this code. The operator is told and the window is
        // rejected, whereas a database failure leaves the window open to try again.
        if (!stays::releaseRoom(m_db, m_code)) {
            informar(u"Apartamento %1 não encontrado no cadastro de quartos."_s.arg(m_code), this);
            reject();
            return;
        }
        // accept tells the opener the room was freed.
        accept();
    } catch (const DbError &e) {
        informarFalha(u"O quarto não foi liberado."_s, e, this);
    }
}

} // namespace vellamar::gui

#include "gui/stays/formcheckin.h"

#include "core/app/database.h"
#include "core/app/logon.h"
#include "core/stays/roomstate.h"
#include "gui/app/indoubtnotice.h"
#include "gui/app/prompts.h"
#include "gui/stays/staywidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormCheckIn::TFormCheckIn(TLogon &logon, const QString &code, const QString &nome, QWidget *parent)
    : TitledWindow(u"Iniciar Período"_s, parent), m_logon(logon), m_code(code)
{
    setObjectName(u"TFormCheckIn"_s);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(16, 12, 16, 12);
    auto *grid = new QGridLayout;
    grid->addWidget(caption(u"Apartamento"_s, body()), 0, 0);
    auto *label11 = valueLabel(u"Label11"_s, code, body(), 20);
    grid->addWidget(label11, 0, 1);
    auto *label4 = valueLabel(u"Label4"_s, nome, body(), 14);
    grid->addWidget(label4, 1, 1);
    grid->addWidget(caption(u"Entrada"_s, body()), 2, 0);
    m_data = valueLabel(u"LabelData"_s, QString(), body(), 16);
    grid->addWidget(m_data, 2, 1);
    grid->addWidget(caption(u"Hora"_s, body()), 3, 0);
    m_hora = valueLabel(u"LabelHora"_s, QString(), body(), 16);
    grid->addWidget(m_hora, 3, 1);
    v->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    auto *retornar = button(u"SpeedButton4"_s, u"Retornar"_s, body(), false);
    auto *confirmar = button(u"BitBtn3"_s, u"Confirmar e Salvar"_s, body(), true);
    buttons->addWidget(retornar);
    buttons->addStretch();
    buttons->addWidget(confirmar);
    v->addLayout(buttons);
    connect(retornar, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirmar, &QPushButton::clicked, this, &TFormCheckIn::BitBtn3Click);
    confirmar->setDefault(true);
    confirmar->setFocus();
    setMoment(QDateTime::currentDateTime());
    resize(420, 260);
}

void TFormCheckIn::setMoment(const QDateTime &moment)
{
    const QTime t = moment.time();
    m_moment = QDateTime(moment.date(), QTime(t.hour(), t.minute(), t.second()));
    m_data->setText(m_moment.date().toString(u"dd/MM/yy"_s));
    m_hora->setText(m_moment.time().toString(u"HH:mm:ss"_s));
}

void TFormCheckIn::showEvent(QShowEvent *event)
{
    TitledWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        setMoment(QDateTime::currentDateTime());
        if (auto *b = findChild<QPushButton *>(u"BitBtn3"_s))
            b->setFocus();
    }
}

void TFormCheckIn::BitBtn3Click()
{
    try {
        const stays::CheckInResult r = stays::checkIn(m_logon, m_code, m_moment.date(), m_moment.time());
        if (r.outcome != stays::CheckInResult::Done) {
            informar(stays::checkInRefusal(r, m_code), this);
            reject();
            return;
        }
        accept();
    } catch (const DbError &e) {
        if (!e.isOutcomeUnknown()) {
            informar(u"O check-in não foi gravado.\n"_s + e.userMessage(), this);
            return;
        }
        const Settled s = avisarResultadoIncerto(
            m_logon.db(), stays::checkInInDoubt(m_logon, m_code, m_moment.date(), m_moment.time()), this);
        if (s.recorded)
            accept();
    }
}

} // namespace vellamar::gui

/*
 * Builds the connection-failure dialog: labels stacked in one column, an optional wrapped detail
 * line in dark red, and three buttons that each record a Choice before closing. Abortar closes
 * with reject, while Conectar and Configurar Rede both close with accept, so a caller tells those
 * two apart only through choice(). A window closed without a button keeps the initial Abortar.
 */
#include "gui/app/formerro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormErro::TFormErro(const QString &serverAddress, const QString &reason, QWidget *parent)
    : TitledWindow(u"Banco de Dados"_s, parent, false)
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(20, 16, 20, 16);
    // Each line gets an object name so tests and the saved settings can find it; a bold line is
    // also two points larger.
    auto addLine = [&](const QString &name, const QString &text, bool bold = false) {
        auto *l = new QLabel(text, body());
        l->setObjectName(name);
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            f.setPointSize(f.pointSize() + 2);
            l->setFont(f);
        }
        v->addWidget(l);
        return l;
    };
    addLine(Names::heading, u"Erro ao Conectar com o servidor"_s, true);
    addLine(Names::serverAddress, u"IP do servidor : "_s + serverAddress);
    addLine(Names::networkHint, u"Verificar se o computador esta conectado a rede local "_s);
    addLine(Names::serverHint, u"Se esse computador for o servidor click em Conectar"_s);
    addLine(Names::terminalHint,
            u"Se for um terminal aborte e verifique as conexão /hub e tente novamente"_s);
    // The detail line appears only when a reason was given; word wrap lets a long message break
    // over several lines.
    if (!reason.isEmpty()) {
        QLabel *detail = addLine(Names::engineDetail, reason);
        detail->setWordWrap(true);
        detail->setStyleSheet(u"color: #7a1f1f;"_s);
    }
    auto *h = new QHBoxLayout();
    auto *abortar = new QPushButton(u"Abortar"_s, body());
    abortar->setObjectName(Names::abort);
    auto *rede = new QPushButton(u"Configurar Rede"_s, body());
    rede->setObjectName(Names::configureNetwork);
    auto *conectar = new QPushButton(u"Conectar"_s, body());
    conectar->setObjectName(Names::connectLocal);
    h->addWidget(abortar);
    h->addStretch();
    h->addWidget(rede);
    h->addWidget(conectar);
    v->addSpacing(10);
    v->addLayout(h);
    connect(abortar, &QPushButton::clicked, this, [this] {
        m_choice = Abortar;
        reject();
    });
    connect(rede, &QPushButton::clicked, this, [this] {
        m_choice = ConfigurarRede;
        accept();
    });
    connect(conectar, &QPushButton::clicked, this, [this] {
        m_choice = Conectar;
        accept();
    });
    // The width is fixed at 520 and the height comes from the layout's hint, so the window is as
    // tall as its lines need.
    resize(520, sizeHint().height());
}

} // namespace vellamar::gui

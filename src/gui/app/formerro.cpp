#include "gui/app/formerro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormErro::TFormErro(const QString &serverAddress, const QString &engineText, QWidget *parent)
    : TitledWindow(u"Banco de Dados"_s, parent, false)
{
    setObjectName(u"TFormErro"_s);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(20, 16, 20, 16);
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
    addLine(u"Label1"_s, u"Erro ao Conectar com o servidor"_s, true);
    addLine(u"Label2"_s, u"IP do servidor : "_s + serverAddress);
    addLine(u"Label3"_s, u"Verificar se o computador esta conectado a rede local "_s);
    addLine(u"Label4"_s, u"Se esse computador for o servidor click em Conectar"_s);
    addLine(u"Label5"_s, u"Se for um terminal aborte e verifique as conexão /hub e tente novamente"_s);
    if (!engineText.isEmpty()) {
        QLabel *detail = addLine(u"LabelDetalhe"_s, engineText);
        detail->setWordWrap(true);
        detail->setStyleSheet(u"color: #7a1f1f;"_s);
    }
    auto *h = new QHBoxLayout();
    auto *abortar = new QPushButton(u"Abortar"_s, body());
    abortar->setObjectName(u"Button1"_s);
    auto *conectar = new QPushButton(u"Conectar"_s, body());
    conectar->setObjectName(u"Button2"_s);
    h->addWidget(abortar);
    h->addStretch();
    h->addWidget(conectar);
    v->addSpacing(10);
    v->addLayout(h);
    connect(abortar, &QPushButton::clicked, this, [this] {
        m_choice = Abortar;
        reject();
    });
    connect(conectar, &QPushButton::clicked, this, [this] {
        m_choice = Conectar;
        accept();
    });
    resize(520, sizeHint().height());
}

} // namespace vellamar::gui

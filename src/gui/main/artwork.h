// The program's own pictures, drawn at run time: the four room-state
// badges (140 x 70), the logo, the reception bell and the ribbon icons.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace vellamar::gui {

// Badge for a state picture index (RoomPicture): green LIVRE, red OCUPADO,
// light amber LIMPEZA, dark brown MANUTENÇÃO.
QPixmap statePixmap(int picture);
QColor stateColor(int picture);

QPixmap logoPixmap(int height = 64);
QPixmap bellPixmap(int size = 64);

// 32 x 32 ribbon icon; kind is a short word (e.g. "caixa", "sair",
// "relatorio", "quarto", "cadastro", "estoque", "config", "rede", "mapa").
QIcon ribbonIcon(const QString &kind);

} // namespace vellamar::gui
